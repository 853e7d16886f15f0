#include "editing_session/editing_session.h"

#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "editing_session/preview_executor.h"
#include "exporting/kreta_readiness.h"
#include "persistence/sqlite_project_repository.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace zorvek {

// The project service of a session built without one.
struct EditingSession::OwnedProjects {
  explicit OwnedProjects(const QString& recovery_directory)
      : repository(std::make_shared<SQLiteProjectRepository>()),
        service(repository, std::make_shared<RecoveryStore>(repository, recovery_directory)) {}

  std::shared_ptr<const SQLiteProjectRepository> repository;
  ProjectService service;
};

EditingSession::EditingSession(ProjectService& projects, PendingWeekSelector selector,
                                   bool enable_preview_workers, QObject* parent)
    : EditingSession(nullptr, &projects, std::move(selector), enable_preview_workers, parent) {}

EditingSession::EditingSession(const QString& recovery_directory, PendingWeekSelector selector,
                                   bool enable_preview_workers, QObject* parent)
    : EditingSession(std::make_unique<OwnedProjects>(recovery_directory), nullptr, std::move(selector),
                       enable_preview_workers, parent) {}

EditingSession::EditingSession(std::unique_ptr<OwnedProjects> owned, ProjectService* projects,
                                   PendingWeekSelector selector, bool enable_preview_workers, QObject* parent)
    : QObject(parent),
      pending_week_selector(std::move(selector)),
      owned_(std::move(owned)),
      projects_(owned_ ? owned_->service : *projects),
      writer_(projects_),
      timetable_service_(writer_),
      master_data_service_(writer_),
      rule_service_(std::make_shared<RuleService>(writer_)),
      conflict_group_service_(writer_),
      check_service_(projects_, rule_service_),
      site_travel_edit_service_(projects_),
      enable_preview_workers_(enable_preview_workers),
      view_(default_session_view(projects_.project())) {
  // The full check also reports what would stop the KRÉTA timetable workbook.
  check_service_.set_export_readiness_probe(kreta_readiness_findings);
  if (enable_preview_workers_) preview_executor_ = PreviewExecutor::instance();
  if (preview_executor_ != nullptr) {
    // Large projects preview on the worker from the first drag: start its thread now.
    if (projects_.project().placements.size() > PREVIEW_WORKER_PLACEMENT_THRESHOLD) preview_executor_->warm_up();
    connect(preview_executor_, &PreviewExecutor::taskFinished, this, &EditingSession::accept_preview_worker,
            Qt::QueuedConnection);
  }
  listeners_.push_back(projects_.on_domain_change([this] { domain_changed(); }));
  listeners_.push_back(projects_.on_placement_change([this](const PlacementBatchDiff& batch) {
    placements_changed(batch);
  }));
  listeners_.push_back(projects_.on_history_invalidation([this] { invalidate_editor_history(); }));
  listeners_.push_back(projects_.on_project_replaced([this] { project_replaced(); }));
  listeners_.push_back(projects_.on_project_replacement_committed([this] { project_replacement_committed(); }));
  listeners_.push_back(projects_.on_state_change([this] { emit projectStateChanged(); }));
  rebuild();
}

EditingSession::~EditingSession() = default;

// --- View state -------------------------------------------------------------------------

bool EditingSession::change_view(const SessionView& view) {
  if (view == view_) return true;
  view_ = view;
  rebuild_view();
  emit changed();
  return true;
}

void EditingSession::set_view_and_rebuild(const SessionView& view) {
  view_ = view;
  rebuild_view();
}

bool EditingSession::set_view_profile(const QString& profile_id) {
  const ProjectAggregate& current = project();
  if (!current.schedule_profiles.contains(profile_id)) return false;
  if (profile_id == view_.schedule_profile_id) return true;
  SessionView next = view_;
  next.schedule_profile_id = profile_id;
  next.filters = filters_for_profile(current, view_.filters, profile_id);
  next.teaching_period_id = default_teaching_period_id(current, profile_id);
  return change_view(next);
}

