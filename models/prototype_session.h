#pragma once

#include "application/checks/check_service.h"
#include "application/editing/conflict_group_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "application/project/project_reader.h"
#include "application/project/project_service.h"
#include "application/project/project_service_listeners.h"
#include "application/project/site_travel_time_edit.h"
#include "models/grid_projection.h"
#include "models/session_view.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// Asked for the A/B week of a pending card dropped on the grid: "A" or "B"; any other
// answer, or no callback, cancels the placement.
using PendingWeekSelector = std::function<QString(const LessonDisplay&)>;

// The Qt-side facade of the open project. Built over the one ProjectService of the main
// window (or over a private one holding a copy, as a detached session), it owns the editing
// services and the check service over that owner, the undo stack through which every user
// edit passes, the view state of the timetable editor and the projection of the viewed grid.
// Every change of the project, whoever makes it, reaches the session through the project
// service's listeners: a structural change rebuilds the projection, a placement batch patches
// it card by card, a change made outside an undo command empties the undo stack, and the
// replacement of the whole project carries the view and check state across or restores them
// when an open fails. Everything runs on the GUI thread.
class PrototypeSession : public QObject {
  Q_OBJECT

 public:
  // Over the given owner, which must outlive the session.
  explicit PrototypeSession(ProjectService& projects, PendingWeekSelector pending_week_selector = {},
                            bool enable_preview_workers = true, QObject* parent = nullptr);
  // Over a project service of its own, on the demonstration project, with the recovery
  // snapshot in the given folder (the default recovery folder when empty).
  explicit PrototypeSession(const QString& recovery_directory = {}, PendingWeekSelector pending_week_selector = {},
                            bool enable_preview_workers = true, QObject* parent = nullptr);
  ~PrototypeSession() override;

  PrototypeSession(const PrototypeSession&) = delete;
  PrototypeSession& operator=(const PrototypeSession&) = delete;

  ProjectService& projects() const noexcept { return projects_; }
  const ProjectAggregate& project() const { return projects_.project; }
  TimetableService& timetable_service() noexcept { return timetable_service_; }
  MasterDataService& master_data_service() noexcept { return master_data_service_; }
  RuleService& rule_service() noexcept { return *rule_service_; }
  ConflictGroupService& conflict_group_service() noexcept { return conflict_group_service_; }
  CheckService& check_service() noexcept { return check_service_; }
  SiteTravelTimeEditService& site_travel_edit_service() noexcept { return site_travel_edit_service_; }
  QUndoStack& undo_stack() noexcept { return undo_stack_; }
  bool preview_workers_enabled() const noexcept { return enable_preview_workers_; }

  // The decision callbacks, installed by the main window after construction; an absent
  // callback counts as a refusal.
  PendingWeekSelector pending_week_selector;

  // --- View state ---------------------------------------------------------------------
  const SessionView& view() const noexcept { return view_; }
  // Each setter answers true for an accepted value (a new one rebuilds the projection and
  // emits changed once; the current one does nothing) and false for a refused one.
  bool set_view_profile(const QString& profile_id);
  bool set_view_teaching_period(const QString& teaching_period_id);
  bool set_view_week_scope(const QString& week_scope);
  bool set_view_week_start(QDate date);
  // Each given filter replaces that filter (empty text switches it off); the others stay.
  bool set_view_filters(const std::optional<QString>& class_id = std::nullopt,
                        const std::optional<QString>& teacher_id = std::nullopt,
                        const std::optional<QString>& room_id = std::nullopt,
                        const std::optional<QString>& group_id = std::nullopt,
                        const std::optional<QString>& subject_id = std::nullopt);
  bool clear_view_filters();
  // Detached sessions set their view directly and rebuild; nothing is emitted.
  void set_view_and_rebuild(const SessionView& view);

  QString effective_view_week_type() const;
  bool card_is_visible(const QString& lesson_id, bool include_pending) const;
  QStringList visible_unplaced() const;
  // The cell where the card starts in the viewed profile and period, or no cell ("panel")
  // for an unplaced card or one placed elsewhere; filters and week scope play no part.
  GridTarget location_of(const QString& lesson_id) const;
  // The cards that start in the card's cell, in stack order, hidden ones included.
  QStringList stack_order_ids(const QString& lesson_id) const;

  // --- Projection ---------------------------------------------------------------------
  const GridProjection& projection() const noexcept { return projection_; }
  const OrderedMap<QString, LessonDisplay>& lessons() const noexcept { return projection_.lessons; }
  const QStringList& unplaced() const noexcept { return projection_.unplaced; }
  // The cells of the viewed grid that the card's placement covers, in slot order.
  std::vector<GridCell> placement_cells(const QString& lesson_id, const Placement* placement) const;
  GridTarget placement_cell(const Placement* placement) const;
  // Rebuilds the projection from the current project and view; emits nothing.
  void rebuild();

  // --- Changes --------------------------------------------------------------------------
  // Runs one step of an undo command: inside it, the project's history invalidations do not
  // empty the undo stack. The depth is restored on every exit.
  void apply_undoable_change(const std::function<void()>& change);
  // Moves the card to the cell (or the shelf) in the given profile and teaching period and
  // publishes one placement batch; raises the timetable service's ValidationError on refusal.
  void apply_move(const QString& lesson_id, GridTarget target, const std::optional<QString>& teaching_period_id,
                  const QString& profile_id);
  // Runs an undo or redo step of a command so that no failure crosses into Qt: a refusal is
  // reported through placementBlocked and, since the stack no longer matches the project,
  // the whole stack is emptied as soon as the running step has returned.
  void run_command_step(const std::function<void()>& step);

 signals:
  void changed();
  void domainEdited();
  void projectStateChanged();
  void placementChanged(const QString& lesson_id, const std::optional<Placement>& old_placement,
                        const std::optional<Placement>& new_placement, const GridTarget& old_cell,
                        const GridTarget& new_cell, int revision);
  void placementBlocked(const QString& message);
  void placementAdvisory(const QString& message);

 private:
  struct OwnedProjects;
  struct ReplacementSnapshot {
    SessionView view;
    ProjectCheckState check_state;
    std::vector<CheckIssue> last_issues;
  };

  PrototypeSession(std::unique_ptr<OwnedProjects> owned, ProjectService* projects,
                   PendingWeekSelector pending_week_selector, bool enable_preview_workers, QObject* parent);

  bool change_view(const SessionView& view);
  void domain_changed();
  void placements_changed(const PlacementBatchDiff& batch);
  void invalidate_editor_history();
  void project_replaced();
  void project_replacement_committed();

  std::unique_ptr<OwnedProjects> owned_;
  ProjectService& projects_;
  ProjectServiceWriter writer_;
  TimetableService timetable_service_;
  MasterDataService master_data_service_;
  std::shared_ptr<RuleService> rule_service_;
  ConflictGroupService conflict_group_service_;
  CheckService check_service_;
  SiteTravelTimeEditService site_travel_edit_service_;
  QUndoStack undo_stack_;
  bool enable_preview_workers_;
  int undo_command_depth_ = 0;

  SessionView view_;
  GridProjection projection_;
  std::optional<int> handled_placement_revision_;
  std::optional<ReplacementSnapshot> replacement_snapshot_;
};

}  // namespace zorvek
