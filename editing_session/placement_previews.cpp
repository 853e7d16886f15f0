// The check baseline of the open project, the verdict on one target of the viewed grid and,
// below them, the drag-preview matrix of the selected card.

#include "editing_session/placement_previews.h"

#include "application/checks/bounded_lru_cache.h"
#include "application/checks/preview_matrix.h"
#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "editing_session/check_baseline.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/preview_executor.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <exception>

namespace zorvek {

// The matrix and the per-target previews are separate: a matrix taken from the cache has no
// previews of its own, so readers must check both. The snapshot is shared with the tasks that read
// it, and its reference count later decides whether it may be patched.
struct PlacementPreviews::State {
  PlacementCheckBaseline baseline;
  std::shared_ptr<const PreviewMatrix> matrix;
  BoundedLruCache<MatrixKey, std::shared_ptr<const PreviewMatrix>> matrix_cache{8};
  // The card id is part of the key because these entries can outlive a switch to another card's
  // cached matrix.
  std::map<PreviewCellKey, PlacementPreview> target_previews;
  std::shared_ptr<PreviewTask> task;
  std::shared_ptr<PreviewWorkerSnapshot> worker_snapshot;
};

PlacementPreviews::PlacementPreviews(SessionCommands& commands, const SessionGrid& grid, SessionEvents& events,
                                     bool enable_preview_workers)
    : commands_(commands),
      grid_(grid),
      events_(events),
      enable_preview_workers_(enable_preview_workers),
      state_(std::make_unique<State>()) {
  // With workers disabled the executor stays null, and uses_preview_worker then sends every
  // preview to the calling thread, whatever the project's size.
  if (enable_preview_workers_) preview_executor_ = PreviewExecutor::instance();
  if (preview_executor_ != nullptr) {
    // Large projects preview on the worker from the first drag: start its thread now.
    if (commands_.project().placements.size() > PREVIEW_WORKER_PLACEMENT_THRESHOLD) preview_executor_->warm_up();
    // Queued delivery runs the acceptance in the event loop of the thread that events_ lives in,
    // so a finished task does not touch state_ from the worker's thread.
    QObject::connect(
        preview_executor_, &PreviewExecutor::taskFinished, &events_,
        [this](const std::shared_ptr<PreviewTask>& task) { accept_preview_worker(task); }, Qt::QueuedConnection);
  }
}

// Defined here because unique_ptr needs the complete State to delete it, and State is complete
// only in this file.
PlacementPreviews::~PlacementPreviews() = default;

const std::vector<PlacementFact>& PlacementPreviews::placement_facts() const noexcept {
  return state_->baseline.facts();
}

PlacementFeasibilityIndex* PlacementPreviews::feasibility_index() const { return state_->baseline.index(); }

const PreviewMatrix* PlacementPreviews::preview_matrix() const noexcept { return state_->matrix.get(); }

// Components of a single card are passed over, so a card linked to nothing gives no value. The
// result is a copy, since the graph ends with the call. Compiling the graph is work for the whole
// project, which is why build_preview_matrix asks once per matrix and not per cell.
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
  // With assume_placeable the caller vouches for the cell and this test is skipped. Otherwise an
  // unusable cell returns a preview with no errors, which by itself cannot be told from a cell
  // without findings.
  if (!assume_placeable && !timetable.can_place_lesson(lesson_id, target, profile_id, period)) return {};
  const Placement candidate = timetable.preview_placement(lesson_id, target, profile_id, period);
  // The baseline's facts and index must describe the current revision, so rebuild_for_project or
  // patch_for_placements has to run after a change before a target is judged.
  return commands_.check_service().preview_placement(
      lesson_id, candidate,
      {.week_mode = week_mode, .existing_facts = &state_->baseline.facts(), .index = state_->baseline.index()});
}

