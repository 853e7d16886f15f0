#pragma once

#include "application/project/project_change_listeners.h"
#include "application/timetable/grid_cell.h"
#include "editing_session/grid_projection.h"
#include "editing_session/lesson_display.h"
#include "editing_session/session_view.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;
class SessionEvents;

// The view state of the timetable editor and the projection of the viewed grid over the
// open project: which profile, teaching period, week and filters are shown, and where each
// card of that view stands. A new view rebuilds the projection at once.
class SessionGrid {
 public:
  // What is built over the view (the drag preview) and follows each rebuild of the
  // projection for a new view; emits nothing.
  using ViewRebuilt = std::function<void()>;

  // Over the given owner, which must outlive the grid; a new view is told on events and
  // handed to view_rebuilt.
  SessionGrid(ProjectService& projects, SessionEvents& events, ViewRebuilt view_rebuilt = {});

  SessionGrid(const SessionGrid&) = delete;
  SessionGrid& operator=(const SessionGrid&) = delete;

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
  // Adjusts the first view of a newly opened project before its one rebuild (the editor
  // shows a file's first class), so that the views rebuild once, not once per change.
  using FirstViewChooser = std::function<void(const ProjectAggregate&, SessionView&)>;
  void set_first_view_chooser(FirstViewChooser chooser) { first_view_chooser_ = std::move(chooser); }

  QString effective_view_week_type() const;
  bool card_is_visible(const QString& lesson_id, bool include_pending) const;
  QStringList visible_unplaced() const;
  // The cell where the card starts in the viewed profile and period, or no cell ("panel")
  // for an unplaced card or one placed elsewhere; filters and week scope play no part.
  GridTarget location_of(const QString& lesson_id) const;
  // The cards that start in the card's cell, in stack order, hidden ones included.
  QStringList stack_order_ids(const QString& lesson_id) const;
  // The viewed teaching period, none for a profile without periods, and the viewed week's
  // Monday in ISO form.
  std::optional<QString> viewed_teaching_period() const;
  QString viewed_week_start() const;

  // --- Projection ---------------------------------------------------------------------
  const GridProjection& projection() const noexcept { return projection_; }
  const OrderedMap<QString, LessonDisplay>& lessons() const noexcept { return projection_.lessons; }
  const QStringList& unplaced() const noexcept { return projection_.unplaced; }
  // The cells of the viewed grid that the card's placement covers, in slot order.
  std::vector<GridCell> placement_cells(const QString& lesson_id, const Placement* placement) const;
  GridTarget placement_cell(const Placement* placement) const;

  // --- Kept in step by the owning session ----------------------------------------------
  // The projection anew from the current project and view; emits nothing.
  void rebuild_projection();
  // A placement batch moved cards: the projection follows card by card.
  void patch_projection(const std::vector<PlacementDiff>& changes);
  // The view after the project was replaced: the one kept from before, or the new project's
  // first view as the chooser adjusts it. Neither rebuilds.
  void restore_view(const SessionView& view) { view_ = view; }
  void choose_first_view();

 private:
  bool change_view(const SessionView& view);
  void rebuild_view();

  ProjectService& projects_;
  SessionEvents& events_;
  ViewRebuilt view_rebuilt_;
  SessionView view_;
  GridProjection projection_;
  FirstViewChooser first_view_chooser_;
};

}  // namespace zorvek