bool EditingSession::set_view_teaching_period(const QString& teaching_period_id) {
  if (!ordered_teaching_period_ids(project(), view_.schedule_profile_id).contains(teaching_period_id)) return false;
  SessionView next = view_;
  next.teaching_period_id = teaching_period_id;
  return change_view(next);
}

bool EditingSession::set_view_week_scope(const QString& week_scope) {
  if (!WEEK_SCOPES.contains(week_scope)) return false;
  SessionView next = view_;
  next.week_scope = week_scope;
  return change_view(next);
}

bool EditingSession::set_view_week_start(QDate date) {
  SessionView next = view_;
  next.week_start = monday_of_date(date);
  return change_view(next);
}

bool EditingSession::set_view_filters(const std::optional<QString>& class_id,
                                        const std::optional<QString>& teacher_id,
                                        const std::optional<QString>& room_id,
                                        const std::optional<QString>& group_id,
                                        const std::optional<QString>& subject_id) {
  SessionView next = view_;
  if (class_id) next.filters.class_id = *class_id;
  if (teacher_id) next.filters.teacher_id = *teacher_id;
  if (room_id) next.filters.room_id = *room_id;
  if (group_id) next.filters.group_id = *group_id;
  if (subject_id) next.filters.subject_id = *subject_id;
  return change_view(next);
}

bool EditingSession::clear_view_filters() {
  SessionView next = view_;
  next.filters = {};
  return change_view(next);
}

QString EditingSession::effective_view_week_type() const { return effective_week_type(project(), view_); }

bool EditingSession::card_is_visible(const QString& lesson_id, bool include_pending) const {
  return card_is_visible_in(project(), view_, lesson_id, include_pending);
}

QStringList EditingSession::visible_unplaced() const {
  QStringList visible;
  const CardVisibilityTest test(project(), view_);
  for (const QString& id : projection_.unplaced) {
    if (test.visible(id, /*include_pending=*/true)) visible.push_back(id);
  }
  return visible;
}

GridTarget EditingSession::location_of(const QString& lesson_id) const {
  if (projection_.unplaced.contains(lesson_id)) return std::nullopt;
  for (const auto& [cell, ids] : projection_.all_grid_starts) {
    if (ids.contains(lesson_id)) return cell;
  }
  return std::nullopt;
}

QStringList EditingSession::stack_order_ids(const QString& lesson_id) const {
  const GridTarget cell = location_of(lesson_id);
  if (!cell) return {};
  return projection_.all_grid_starts.at(*cell);
}

// --- Projection -------------------------------------------------------------------------

std::vector<GridCell> EditingSession::placement_cells(const QString& lesson_id, const Placement* placement) const {
  return placement_covered_cells(ProfileGrid(project(), view_.schedule_profile_id), project(), lesson_id, placement);
}

GridTarget EditingSession::placement_cell(const Placement* placement) const {
  return placement_start_cell(ProfileGrid(project(), view_.schedule_profile_id), placement);
}

void EditingSession::rebuild() {
  drop_preview_matrices(/*keep_cache=*/false);
  if (preview_lesson_id_ && !project().lesson_cards.contains(*preview_lesson_id_)) preview_lesson_id_.reset();
  projection_ = build_grid_projection(project(), view_);
  baseline_.rebuild(project(), projects_.domain_revision());
  // The worker's copy of the project is taken when a drag preview first needs it: most
  // rebuilds (opening a school, a domain edit) are followed by no preview at all.
  worker_snapshot_.reset();
  publish_selected_preview();
}

// The placement facts and the worker's snapshot belong to the project's revision, not to the
// view: a new view of the same project rebuilds only what is seen (opening a large school
// sets its first view right after the project's own rebuild).
void EditingSession::rebuild_view() {
  drop_preview_matrices(/*keep_cache=*/false);
  projection_ = build_grid_projection(project(), view_);
  publish_selected_preview();
}

void EditingSession::publish_selected_preview() {
  if (preview_lesson_id_) {
    try {
      publish_preview_matrix(*preview_lesson_id_);
    } catch (const std::exception&) {
      // A card that cannot be previewed shows no statuses; the rebuild itself stands.
      drop_preview_matrices(/*keep_cache=*/true);
    }
  }
}