std::optional<PlacementPreview> PlacementPreviews::cached_placement_preview_for_target(const QString& lesson_id,
                                                                                       GridCell target) const {
  // The published matrix vouches for the revision and the card, the key below for the profile and
  // the teaching period. A cell that was classified without a preview passes the first test and
  // still misses in the second.
  if (!state_->matrix || state_->matrix->domain_revision != commands_.projects().domain_revision() ||
      state_->matrix->card_id != lesson_id || !state_->matrix->cells.contains(target)) {
    return std::nullopt;
  }
  const auto found = state_->target_previews.find(PreviewCellKey{lesson_id, target.row, target.column,
                                                          grid_.view().schedule_profile_id,
                                                          grid_.viewed_teaching_period()});
  if (found == state_->target_previews.end()) return std::nullopt;
  return found->second;
}

PlacementPreview PlacementPreviews::validated_placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                                           const std::optional<QString>& week_mode) {
  // The kept previews were computed without a week, so a given week must bypass them. A fresh
  // verdict is returned without being stored.
  if (!week_mode) {
    if (std::optional<PlacementPreview> cached = cached_placement_preview_for_target(lesson_id, target)) return *cached;
  }
  return placement_preview_for_target(lesson_id, target, week_mode);
}

// --- Following the project ----------------------------------------------------------------

void PlacementPreviews::rebuild_for_project() {
  drop_preview_matrices(/*keep_cache=*/false);
  // Runs before any new preview, so that publish_selected_preview does not try to build a matrix
  // for a deleted card.
  if (preview_lesson_id_ && !commands_.project().lesson_cards.contains(*preview_lesson_id_)) {
    preview_lesson_id_.reset();
  }
  state_->baseline.rebuild(commands_.project(), commands_.projects().domain_revision());
  // The worker's copy of the project is taken when a drag preview first needs it: most
  // rebuilds (opening a school, a domain edit) are followed by no preview at all.
  state_->worker_snapshot.reset();
}

// Builds on the calling thread even for projects that otherwise use the worker, and emits no
// signal itself.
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

// Expects the project to hold the batch already, because the baseline and the snapshot are both
// patched from its current state. Cached matrices may stay: their keys carry the old revision, so
// they are not found under the new one.
void PlacementPreviews::patch_for_placements(const PlacementBatchDiff& batch) {
  drop_preview_matrices(/*keep_cache=*/true);
  state_->baseline.patch(commands_.project(), batch.revision, batch.changes);
  update_preview_worker_snapshot(batch);
}

// Unlike publish_selected_preview this goes through show_preview, so it may use the worker and it
// emits the preview signals.
void PlacementPreviews::show_selected_preview() {
  if (preview_lesson_id_) {
    try {
      show_preview();
    } catch (const std::exception&) {
      drop_preview_matrices(/*keep_cache=*/true);
    }
  }
}

// The drag-preview matrix of the selected card: built on the GUI thread for small projects,
// on the preview worker over a snapshot for large ones, kept in a small cache per revision
// and view, and dropped whenever the project or the view moves on.
namespace {

const QString OVERLAP_WARNING_MESSAGE =
    QStringLiteral("Kézzel elhelyezhető megerősítés után; az automatikus tervező ezt a célhelyet nem választja.");
const QString SWAP_MESSAGE = QStringLiteral("Itt másik óra van; biztonságos csere vagy visszahelyezés választható.");

// The status that a person sees for a previewed cell: the manual form of the preview decides,
// and an overlap that only a manual decision may accept is a warning, not a swap.
void classify_manual(PreviewCell& cell, const PlacementPreview& preview, const QString& lesson_id,
                     const CompoundPlanningComponent* component, const OrderedMap<QString, LessonCard>& cards) {
  // The order of the branches decides: a linked unit's status comes first, then pure overlaps,
  // then mixed errors that name another card. A lone "teacher_time_overlap" gives "warning"; the
  // same error beside one that is no physical overlap gives "swap" if it names another card.
  // Errors that name no other card fall through to the preview's own status.
  const PlacementPreview manual = manual_placement_preview(preview);
  if (const std::optional<PreviewCellStatus> linked = linked_unit_preview_status(component, cards, manual)) {
    cell.status = linked->status;
    cell.message = linked->message;
  } else if (placement_overlap_can_be_ignored(manual)) {
    cell.status = QStringLiteral("warning");
    cell.message = OVERLAP_WARNING_MESSAGE;
  } else if (!manual.errors.empty() && !placement_conflict_ids(lesson_id, manual).isEmpty()) {
    cell.status = QStringLiteral("swap");
    cell.message = SWAP_MESSAGE;
  } else {
    cell.status = manual.status();
    cell.message = manual.message();
  }
}

}  // namespace

