#include "editing_session/editing_session.h"

#include "application/project/recovery_store.h"
#include "application/timetable/profile_grid.h"
#include "persistence/sqlite_project_repository.h"

#include <utility>

namespace zorvek {

// The project service of a session built without one.
struct OwnedSessionProjects::Projects {
  explicit Projects(const QString& recovery_directory)
      : repository(std::make_shared<SQLiteProjectRepository>()),
        service(repository, std::make_shared<RecoveryStore>(repository, recovery_directory)) {}

  std::shared_ptr<const SQLiteProjectRepository> repository;
  ProjectService service;
};

EditingSession::EditingSession(ProjectService& projects, PendingWeekSelector selector, bool enable_preview_workers,
                               QObject* parent)
    : EditingSession(nullptr, &projects, std::move(selector), enable_preview_workers, parent) {}

EditingSession::EditingSession(const QString& recovery_directory, PendingWeekSelector selector,
                               bool enable_preview_workers, QObject* parent)
    : EditingSession(std::make_unique<OwnedSessionProjects::Projects>(recovery_directory), nullptr,
                     std::move(selector), enable_preview_workers, parent) {}

EditingSession::EditingSession(std::unique_ptr<OwnedSessionProjects::Projects> owned, ProjectService* borrowed,
                               PendingWeekSelector selector, bool enable_preview_workers, QObject* parent)
    : SessionEvents(parent),
      OwnedSessionProjects{std::move(owned)},
      SessionGrid(owned_projects ? owned_projects->service : *borrowed, *this),
      SessionCommands(owned_projects ? owned_projects->service : *borrowed, *this),
      PlacementPreviews(*this, *this, *this, enable_preview_workers),
      ManualPlacement(*this, *this, *this, *this, std::move(selector)),
      CardEdits(*this, *this, *this),
      RuleEdits(*this, *this),
      BatchPlans(*this, *this) {
  ProjectService& owner = projects();
  listeners_.push_back(owner.listeners().on_domain_change([this] { domain_changed(); }));
  listeners_.push_back(owner.listeners().on_placement_change([this](const PlacementBatchDiff& batch) {
    placements_changed(batch);
  }));
  listeners_.push_back(owner.listeners().on_history_invalidation([this] { drop_history_outside_commands(); }));
  listeners_.push_back(owner.listeners().on_project_replaced([this] { project_replaced(); }));
  listeners_.push_back(owner.listeners().on_project_replacement_committed([this] { project_replacement_committed(); }));
  listeners_.push_back(owner.listeners().on_state_change([this] { emit projectStateChanged(); }));
  rebuild();
}

EditingSession::~EditingSession() = default;

void EditingSession::rebuild() {
  rebuild_for_project();
  rebuild_projection();
  publish_selected_preview();
}

void EditingSession::view_rebuilt() {
  rebuild_for_view();
  publish_selected_preview();
}

void EditingSession::reset() {
  projects().reset_demo();
  undo_stack().clear();
}

void EditingSession::domain_changed() {
  if (handled_placement_revision_ && *handled_placement_revision_ == projects().domain_revision()) {
    // The tail of a placement batch that has already been patched.
    handled_placement_revision_.reset();
    emit domainEdited();
    return;
  }
  rebuild();
  emit changed();
  emit domainEdited();
}

void EditingSession::placements_changed(const PlacementBatchDiff& batch) {
  handled_placement_revision_ = batch.revision;
  patch_for_placements(batch);
  patch_projection(batch.changes);
  const ProfileGrid grid(project(), view().schedule_profile_id);
  emit placementBatchStarted();
  for (const PlacementDiff& change : batch.changes) {
    const GridTarget old_cell = placement_start_cell(grid, change.old_placement ? &*change.old_placement : nullptr);
    const GridTarget new_cell = placement_start_cell(grid, change.new_placement ? &*change.new_placement : nullptr);
    emit placementChanged(change.lesson_card_id, change.old_placement, change.new_placement, old_cell, new_cell,
                          batch.revision);
  }
  emit placementBatchFinished();
  // The selected card's targets show their statuses again at once, not only after the
  // person selects the card anew.
  show_selected_preview();
}

void EditingSession::project_replaced() {
  const ReplacementPhase phase = projects().replacement_phase();
  if (phase == ReplacementPhase::Prepare && !replacement_snapshot_) {
    replacement_snapshot_ = ReplacementSnapshot{.view = view(),
                                                .preview_lesson_id = preview_lesson_id(),
                                                .check_state = check_service().check_state(),
                                                .last_issues = check_service().last_issues()};
  }
  if (phase == ReplacementPhase::Rollback && replacement_snapshot_) {
    ReplacementSnapshot saved = std::move(*replacement_snapshot_);
    replacement_snapshot_.reset();
    restore_view(saved.view);
    restore_preview_lesson(saved.preview_lesson_id);
    check_service().restore_run_state(std::move(saved.check_state), std::move(saved.last_issues));
    rebuild();
    emit changed();
    return;
  }
  if (phase == ReplacementPhase::None) undo_stack().clear();
  check_service().restore_run_state(project().check_state, {});
  choose_first_view();
  rebuild();
  emit changed();
}

void EditingSession::project_replacement_committed() {
  undo_stack().clear();
  replacement_snapshot_.reset();
}

}  // namespace zorvek
