// The check baseline of the open project and the verdict on one target of the viewed grid;
// the drag-preview matrix is in placement_preview_matrix.cpp.

#include "editing_session/placement_previews.h"

#include "editing_session/preview_executor.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <exception>

namespace zorvek {

PlacementPreviews::PlacementPreviews(SessionCommands& commands, const SessionGrid& grid, SessionEvents& events,
                                     bool enable_preview_workers)
    : commands_(commands), grid_(grid), events_(events), enable_preview_workers_(enable_preview_workers) {
  if (enable_preview_workers_) preview_executor_ = PreviewExecutor::instance();
  if (preview_executor_ != nullptr) {
    // Large projects preview on the worker from the first drag: start its thread now.
    if (commands_.project().placements.size() > PREVIEW_WORKER_PLACEMENT_THRESHOLD) preview_executor_->warm_up();
    QObject::connect(
        preview_executor_, &PreviewExecutor::taskFinished, &events_,
        [this](const std::shared_ptr<PreviewTask>& task) { accept_preview_worker(task); }, Qt::QueuedConnection);
  }
}

PlacementPreviews::~PlacementPreviews() = default;

std::optional<CompoundPlanningComponent> PlacementPreviews::compound_component_for_lesson(const QString& lesson_id) {
  const CompoundPlanningGraph graph =
      compile_compound_planning_graph(commands_.project(), RuleSequence(commands_.rule_service().rules(false)));
  for (const CompoundPlanningComponent& component : graph.components) {
    if (component.card_ids.size() > 1 && component.card_ids.contains(lesson_id)) return component;
  }
  return std::nullopt;
}

PlacementPreview PlacementPreviews::placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                                 const std::optional<QString>& week_mode,
                                                                 bool assume_placeable) {
  const QString& profile_id = grid_.view().schedule_profile_id;
  const std::optional<QString> period = grid_.viewed_teaching_period();
  TimetableService& timetable = commands_.timetable_service();
  if (!assume_placeable && !timetable.can_place_lesson(lesson_id, target, profile_id, period)) return {};
  const Placement candidate = timetable.preview_placement(lesson_id, target, profile_id, period);
  return commands_.check_service().preview_placement(
      lesson_id, candidate,
      {.week_mode = week_mode, .existing_facts = &baseline_.facts(), .index = baseline_.index()});
}

std::optional<PlacementPreview> PlacementPreviews::cached_placement_preview_for_target(const QString& lesson_id,
                                                                                       GridCell target) const {
  if (!preview_matrix_ || preview_matrix_->domain_revision != commands_.projects().domain_revision() ||
      preview_matrix_->card_id != lesson_id || !preview_matrix_->cells.contains(target)) {
    return std::nullopt;
  }
  const auto found = target_previews_.find(PreviewCellKey{lesson_id, target.row, target.column,
                                                          grid_.view().schedule_profile_id,
                                                          grid_.viewed_teaching_period()});
  if (found == target_previews_.end()) return std::nullopt;
  return found->second;
}

PlacementPreview PlacementPreviews::validated_placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                                           const std::optional<QString>& week_mode) {
  if (!week_mode) {
    if (std::optional<PlacementPreview> cached = cached_placement_preview_for_target(lesson_id, target)) return *cached;
  }
  return placement_preview_for_target(lesson_id, target, week_mode);
}

// --- Following the project ----------------------------------------------------------------

void PlacementPreviews::rebuild_for_project() {
  drop_preview_matrices(/*keep_cache=*/false);
  if (preview_lesson_id_ && !commands_.project().lesson_cards.contains(*preview_lesson_id_)) {
    preview_lesson_id_.reset();
  }
  baseline_.rebuild(commands_.project(), commands_.projects().domain_revision());
  // The worker's copy of the project is taken when a drag preview first needs it: most
  // rebuilds (opening a school, a domain edit) are followed by no preview at all.
  worker_snapshot_.reset();
}

void PlacementPreviews::publish_selected_preview() {
  if (preview_lesson_id_) {
    try {
      publish_preview_matrix(*preview_lesson_id_);
    } catch (const std::exception&) {
      // A card that cannot be previewed shows no statuses; the rebuild itself stands.
      drop_preview_matrices(/*keep_cache=*/true);
    }
  }
}

void PlacementPreviews::patch_for_placements(const PlacementBatchDiff& batch) {
  drop_preview_matrices(/*keep_cache=*/true);
  baseline_.patch(commands_.project(), batch.revision, batch.changes);
  update_preview_worker_snapshot(batch);
}

void PlacementPreviews::show_selected_preview() {
  if (preview_lesson_id_) {
    try {
      show_preview();
    } catch (const std::exception&) {
      drop_preview_matrices(/*keep_cache=*/true);
    }
  }
}

}  // namespace zorvek