// --- Changes ----------------------------------------------------------------------------

void EditingSession::apply_undoable_change(const std::function<void()>& change) {
  struct Depth {
    int& depth;
    explicit Depth(int& value) : depth(value) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(undo_command_depth_);
  change();
}

void EditingSession::apply_move(const QString& lesson_id, GridTarget target,
                                  const std::optional<QString>& teaching_period_id, const QString& profile_id) {
  apply_undoable_change([&] { timetable_service_.move_lesson(lesson_id, target, profile_id, teaching_period_id); });
}

void EditingSession::run_command_step(const std::function<void()>& step) {
  try {
    step();
    return;
  } catch (...) {
    last_command_step_failure_ = user_failure_text(std::current_exception());
  }
  emit placementBlocked(last_command_step_failure_);
  ++failed_command_steps_;
  // The stack is running the failed step: empty it once that step has returned.
  QMetaObject::invokeMethod(this, [this] { undo_stack_.clear(); }, Qt::QueuedConnection);
}

bool EditingSession::push_command(QUndoCommand* command) {
  const std::uint64_t failed_before = failed_command_steps_;
  undo_stack_.push(command);
  return failed_command_steps_ == failed_before;
}

void EditingSession::throw_refused_command() const { throw ValidationError(last_command_step_failure_); }

void EditingSession::domain_changed() {
  if (handled_placement_revision_ && *handled_placement_revision_ == projects_.domain_revision()) {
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
  drop_preview_matrices(/*keep_cache=*/true);
  const ProjectAggregate& current = project();
  patch_grid_projection(projection_, current, view_, batch.changes);
  baseline_.patch(current, batch.revision, batch.changes);
  update_preview_worker_snapshot(batch);
  const ProfileGrid grid(current, view_.schedule_profile_id);
  for (const PlacementDiff& change : batch.changes) {
    const GridTarget old_cell = placement_start_cell(grid, change.old_placement ? &*change.old_placement : nullptr);
    const GridTarget new_cell = placement_start_cell(grid, change.new_placement ? &*change.new_placement : nullptr);
    emit placementChanged(change.lesson_card_id, change.old_placement, change.new_placement, old_cell, new_cell,
                          batch.revision);
  }
  // The selected card's targets show their statuses again at once, not only after the
  // person selects the card anew.
  if (preview_lesson_id_) {
    try {
      show_preview();
    } catch (const std::exception&) {
      drop_preview_matrices(/*keep_cache=*/true);
    }
  }
}

void EditingSession::invalidate_editor_history() {
  if (undo_command_depth_ == 0 && undo_stack_.count() > 0) undo_stack_.clear();
}

void EditingSession::project_replaced() {
  const ReplacementPhase phase = projects_.replacement_phase();
  if (phase == ReplacementPhase::Prepare && !replacement_snapshot_) {
    replacement_snapshot_ = ReplacementSnapshot{.view = view_,
                                                .preview_lesson_id = preview_lesson_id_,
                                                .check_state = check_service_.check_state(),
                                                .last_issues = check_service_.last_issues()};
  }
  if (phase == ReplacementPhase::Rollback && replacement_snapshot_) {
    ReplacementSnapshot saved = std::move(*replacement_snapshot_);
    replacement_snapshot_.reset();
    view_ = saved.view;
    preview_lesson_id_ = saved.preview_lesson_id;
    check_service_.restore_run_state(std::move(saved.check_state), std::move(saved.last_issues));
    rebuild();
    emit changed();
    return;
  }
  if (phase == ReplacementPhase::None) undo_stack_.clear();
  check_service_.restore_run_state(project().check_state, {});
  view_ = default_session_view(project());
  if (first_view_chooser_) first_view_chooser_(project(), view_);
  rebuild();
  emit changed();
}

void EditingSession::project_replacement_committed() {
  undo_stack_.clear();
  replacement_snapshot_.reset();
}

}  // namespace zorvek
