/*
 * Runs one optimisation of a planning snapshot and returns either a change set or the reason there
 * is none. The scope is settled first, then the starting timetable is checked and measured on a
 * detached workspace, with refusals returned as soon as they are known. The optimiser next moves
 * the unlinked cards on that workspace, and the acceptance object keeps the best state it is
 * offered. That state is put back and judged again before a change set is built from it.
 * Workspace, evaluator, frame and acceptance object refer to one another and must live until the
 * end of the run.
 */
#include "application/planning/services/optimization_service.h"

#include "application/checks/extended_rules.h"
#include "application/planning/engine/move_optimizer.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/optimization_acceptance.h"
#include "application/planning/services/planning_depth.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString CAPACITY_CHECK_TYPE = u"group_placement_capacity_insufficient"_s;

// Whether a recommended rule of the project gives the plan quality a scored goal.
bool has_scored_quality_rule(const ProjectAggregate& project) {
  // The answer chooses between two messages when there is nothing to improve; it does not decide
  // whether the search runs.
  return std::any_of(project.timetable_rules.begin(), project.timetable_rules.end(), [](const auto& entry) {
    const TimetableRule& rule = entry.second;
    return rule.active && rule.requirement_level == u"recommended" && is_finer_rule_type(rule.rule_type);
  });
}

bool has_quality_goal(const PlanningComparisonMetrics& metrics) {
  // Tier counts such as unplaced lessons or class gaps are not read here, so they open the search
  // just as far as they show in one of these penalties or errors.
  return metrics.mandatory_violations > 0 || metrics.soft_quality_penalty > 0 || metrics.severe_deviations > 0 ||
         metrics.student_quality_penalty > 0 || metrics.teacher_quality_penalty > 0 ||
         metrics.room_travel_penalty > 0 || metrics.recommended_penalty > 0;
}

}  // namespace

OptimizationResult OptimizationService::cancelled(const PlanningSnapshot& snapshot,
                                                  const MaterializedMovableScope& scope, const SearchControl& control,
                                                  int explored) {
  // The metrics keep their defaults and no change set is attached, so a cancelled run offers
  // nothing to apply even if the search had already found a better state.
  return {.status = OptimisationStatus::Cancelled,
          .snapshot_fingerprint = snapshot.fingerprint,
          .movable_scope = scope,
          .explored_states = explored,
          .elapsed_ms = control.elapsed_ms(),
          .message_hu = u"A futás megszakítva; a projekt változatlan maradt."_s};
}

