#pragma once

#include "application/checks/bounded_lru_cache.h"
#include "application/checks/check_service.h"
#include "application/checks/preview_matrix.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/editing/conflict_group_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/group_link_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_change_impact.h"
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "application/planning/services/batch_placement_planner.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/batch_plan_editing.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/placement_suggestion.h"
#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/project_service_listeners.h"
#include "application/project/site_travel_time_edit.h"
#include "editing_session/check_baseline.h"
#include "editing_session/decision_callbacks.h"
#include "editing_session/grid_projection.h"
#include "editing_session/session_view.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

struct PreviewTask;
struct LessonCardDependencyReport;
struct PlanningRepairReport;
struct ScheduleProfileEdit;
struct TeachingTaskEditPlan;
struct TeachingTaskEditRequest;
class PreviewExecutor;

// The explicit overrides of a manual move, given by a caller that has already asked the
// person; pass them by name: `move_lesson(id, cell, {.force_manual = true})`.
struct MoveOverrides {
  bool ignore_room_conflict = false;
  bool ignore_placement_overlap = false;
  bool force_manual = false;
};

// The Qt-side facade of the open project. Built over the one ProjectService of the main
// window (or over a private one holding a copy, as a detached session), it owns the editing
// services and the check service over that owner, the undo stack through which every user
// edit passes, the view state of the timetable editor and the projection of the viewed grid.
// Every change of the project, whoever makes it, reaches the session through the project
// service's listeners: a structural change rebuilds the projection, a placement batch patches
// it card by card, a change made outside an undo command empties the undo stack, and the
// replacement of the whole project carries the view and check state across or restores them
// when an open fails. Everything runs on the GUI thread.
class EditingSession : public QObject {
  Q_OBJECT

 public:
  // Over the given owner, which must outlive the session.
  explicit EditingSession(ProjectService& projects, PendingWeekSelector pending_week_selector = {},
                            bool enable_preview_workers = true, QObject* parent = nullptr);
  // Over a project service of its own, on the demonstration project, with the recovery
  // snapshot in the given folder (the default recovery folder when empty).
  explicit EditingSession(const QString& recovery_directory = {}, PendingWeekSelector pending_week_selector = {},
                            bool enable_preview_workers = true, QObject* parent = nullptr);
  ~EditingSession() override;

  EditingSession(const EditingSession&) = delete;
  EditingSession& operator=(const EditingSession&) = delete;

  ProjectService& projects() const noexcept { return projects_; }
  const ProjectAggregate& project() const { return projects_.project(); }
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
  PlacementOverrideSelector room_conflict_override_selector;
  PlacementOverrideSelector placement_overlap_override_selector;
  PlacementConflictResolutionSelector placement_conflict_resolution_selector;
  PlacementWarningAcceptanceSelector placement_warning_acceptance_selector;

  // What the last operation of each kind told the person: its message, empty when there
  // was none; a declined decision sets last_placement_cancelled and signals nothing.
  QString last_placement_feedback;
  bool last_placement_cancelled = false;
  QString last_lesson_edit_feedback;
  QString last_lesson_lifecycle_feedback;
  std::optional<RuleChangeImpact> last_rule_change_impact;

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

  // --- Projection ---------------------------------------------------------------------
  const GridProjection& projection() const noexcept { return projection_; }
  const OrderedMap<QString, LessonDisplay>& lessons() const noexcept { return projection_.lessons; }
  const QStringList& unplaced() const noexcept { return projection_.unplaced; }
  // The cells of the viewed grid that the card's placement covers, in slot order.
  std::vector<GridCell> placement_cells(const QString& lesson_id, const Placement* placement) const;
  GridTarget placement_cell(const Placement* placement) const;
  // Rebuilds the projection, the check baseline and the selected card's drag preview from
  // the current project and view, and lets the worker snapshot go; emits nothing.
  void rebuild();
  // The facts of every placement and the feasibility index over them, at the current revision.
  const std::vector<PlacementFact>& placement_facts() const noexcept { return baseline_.facts(); }
  PlacementFeasibilityIndex* feasibility_index() const { return baseline_.index(); }

