/*
 * Wires the session's parts to one project service and turns its notifications into updates and
 * signals. A placement batch is patched in and announced card by card, while other domain changes
 * and project replacements lead to a full rebuild. Derived state is brought up to date before the
 * signals go out, so receivers read the new state. A mark of the last patched revision and a
 * snapshot of the view and check state carry information from one notification to the next.
 */
#include "editing_session/editing_session.h"

#include "application/checks/check_service.h"
#include "application/project/recovery_store.h"
#include "application/timetable/profile_grid.h"
#include "persistence/sqlite_project_repository.h"

#include <utility>

namespace zorvek {

// The project service of a session built without one.
struct EditingSession::OwnedProjects {
  // The store and the service share the one repository, which is declared first and so exists
  // before both.
  explicit OwnedProjects(const QString& recovery_directory)
      : repository(std::make_shared<SQLiteProjectRepository>()),
        service(repository, std::make_shared<RecoveryStore>(repository, recovery_directory)) {}

  std::shared_ptr<const SQLiteProjectRepository> repository;
  ProjectService service;
};

EditingSession::EditingSession(ProjectService& projects, PendingWeekSelector selector, bool enable_preview_workers)
    : EditingSession(nullptr, &projects, std::move(selector), enable_preview_workers) {}

EditingSession::EditingSession(const QString& recovery_directory, PendingWeekSelector selector,
                               bool enable_preview_workers)
    : EditingSession(std::make_unique<OwnedProjects>(recovery_directory), nullptr, std::move(selector),
                     enable_preview_workers) {}

// Exactly one of the two sources is set: borrowed is dereferenced only when there is no owned
// service. The test reads the member because the parameter has already been moved from. The grid
// gets a callback that reaches previews_, which is constructed later, so it must not be called
// during the grid's construction.
EditingSession::EditingSession(std::unique_ptr<OwnedProjects> owned, ProjectService* borrowed,
                               PendingWeekSelector selector, bool enable_preview_workers)
    : owned_projects_(std::move(owned)),
      grid_(owned_projects_ ? owned_projects_->service : *borrowed, events_, [this] { view_rebuilt(); }),
      commands_(owned_projects_ ? owned_projects_->service : *borrowed, events_),
      previews_(commands_, grid_, events_, enable_preview_workers),
      manual_placement_(commands_, grid_, previews_, events_, std::move(selector)),
      card_edits_(commands_, grid_, events_),
      rule_edits_(commands_, events_),
      batch_plans_(commands_, grid_) {
  // Listeners are registered only after all parts exist, since their callbacks reach into them.
  ProjectService& owner = commands_.projects();
  listeners_.push_back(owner.listeners().on_domain_change([this] { domain_changed(); }));
  listeners_.push_back(owner.listeners().on_placement_change([this](const PlacementBatchDiff& batch) {
    placements_changed(batch);
  }));
  listeners_.push_back(
      owner.listeners().on_history_invalidation([this] { commands_.drop_history_outside_commands(); }));
  listeners_.push_back(owner.listeners().on_project_replaced([this] { project_replaced(); }));
  listeners_.push_back(owner.listeners().on_project_replacement_committed([this] { project_replacement_committed(); }));
  listeners_.push_back(owner.listeners().on_state_change([this] { emit events_.projectStateChanged(); }));
  rebuild();
}

// Defined here because destroying the unique_ptr needs the complete OwnedProjects type.
EditingSession::~EditingSession() = default;

void EditingSession::rebuild() {
  previews_.rebuild_for_project();
  grid_.rebuild_projection();
  previews_.publish_selected_preview();
}

// Called by the grid through its callback, so the projection is left to the grid and only the
// previews follow.
void EditingSession::view_rebuilt() {
  previews_.rebuild_for_view();
  previews_.publish_selected_preview();
}

void EditingSession::reset() {
  commands_.projects().reset_demo();
  commands_.undo_stack().clear();
}

void EditingSession::domain_changed() {
  // With a batch at revision 8, placements_changed sets the mark to 8; the domain notification at
  // 8 then finds it, clears it and skips the rebuild and changed(). A notification at revision 9
  // would not match and would rebuild. This relies on the placement notification arriving first.
  if (handled_placement_revision_ && *handled_placement_revision_ == commands_.projects().domain_revision()) {
    // The tail of a placement batch that has already been patched.
    handled_placement_revision_.reset();
    emit events_.domainEdited();
    return;
  }
  rebuild();
  emit events_.changed();
  emit events_.domainEdited();
}

void EditingSession::placements_changed(const PlacementBatchDiff& batch) {
  handled_placement_revision_ = batch.revision;
  previews_.patch_for_placements(batch);
  grid_.patch_projection(batch.changes);
  // One grid of the viewed profile serves the whole batch, so old and new cells are worked out on
  // the same basis.
  const ProfileGrid grid(commands_.project(), grid_.view().schedule_profile_id);
  emit events_.placementBatchStarted();
  for (const PlacementDiff& change : batch.changes) {
    // An absent side of the change is passed as a null pointer, as with the old placement of a
    // card that had none.
    const GridTarget old_cell = placement_start_cell(grid, change.old_placement ? &*change.old_placement : nullptr);
    const GridTarget new_cell = placement_start_cell(grid, change.new_placement ? &*change.new_placement : nullptr);
    emit events_.placementChanged(change.lesson_card_id, change.old_placement, change.new_placement, old_cell, new_cell,
                          batch.revision);
  }
  emit events_.placementBatchFinished();
  // The selected card's targets show their statuses again at once, not only after the
  // person selects the card anew.
  previews_.show_selected_preview();
}

void EditingSession::project_replaced() {
  const ReplacementPhase phase = commands_.projects().replacement_phase();
  // Only the first Prepare saves the state, so a repeated one cannot overwrite it with that of the
  // incoming project. Control then runs on to the common path below, which sets up the new
  // project.
  if (phase == ReplacementPhase::Prepare && !replacement_snapshot_) {
    replacement_snapshot_ = ReplacementSnapshot{.view = grid_.view(),
                                                .preview_lesson_id = previews_.preview_lesson_id(),
                                                .check_state = commands_.check_service().check_state(),
                                                .last_issues = commands_.check_service().last_issues()};
  }
  // The saved state is put back before the rebuild, which works from the restored view and preview
  // card. The return keeps the common path from choosing another view and emptying the issues.
  if (phase == ReplacementPhase::Rollback && replacement_snapshot_) {
    ReplacementSnapshot saved = std::move(*replacement_snapshot_);
    replacement_snapshot_.reset();
    grid_.restore_view(saved.view);
    previews_.restore_preview_lesson(saved.preview_lesson_id);
    commands_.check_service().restore_run_state(std::move(saved.check_state), std::move(saved.last_issues));
    rebuild();
    emit events_.changed();
    return;
  }
  // A replacement in phases keeps its history here, so that a rollback still finds it; the commit
  // clears it instead.
  if (phase == ReplacementPhase::None) commands_.undo_stack().clear();
  commands_.check_service().restore_run_state(commands_.project().check_state, {});
  grid_.choose_first_view();
  rebuild();
  emit events_.changed();
}

void EditingSession::project_replacement_committed() {
  commands_.undo_stack().clear();
  replacement_snapshot_.reset();
}

}  // namespace zorvek