// Everything that can change a cell's status must be in this key, or a matrix built for another
// view would be reused. accept_preview_worker compares the same six values.
PlacementPreviews::MatrixKey PlacementPreviews::preview_matrix_key(const QString& lesson_id) const {
  return {commands_.projects().domain_revision(),
          lesson_id,
          grid_.view().schedule_profile_id,
          grid_.viewed_teaching_period(),
          grid_.view().week_scope,
          grid_.viewed_week_start()};
}

PreviewMatrixSnapshot PlacementPreviews::build_preview_matrix(const QString& lesson_id) {
  const ProjectAggregate& current = commands_.project();
  const QString& profile_id = grid_.view().schedule_profile_id;
  const std::optional<QString> period = grid_.viewed_teaching_period();
  PreviewMatrixSnapshot built{.matrix = {.domain_revision = commands_.projects().domain_revision(),
                                         .card_id = lesson_id,
                                         .profile_id = profile_id,
                                         .teaching_period_id = period,
                                         .week_scope = grid_.view().week_scope,
                                         .week_start = grid_.viewed_week_start()}};
  const std::optional<CompoundPlanningComponent> component = compound_component_for_lesson(lesson_id);
  const PreviewCellClassifier classifier(commands_.check_service(), commands_.timetable_service(), lesson_id,
                                         profile_id, period, &state_->baseline.facts(), state_->baseline.index());
  // A profile without rows yields a matrix with no cells rather than a failure.
  const std::vector<TimetableRow> rows =
      profile_timetable_rows(current, profile_id).value_or(std::vector<TimetableRow>{});
  const int columns = ProfileGrid(current, profile_id).column_count();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    // Skipped rows keep their index, so targets stay in grid coordinates: with a lesson row, a
    // break and a lesson row, the cells lie in rows 0 and 2.
    if (!rows[static_cast<std::size_t>(row)].accepts_lessons()) continue;
    for (int column = 0; column < columns; ++column) {
      const GridCell target{row, column};
      PreviewCellClassifier::Result result = classifier.classify(target);
      const PreviewCellKey key{lesson_id, row, column, profile_id, period};
      // Without a preview the cell keeps the classifier's own status and message, and a later
      // lookup of that target computes its verdict afresh. classify_manual must read the preview
      // before it is moved into the map.
      if (result.preview) {
        classify_manual(result.cell, *result.preview, lesson_id, component ? &*component : nullptr,
                        current.lesson_cards);
        built.previews.emplace(key, std::move(*result.preview));
      }
      // Copies the status and message before the next line moves the cell away.
      built.statuses.emplace(key, PreviewCellStatus{result.cell.status, result.cell.message});
      built.matrix.cells.emplace(target, std::move(result.cell));
    }
  }
  return built;
}

void PlacementPreviews::publish_preview_matrix(const QString& lesson_id) {
  const MatrixKey key = preview_matrix_key(lesson_id);
  if (std::optional<std::shared_ptr<const PreviewMatrix>> cached = state_->matrix_cache.get(key)) {
    // A kept matrix brings no per-target previews; they are computed afresh when asked.
    state_->target_previews.clear();
    state_->matrix = *cached;
    return;
  }
  PreviewMatrixSnapshot built = build_preview_matrix(lesson_id);
  auto matrix = std::make_shared<const PreviewMatrix>(std::move(built.matrix));
  // The cache and state_ share one immutable matrix, so dropping the published one leaves the
  // cached one intact.
  state_->matrix_cache.put(key, matrix);
  state_->target_previews = std::move(built.previews);
  state_->matrix = std::move(matrix);
}