OptimizationResult OptimizationService::run(const PlanningSnapshot& snapshot,
                                            const PlanningModeRunOptions& options) const {
  const OptimisationSettings& settings = options.settings;
  const SearchBudget& budget = settings.budget;
  const CancellationEvent& event = options.cancel_event;
  const SearchControl control(budget, event, options.clock);
  const MaterializedMovableScope scope =
      materialize_movable_scope(snapshot, options.protection, settings.accept_scope_closure);
  // Serves the exits before the baseline is measured, so its results carry no metrics; measured
  // builds on it once they exist.
  const auto early = [&](OptimisationStatus status, const QString& message) {
    return OptimizationResult{.status = status,
                              .snapshot_fingerprint = snapshot.fingerprint,
                              .movable_scope = scope,
                              .elapsed_ms = control.elapsed_ms(),
                              .message_hu = message};
  };

  const int movable_count = static_cast<int>(scope.movable_card_ids.size());
  // The total is at least 1, so a progress display never gets a zero total for an empty scope.
  if (options.progress) options.progress(0, std::max(1, movable_count), u"Kiinduló minőség értékelése"_s);
  if (event.is_set()) return cancelled(snapshot, scope, control);
  if (scope.closure_required) {
    return early(OptimisationStatus::InvalidConfiguration,
                 u"A kijelölés egy együtt kezelendő óracsoportnak csak egy részét tartalmazza. Előbb engedélyezd a "
                 u"kapcsolt órák bevonását."_s);
  }

  // This copy stays the reference for the whole run while the optimiser moves cards on the
  // workspace; the final comparison and the baseline both use it.
  const OrderedMap<QString, Placement> before = snapshot.project.placements;
  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(snapshot.project, snapshot.context);
  const PlacementPreview baseline_check =
      workspace->checks().evaluate_placement_snapshot(workspace->ordered_placements());
  for (const CheckIssue& error : baseline_check.errors) {
    // Tested before the empty-scope exit, so a group capacity error is reported with its own
    // description even when no card could be moved.
    if (error.check_type == CAPACITY_CHECK_TYPE) return early(OptimisationStatus::InvalidConfiguration, error.description);
  }
  // With a budget of 0 the acceptance test would refuse every state that differs from the start,
  // so searching could not yield anything.
  if (movable_count == 0 || settings.change_budget == 0) {
    return early(OptimisationStatus::NoMovable, u"Nincs áthelyezhető óra az érintett körben."_s);
  }
  if (const std::optional<BudgetRefusal> refusal = budget_refusal(budget, movable_count)) {
    return early(OptimisationStatus::NotProven,
                 *refusal == BudgetRefusal::TooManyCards
                     ? too_many_cards_message()
                     : u"A tervezéshez nem áll rendelkezésre idő, ezért nem készült javított terv."_s);
  }

  // The evaluator reads the workspace's project, on which the optimiser moves the cards, so
  // every trial state is measured with the placements it really has.
  const TimetablePrinciplesEvaluator principles(workspace->project());
  // Assembled by hand from the check made above; judge_timetable would evaluate the same
  // placements a second time.
  const JudgedTimetable baseline{.placements = before,
                                 .check = baseline_check,
                                 .quality = principles.plan_quality(before, baseline_check.warnings)};
  const PlanningComparisonMetrics baseline_metrics =
      comparison_metrics(baseline, 0, static_cast<int>(scope.protected_card_ids.size()));
  const int baseline_scored = scored_warning_count(baseline_check);
  const auto measured = [&](OptimisationStatus status, const QString& message, int explored = 0) {
    OptimizationResult result = early(status, message);
    result.explored_states = explored;
    result.baseline_metrics = baseline_metrics;
    result.baseline_scored_warning_count = baseline_scored;
    // Without a new plan the result equals the baseline, so both counts start out the same; the
    // improved exit overwrites this one.
    result.result_scored_warning_count = baseline_scored;
    return result;
  };

  // Moving the movable cards cannot repair an error that none of them takes part in.
  const QSet<QString> movable(scope.movable_card_ids.begin(), scope.movable_card_ids.end());
  for (const CheckIssue& error : baseline_check.errors) {
    // An error that names no card also ends the run here, because none_of is true for an empty
    // list. One movable card among those named is enough to let the search try.
    if (std::none_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                     [&](const QString& id) { return movable.contains(id); })) {
      return measured(OptimisationStatus::InvalidConfiguration,
                      u"A kiinduló órarend hatókörön kívüli vagy védett kötelező hibát tartalmaz; ezt az Optimalizálás "
                      u"nem mozgathatja."_s);
    }
  }
  if (!has_quality_goal(baseline_metrics)) {
    OptimizationResult result =
        measured(OptimisationStatus::NoBetterPlan,
                 has_scored_quality_rule(snapshot.project)
                     ? u"Az órarend minden pontozott és alapelvi célt teljesít; nincs javítandó eltérés."_s
                     : u"Nincs beállítva pontozott ajánlott minőségi cél; az Optimalizálásnak jelenleg nincs mérhető "
                       u"javítási célja."_s);
    // With no goal to pursue, both counts are reported as 0 in place of the baseline count that
    // measured filled in.
    result.baseline_scored_warning_count = 0;
    result.result_scored_warning_count = 0;
    return result;
  }

  const ObjectiveFrame frame(workspace->project(), scope);
  OptimizationAcceptance acceptance(frame, principles, baseline, settings.change_budget);
  QSet<QString> linked;
  for (const QStringList& unit : scope.atomic_units) {
    // Cards of a unit with two or more members are held back, since this optimiser is not given
    // linked cards. A unit of one card stays eligible: units {A, B} and {C} leave C to move.
    if (unit.size() >= 2) linked.unite(QSet<QString>(unit.begin(), unit.end()));
  }
  QStringList to_move;
  for (const QString& id : scope.movable_card_ids) {
    // The order of the scope's movable cards is kept in the list handed to the optimiser.
    if (!linked.contains(id)) to_move.push_back(id);
  }
  if (to_move.isEmpty()) {
    return measured(OptimisationStatus::NoMovable,
                    u"A mozgatható órák kapcsolt egységek részei; ezeket az Optimalizálás jelenleg nem mozgatja. "
                    u"Használd az Újratervezést."_s);
  }

  // The stop and acceptance callbacks hold references to locals of this method, so the optimiser
  // must not be used after it returns. Time limits and cancellation are passed separately, while
  // accepted states travel back through the acceptance object, not through the outcome.
  IncrementalMoveOptimizer optimiser(
      *workspace, planning_depth_settings(budget).strategy,
      {.should_stop = [&control] { return control.search_should_stop(); },
       .is_cancelled = [event] { return event.is_set(); },
       .accept_candidate = [&acceptance](const OrderedMap<QString, Placement>& candidate,
                                         const PlacementPreview& preview) {
         return acceptance.accept_candidate(candidate, preview);
       },
       .progress = options.progress,
       .max_explored_targets = budget.state_limit});
  const IncrementalOptimisationOutcome outcome = optimiser.run(to_move);
  const int explored = outcome.explored_targets;
  // Cancellation is tested again because the search also returns when the event is set; without
  // this a partial result would be presented as a finished one.
  if (event.is_set()) return cancelled(snapshot, scope, control, explored);

  // The workspace may stand at some other trial state after the search, so the best placements are
  // restored and checked afresh instead of relying on the preview given during the search.
  const JudgedTimetable final_state = judge_timetable(*workspace, principles, acceptance.best().placements);
  // Fewer errors are not enough. Going from 3 errors to 1 ranks as better during the search, yet
  // the remaining one ends the run here without a change set, as does a start whose errors could
  // not be repaired.
  if (!final_state.check.errors.empty()) {
    return measured(OptimisationStatus::NotProven,
                    u"Az utolsó ellenőrzés hibát talált, ezért a javítást nem lehet alkalmazni."_s, explored);
  }
  // Read once, so the change set and the result report the same duration.
  const double elapsed_ms = control.elapsed_ms();
  if (final_state.placements == before) {
    // A search cut short by time or the state limit proves nothing about the targets it did not
    // reach, so it is kept apart from one that ended by itself.
    const bool exhausted = outcome.timed_out || outcome.state_exhausted || control.timed_out();
    OptimizationResult result =
        exhausted ? measured(OptimisationStatus::NotProven, u"A választott idő alatt nem készült jobb terv."_s, explored)
                  : measured(OptimisationStatus::NoBetterPlan,
                             u"A megvizsgált áthelyezések és cserék között nem találtunk jobb, szabályos tervet."_s,
                             explored);
    result.elapsed_ms = elapsed_ms;
    return result;
  }

  PlanningChangeSet change_set = build_planning_change_set(PlanningMode::Optimisation, snapshot, scope, settings, frame,
                                                           baseline, final_state, explored, elapsed_ms);
  OptimizationResult result =
      measured(OptimisationStatus::Improved,
               improvement_message_hu(change_set.before_metrics, change_set.after_metrics), explored);
  result.elapsed_ms = elapsed_ms;
  result.result_scored_warning_count = scored_warning_count(final_state.check);
  result.change_set = std::move(change_set);
  return result;
}

}  // namespace zorvek
