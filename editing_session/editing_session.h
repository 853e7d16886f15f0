#pragma once

#include "application/project/project_service.h"
#include "application/project/project_service_listeners.h"
#include "editing_session/batch_plans.h"
#include "editing_session/card_edits.h"
#include "editing_session/decision_callbacks.h"
#include "editing_session/manual_placement.h"
#include "editing_session/placement_previews.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// The Qt-side owner of the open project's editing. Built over the one ProjectService of the
// main window (or over a private one holding a copy, as a detached session), it owns narrower
// parts, each a class of its own that a page is handed alone: the events every part emits,
// the view and the projection of the viewed grid, the editing services with the undo stack
// through which every user edit passes, the previews of placements, the manual placement,
// the card edits, the rule edits and the automatic placement plans. The parts are built in
// that order, each over the parts it needs. Every change of the project, whoever makes it,
// reaches the session through the project service's listeners, and the session keeps the
// parts in step: a structural change rebuilds the projection, a placement batch patches it
// card by card, a change made outside an undo command empties the undo stack, and the
// replacement of the whole project carries the view and check state across or restores them
// when an open fails. Everything runs on the GUI thread.
class EditingSession {
 public:
  // Over the given owner, which must outlive the session.
  explicit EditingSession(ProjectService& projects, PendingWeekSelector pending_week_selector = {},
                          bool enable_preview_workers = true);
  // Over a project service of its own, on the demonstration project, with the recovery
  // snapshot in the given folder (the default recovery folder when empty).
  explicit EditingSession(const QString& recovery_directory = {}, PendingWeekSelector pending_week_selector = {},
                          bool enable_preview_workers = true);
  ~EditingSession();

  EditingSession(const EditingSession&) = delete;
  EditingSession& operator=(const EditingSession&) = delete;

  SessionEvents& events() noexcept { return events_; }
  const SessionEvents& events() const noexcept { return events_; }
  SessionGrid& grid() noexcept { return grid_; }
  const SessionGrid& grid() const noexcept { return grid_; }
  SessionCommands& commands() noexcept { return commands_; }
  const SessionCommands& commands() const noexcept { return commands_; }
  PlacementPreviews& previews() noexcept { return previews_; }
  const PlacementPreviews& previews() const noexcept { return previews_; }
  ManualPlacement& manual_placement() noexcept { return manual_placement_; }
  CardEdits& card_edits() noexcept { return card_edits_; }
  RuleEdits& rule_edits() noexcept { return rule_edits_; }
  const RuleEdits& rule_edits() const noexcept { return rule_edits_; }
  BatchPlans& batch_plans() noexcept { return batch_plans_; }

  // Rebuilds the projection, the check baseline and the selected card's drag preview from
  // the current project and view, and lets the worker snapshot go; emits nothing.
  void rebuild();
  // Puts the demonstration project in place of the open one, with an empty history.
  void reset();

 private:
  struct OwnedProjects;
  struct ReplacementSnapshot {
    SessionView view;
    std::optional<QString> preview_lesson_id;
    ProjectCheckState check_state;
    std::vector<CheckIssue> last_issues;
  };

  EditingSession(std::unique_ptr<OwnedProjects> owned, ProjectService* borrowed,
                 PendingWeekSelector pending_week_selector, bool enable_preview_workers);

  void view_rebuilt();
  void domain_changed();
  void placements_changed(const PlacementBatchDiff& batch);
  void project_replaced();
  void project_replacement_committed();

  // The project service of a session built without one; first, so that it is there before
  // the parts that are built over it.
  std::unique_ptr<OwnedProjects> owned_projects_;
  SessionEvents events_;
  SessionGrid grid_;
  SessionCommands commands_;
  PlacementPreviews previews_;
  ManualPlacement manual_placement_;
  CardEdits card_edits_;
  RuleEdits rule_edits_;
  BatchPlans batch_plans_;
  std::optional<int> handled_placement_revision_;
  std::optional<ReplacementSnapshot> replacement_snapshot_;
  // Last, so the registrations go before anything their callbacks touch.
  std::vector<ListenerHandle> listeners_;
};

}  // namespace zorvek