  // --- Manual placement -----------------------------------------------------------------
  // Moves one card by hand to a cell of the viewed grid or to the shelf, asking the decision
  // callbacks where needed; true when an undo command was pushed. The reason of a false
  // result is in last_placement_feedback and last_placement_cancelled. A ValidationError of
  // a chosen conflict resolution reaches the caller.
  bool move_lesson(const QString& lesson_id, GridTarget target, MoveOverrides overrides = {});

  // --- Previews, conflict resolution and suggestions -----------------------------------
  // The check service's verdict on the card starting at the cell of the viewed grid; a
  // pending card is judged with the given week. Without assume_placeable an unusable cell
  // gives the empty preview. Raises the timetable service's ValidationError for a missing card.
  PlacementPreview placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                const std::optional<QString>& week_mode = std::nullopt,
                                                bool assume_placeable = false);
  // The preview kept with the current drag-preview matrix, computed for this card and cell.
  std::optional<PlacementPreview> cached_placement_preview_for_target(const QString& lesson_id, GridCell target) const;
  // The kept preview when there is one and no week is given, else a fresh one.
  PlacementPreview validated_placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                          const std::optional<QString>& week_mode = std::nullopt);
  // The placed, unlocked candidates that can exchange places with the card without any new
  // or worse error, ascending.
  QStringList placement_swap_candidates(const QString& lesson_id, const QStringList& candidate_ids);
  // "swap" and "return_conflicts", each only when its outcome brings no new or worse error.
  QStringList placement_resolution_options(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  // Pushes the resolution as one undo command; false when the action or the preview's
  // conflicts do not allow it. Raises ValidationError when its outcome would keep an error.
  bool resolve_placement_conflict(const QString& lesson_id, GridCell target, const QString& action,
                                  const PlacementPreview& preview);
  // The usable cells of the viewed grid for the card, best first; nothing is written.
  std::vector<PlacementSuggestion> placement_suggestions(const QString& lesson_id,
                                                         const TimetablePrinciplesEvaluator* principles = nullptr);
  // Returns the given placed cards to the shelf, locked ones included, as one undo command;
  // the number of placements removed.
  int clear_placements(const QStringList& lesson_ids, const QString& title = QStringLiteral("Órarend kiürítése"));
  // The project's placements ordered by card id: the form of a placement snapshot.
  static std::vector<Placement> ordered_placements(const ProjectAggregate& project);
  // The card's linked unit among the active rules (the first component of more than one card
  // that holds it), compiled anew on every call.
  std::optional<CompoundPlanningComponent> compound_component_for_lesson(const QString& lesson_id);
  bool lesson_has_compound_component(const QString& lesson_id) { return compound_component_for_lesson(lesson_id).has_value(); }

  // --- Drag-preview matrix --------------------------------------------------------------
  // Selects the card whose target statuses are shown (none, or an unknown id, clears) and
  // prepares its matrix: on this thread, or for projects above 250 placements on the
  // preview worker. Always true.
  bool set_preview_lesson(const std::optional<QString>& lesson_id);
  const std::optional<QString>& preview_lesson_id() const noexcept { return preview_lesson_id_; }
  // The status of a cell from the current matrix of the preview card, without evaluation.
  std::optional<PreviewCellStatus> cached_cell_placement_preview(int row, int column) const;
  std::optional<PreviewCellStatus> cell_placement_preview(int row, int column) const {
    return cached_cell_placement_preview(row, column);
  }
  // How many lesson cells of the viewed grid have each status; empty without a matrix.
  std::map<QString, int> placement_target_counts() const;
  // The published matrix, or none while it is being built or after a change.
  const PreviewMatrix* preview_matrix() const noexcept { return preview_matrix_.get(); }

  // --- Card and teaching-task edits (session_card_edits.cpp) ----------------------------
  // Each returns true when it pushed one undo command and false when there was nothing to
  // change or it refused; a refusal is in last_lesson_edit_feedback and on lessonEditBlocked,
  // a remark on lessonEditAdvisory. A planner's failure passes to the caller, nothing pushed.
  bool edit_lesson(const QString& lesson_id, const LessonCardEdit& edit);
  bool apply_lesson_edit_plan(const LessonCardEditPlan& plan);
  bool set_lesson_week_mode(const QString& lesson_id, const QString& week_mode);
  // A locked card is refused on placementBlocked; an unplaced one by the planner.
  bool change_stack_order(const QString& lesson_id, int new_order);
  bool set_lesson_cards_locked(const QStringList& lesson_ids, bool locked);
  bool set_lesson_card_locked(const QString& lesson_id, bool locked);
  // Takes in every card of the linked units of the given cards.
  bool set_lesson_cards_planning_enabled(const QStringList& lesson_ids, bool enabled);
  bool set_lesson_card_planning_enabled(const QString& lesson_id, bool enabled);
  bool bulk_edit_lesson_cards(const QStringList& lesson_ids, const BulkLessonCardChanges& changes,
                              bool allow_room_conflicts = false);
  bool apply_bulk_lesson_edit_plan(const BulkLessonCardEditPlan& plan, bool allow_room_conflicts = false);
  bool edit_teaching_task(const QStringList& lesson_ids, const TeachingTaskEditRequest& request);
  bool add_teaching_task(const TeachingTaskEditRequest& request);
  bool create_structure_from_cards(const QStringList& lesson_ids);
  bool apply_teaching_task_edit_plan(const TeachingTaskEditPlan& plan);

  // --- Card creation, copying and deletion (session_lifecycle.cpp) ----------------------
  // The display record of the new, unplaced card; the planner's refusal passes through.
  LessonDisplay add_unplaced(const LessonCardCreation& creation);
  LessonDisplay duplicate_lesson(const QString& lesson_id);
  // Refused on lessonLifecycleBlocked when removing the card would raise errors.
  bool delete_lesson(const QString& lesson_id);
  // Puts the demonstration project in place of the open one, with an empty history.
  void reset();
  int placed_count() const { return static_cast<int>(project().placements.size()); }

  // --- Rule and constraint edits (session_rule_edits.cpp) -------------------------------
  // Plain rule edits run the rule service on a detached copy and push its rule map; they
  // give the committed rule, or no value when the rule map did not change. Rule and
  // constraint edits publish their impact on placed lessons after the push
  // (last_rule_change_impact, ruleChangeImpact).
  std::optional<TimetableRule> add_timetable_rule(const RuleDraft& draft);
  std::optional<TimetableRule> edit_timetable_rule(const QString& rule_id, const RuleChanges& changes);
  std::optional<TimetableRule> copy_timetable_rule(const RuleDraft& copy);
  bool set_timetable_rule_active(const QString& rule_id, bool active);
  bool delete_timetable_rule(const QString& rule_id);
  bool set_teacher_constraints(const QStringList& teacher_ids, const TeacherConstraintSettings& settings);
  bool set_class_constraints(const QString& class_id, const TargetConstraintSettings& settings);
  bool set_subject_constraints(const QString& subject_id, const SubjectConstraintSettings& settings);
  bool set_room_constraints(const QString& room_id, const UnavailableIntervals& unavailable_intervals);
  bool set_group_parallel_constraints(const QString& group_id, const QStringList& partner_group_ids);
  bool link_parallel_groups(const QStringList& group_ids);
  bool link_alternating_parallel_bundle(const QStringList& group_ids);
  bool set_group_placement_policy(const QString& group_id, const GroupPlacementRequest& request);
  // Both tabs of the group scheduling editor in one entry; the availability and load
  // settings are planned only when given.
  bool set_group_scheduling_constraints(const QString& group_id, const GroupPlacementRequest& placement,
                                        const QStringList& partner_group_ids,
                                        const std::optional<TargetConstraintSettings>& availability);
  bool set_site_travel_time(const QString& from_site_id, const QString& to_site_id, std::optional<int> minutes,
                            bool copy_reverse = false);
  struct MissingReverseTravel {
    QString from_site_name;
    QString to_site_name;
    int minutes = 0;

    bool operator==(const MissingReverseTravel&) const = default;
  };
  std::vector<MissingReverseTravel> missing_reverse_travel_time_preview() const;
  bool fill_missing_reverse_travel_times();
  bool apply_conflict_group_plan(const ConflictGroupPlan& plan);
  bool edit_schedule_profile_undoable(const QString& profile_id, const ScheduleProfileEdit& edit);
  // A master-data edit tried on a detached copy of the project: the project after it, with the
  // placed lessons whose schedule profile it changes already back on the shelf, so that the
  // person can be asked before anything is written.
  struct MasterDataEditPlan {
    ProjectAggregate before;
    ProjectAggregate after;
    QStringList shelved_lesson_ids;

    bool changed() const { return after != before; }
  };
  MasterDataEditPlan plan_master_data_edit(const std::function<void(MasterDataService&)>& edit) const;
  // The planned edit and its shelving as one undo step; false when it changes nothing.
  bool apply_master_data_edit(const MasterDataEditPlan& plan, const QString& text);
  bool apply_planning_repair_actions(const PlanningRepairReport& report, const QStringList& action_ids);
  bool delete_lesson_with_direct_relations(const LessonCardDependencyReport& report);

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
  // Pushes a command whose redo runs through run_command_step and answers whether that first
  // redo went through, so a refused write is never followed by a success message.
  [[nodiscard]] bool push_command(QUndoCommand* command);
  // Raises the refusal of the last failed command step as a ValidationError, for the edits
  // that answer with the record they made instead of a flag.
  [[noreturn]] void throw_refused_command() const;

  // --- Automatic placement (session_batch_plans.cpp) --------------------------------------
  // A plan for the unplaced, unlocked cards of the scope ("filtered": the visible ones,
  // "profile": the viewed profile's, "project": all) or of the given ids, computed on a
  // private copy; writes nothing. std::logic_error for an unknown scope, ValidationError for an unknown card.
  BatchPlacementPlan build_batch_placement_plan(const QString& scope = QStringLiteral("filtered"),
                                                const std::optional<QStringList>& lesson_ids = std::nullopt,
                                                const std::function<bool()>& cancelled = {},
                                                const BatchPlanningProgress& progress = {});
  // Revalidates the plan against the open project and pushes one undo step; false, with
  // nothing changed, for a plan that no longer holds.
  bool apply_batch_placement_plan(const BatchPlacementPlan& plan);
  // Pushes one placement snapshot for a change set computed from this very state with these
  // fingerprints that keeps fixed cards, adds no error and keeps the quality key; the title
  // is the given text or that of the change set's mode. False, with nothing changed, else.
  bool apply_planning_change_set(const PlanningChangeSet& change_set, const QString& scope_fingerprint,
                                 const QString& protection_fingerprint, const QString& settings_fingerprint,
                                 const QString& command_text = {});
  // Editing a plan preview; the open project, the view and the undo stack stay untouched.
  std::vector<PlacementSuggestion> batch_plan_target_options(const BatchPlacementPlan& plan, const QString& lesson_id);
  BatchPlacementPlan set_batch_plan_target(const BatchPlacementPlan& plan, const QString& lesson_id, GridCell target);
  BatchPlacementPlan skip_batch_plan_item(const BatchPlacementPlan& plan, const QString& lesson_id);

 signals:
  void changed();
  void domainEdited();
  void projectStateChanged();
  void placementChanged(const QString& lesson_id, const std::optional<Placement>& old_placement,
                        const std::optional<Placement>& new_placement, const GridTarget& old_cell,
                        const GridTarget& new_cell, int revision);
  void placementBlocked(const QString& message);
  void placementAdvisory(const QString& message);
  void lessonEditBlocked(const QString& message);
  void lessonEditAdvisory(const QString& message);
  void lessonLifecycleBlocked(const QString& message);
  void lessonLifecycleAdvisory(const QString& message);
  void ruleChangeImpact(const RuleChangeImpact& impact);
  // The drag preview of the selected card changed.
  void previewChanged();
  // The preview matrix of the selected card for that domain revision is complete.
  void previewMatrixReady(int revision);

 private:
  struct OwnedProjects;
  struct ReplacementSnapshot {
    SessionView view;
    std::optional<QString> preview_lesson_id;
    ProjectCheckState check_state;
    std::vector<CheckIssue> last_issues;
  };

  EditingSession(std::unique_ptr<OwnedProjects> owned, ProjectService* projects,
                   PendingWeekSelector pending_week_selector, bool enable_preview_workers, QObject* parent);

  // (revision, card, profile, teaching period, week scope, week start).
  using MatrixKey = std::tuple<int, QString, QString, std::optional<QString>, QString, QString>;
  using TargetPreviews = std::map<PreviewCellKey, PlacementPreview>;

  bool change_view(const SessionView& view);
  std::optional<QString> viewed_teaching_period() const;
  QString viewed_week_start() const;
  MatrixKey preview_matrix_key(const QString& lesson_id) const;
  PreviewMatrixSnapshot build_preview_matrix(const QString& lesson_id);
  void publish_preview_matrix(const QString& lesson_id);
  void show_preview();
  void drop_preview_matrices(bool keep_cache);
  // Rebuilds the projection and the selected card's drag preview for a new view of the same
  // project; emits nothing.
  void rebuild_view();
  void publish_selected_preview();
  void accept_preview_worker(const std::shared_ptr<PreviewTask>& task);
  bool preview_task_running() const;
  bool uses_preview_worker() const;
  void prepare_preview_worker_snapshot();
  void update_preview_worker_snapshot(const PlacementBatchDiff& batch);

  std::vector<Placement> placement_resolution_snapshot(const QString& lesson_id, GridCell target,
                                                       const QString& action, const QStringList& conflict_ids);
  [[nodiscard]] bool push_placement_snapshot(const QString& title, std::vector<Placement> before,
                                             std::vector<Placement> after);
  void refuse_placement(const QString& message);
  void cancel_placement(const QString& message);

  // The move of a whole linked unit, laid out again around the dropped card on a detached
  // copy and published as one placement snapshot.
  bool move_compound_lesson(const QString& lesson_id, GridTarget target, const CompoundPlanningComponent& component,
                            bool force_manual);
  PlacementPreview compound_manual_override_preview(const QString& lesson_id, const CompoundPlanningComponent& component,
                                                    const QString& message) const;
  bool compound_manual_override_accepted(const QString& lesson_id, const CompoundPlanningComponent& component,
                                         const QString& message, bool force_manual);
  // Places one card on a cell as a placement snapshot, whatever the checks say.
  bool force_single_manual_placement(const QString& lesson_id, GridCell target, const QString& reason);
  void domain_changed();
  void placements_changed(const PlacementBatchDiff& batch);
  void invalidate_editor_history();
  void project_replaced();
  void project_replacement_committed();

  // The gate of the card and teaching-task plan appliers, and the trial of rule edits.
  bool edit_refused(const QString& message);
  void report_edit(const PlacementPreview& preview, const std::optional<QString>& override_feedback);
  std::optional<RuleChangeImpact> impact_of(const ProjectAggregate& candidate);
  void publish_impact(const std::optional<RuleChangeImpact>& impact);
  struct RuleEditOutcome {
    bool pushed = false;
    std::optional<TimetableRule> rule{};
  };
  // Runs a rule service operation on a detached copy and pushes the rule map it leaves.
  RuleEditOutcome plain_rule_edit(const std::function<std::optional<TimetableRule>(RuleService&)>& operation,
                                  const QString& text);
  // Applies a constraint plan's after side on a detached copy, then pushes its command.
  bool push_constraints(const std::function<void(RuleService&)>& apply_on_trial,
                        const std::function<QUndoCommand*()>& make_command);
  bool push_entity_constraints_plan(const EntityConstraintsPlan& plan);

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
  std::uint64_t failed_command_steps_ = 0;  // counted by run_command_step; read by push_command
  QString last_command_step_failure_;        // the refusal of the last failed step
  bool enable_preview_workers_;
  int undo_command_depth_ = 0;

  SessionView view_;
  GridProjection projection_;
  std::optional<int> handled_placement_revision_;
  std::optional<ReplacementSnapshot> replacement_snapshot_;

  PlacementCheckBaseline baseline_;
  std::optional<QString> preview_lesson_id_;
  std::shared_ptr<const PreviewMatrix> preview_matrix_;
  BoundedLruCache<MatrixKey, std::shared_ptr<const PreviewMatrix>> preview_matrix_cache_{8};
  TargetPreviews target_previews_;
  int preview_generation_ = 0;
  std::shared_ptr<PreviewTask> preview_task_;
  PreviewExecutor* preview_executor_ = nullptr;
  std::shared_ptr<PreviewWorkerSnapshot> worker_snapshot_;
  FirstViewChooser first_view_chooser_;
  // Last, so the registrations go before anything their callbacks touch.
  std::vector<ListenerHandle> listeners_;
};

}  // namespace zorvek