// With keep_cache the matrix is only taken off display, and returning to the same card and view at
// the same revision finds it again.
void PlacementPreviews::drop_preview_matrices(bool keep_cache) {
  state_->matrix.reset();
  state_->target_previews.clear();
  if (!keep_cache) state_->matrix_cache.clear();
}

bool PlacementPreviews::set_preview_lesson(const std::optional<QString>& lesson_id) {
  const std::optional<QString> selected =
      lesson_id && grid_.lessons().contains(*lesson_id) ? lesson_id : std::optional<QString>();
  // Selecting the same card again does nothing: no signal, no new task, and a running task stays
  // valid.
  if (selected == preview_lesson_id_) return true;
  // Raised before show_preview so that the new task carries the new number. Selecting A, B and A
  // again gives generations 1, 2 and 3, and the late result of task 1 is refused although its card
  // matches.
  ++preview_generation_;
  preview_lesson_id_ = selected;
  show_preview();
  return true;
}

// The comparison is strict: a project with exactly the threshold number of placements is still
// previewed on the calling thread.
bool PlacementPreviews::uses_preview_worker() const {
  return preview_executor_ != nullptr && commands_.project().placements.size() > PREVIEW_WORKER_PLACEMENT_THRESHOLD;
}

void PlacementPreviews::show_preview() {
  if (!preview_lesson_id_) {
    drop_preview_matrices(/*keep_cache=*/true);
    emit events_.previewChanged();
    return;
  }
  const QString lesson_id = *preview_lesson_id_;
  const MatrixKey key = preview_matrix_key(lesson_id);
  // A cached matrix is shown at once even in a large project, with no task. The matrix is in place
  // before either signal goes out, so listeners can read it directly.
  if (!uses_preview_worker() || state_->matrix_cache.get(key)) {
    if (std::optional<std::shared_ptr<const PreviewMatrix>> cached = state_->matrix_cache.get(key)) {
      // The per-target previews belong to another card then and are never read for this one.
      state_->matrix = *cached;
    } else {
      publish_preview_matrix(lesson_id);
    }
    emit events_.previewChanged();
    emit events_.previewMatrixReady(state_->matrix->domain_revision);
    return;
  }
  // From here until the result is accepted no cell has a status. This path emits nothing;
  // accept_preview_worker sends the signals.
  drop_preview_matrices(/*keep_cache=*/true);
  // One snapshot serves every card selected at the same revision, so a new copy is made only after
  // a change.
  if (!state_->worker_snapshot || state_->worker_snapshot->revision != commands_.projects().domain_revision()) {
    prepare_preview_worker_snapshot();
  }
  // There is no snapshot when the baseline has no index; no task is submitted then and the matrix
  // stays empty.
  if (!state_->worker_snapshot) return;
  // A task that has already started runs to its end; its result is dropped as stale.
  if (state_->task) state_->task->cancelled.store(true);
  // The task carries its own copy of the selection and view, which the worker builds from and the
  // acceptance later compares with the current state.
  auto task = std::make_shared<PreviewTask>();
  task->owner = this;
  task->generation = preview_generation_;
  task->revision = commands_.projects().domain_revision();
  task->card_id = lesson_id;
  task->profile_id = grid_.view().schedule_profile_id;
  task->teaching_period_id = grid_.viewed_teaching_period();
  task->week_scope = grid_.view().week_scope;
  task->week_start = grid_.viewed_week_start();
  task->snapshot = state_->worker_snapshot;
  state_->task = task;
  preview_executor_->submit(task);
}

void PlacementPreviews::accept_preview_worker(const std::shared_ptr<PreviewTask>& task) {
  // The executor is shared through instance(), so results of other PlacementPreviews objects
  // arrive here too and are told apart by the owner.
  if (task->owner != this || !task->result) return;
  // The generation alone is not enough, since only set_preview_lesson raises it. If the viewed
  // week changes while a task runs, the generation still matches but week_start does not, and the
  // result is dropped.
  const bool current = task->generation == preview_generation_ &&
                       task->revision == commands_.projects().domain_revision() &&
                       preview_lesson_id_ == task->card_id && task->profile_id == grid_.view().schedule_profile_id &&
                       task->teaching_period_id == grid_.viewed_teaching_period() &&
                       task->week_scope == grid_.view().week_scope && task->week_start == grid_.viewed_week_start();
  if (!current) return;
  auto matrix = std::make_shared<const PreviewMatrix>(std::move(task->result->matrix));
  // The key is formed from the current view, which the comparison above has just shown to equal
  // the task's.
  state_->matrix_cache.put(preview_matrix_key(task->card_id), matrix);
  state_->target_previews = std::move(task->result->previews);
  state_->matrix = std::move(matrix);
  // The matrix and previews have been moved out, so the emptied result is cleared and the same
  // task cannot be accepted twice.
  task->result.reset();
  emit events_.previewChanged();
  emit events_.previewMatrixReady(state_->matrix->domain_revision);
}

bool PlacementPreviews::preview_task_running() const { return state_->task && !state_->task->finished.load(); }

// The card is compared as well because restore_preview_lesson changes the selection without
// touching the matrix.
std::optional<PreviewCellStatus> PlacementPreviews::cached_cell_placement_preview(int row, int column) const {
  if (!state_->matrix || state_->matrix->domain_revision != commands_.projects().domain_revision() ||
      preview_lesson_id_ != state_->matrix->card_id) {
    return std::nullopt;
  }
  return state_->matrix->status_for({row, column});
}

// Cells without a status are left out, so the counts can add up to less than the grid. Two lesson
// rows of five columns with a full matrix add up to 10.
std::map<QString, int> PlacementPreviews::placement_target_counts() const {
  std::map<QString, int> counts;
  if (!preview_lesson_id_ || !grid_.lessons().contains(*preview_lesson_id_)) return counts;
  const std::vector<TimetableRow> rows = profile_timetable_rows(commands_.project(), grid_.view().schedule_profile_id)
                                             .value_or(std::vector<TimetableRow>{});
  const int columns = ProfileGrid(commands_.project(), grid_.view().schedule_profile_id).column_count();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    if (!rows[static_cast<std::size_t>(row)].accepts_lessons()) continue;
    for (int column = 0; column < columns; ++column) {
      if (const std::optional<PreviewCellStatus> status = cached_cell_placement_preview(row, column)) {
        ++counts[status->status];
      }
    }
  }
  return counts;
}

// --- Worker snapshot -------------------------------------------------------------------

void PlacementPreviews::prepare_preview_worker_snapshot() {
  // The index is tested before it is dereferenced below. Clearing the snapshot here is what
  // show_preview checks for afterwards.
  if (!uses_preview_worker() || state_->baseline.index() == nullptr) {
    state_->worker_snapshot.reset();
    return;
  }
  state_->worker_snapshot =
      PreviewWorkerSnapshot::take(commands_.project(), *state_->baseline.index(), commands_.projects().domain_revision());
}

// Keeps the snapshot only if it can be brought exactly one revision forward: one at revision 41
// takes the batch of 42 but is dropped for that of 43. The use count must be 1, so a task that
// still holds the snapshot, even a finished one, also causes it to be dropped.
void PlacementPreviews::update_preview_worker_snapshot(const PlacementBatchDiff& batch) {
  if (!state_->worker_snapshot) return;
  // Patched in place only while no task reads it; a running task keeps the old copy, and the
  // next preview takes a new one.
  const bool patchable = uses_preview_worker() && state_->worker_snapshot->revision == batch.revision - 1 &&
                         !preview_task_running() && state_->worker_snapshot.use_count() == 1;
  // A patch that reports failure falls through to the reset, so a snapshot that did not follow the
  // batch is not used again.
  if (patchable && state_->worker_snapshot->patch(commands_.project(), batch.revision, batch.changes)) return;
  state_->worker_snapshot.reset();
}

}  // namespace zorvek
