/*
 * Tries to place a whole frontier with one solver call before the construction goes card by card.
 * The frontier's size and the caller's options first decide whether a solve is made and in which
 * shape, then the solver works on the planner's session and its candidates become assignments and
 * completed cards in the run's state. Session and state must agree: both take the result, or a
 * cancelled run puts the session back and leaves the state alone. A separate entry point passes a
 * ready-made request to the same solver without touching any run state.
 */
#include "application/planning/engine/global_attempt.h"

#include "application/planning/cpsat/solver_error.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/units/global_candidate_domains.h"

#include <QScopeGuard>

#include <algorithm>
#include <functional>

namespace zorvek {

namespace {

// The clock limit of an attempt bounded by the solver's work: only a safety net.
constexpr double WORK_BOUNDED_CLOCK_LIMIT_S = 600.0;

}  // namespace

// An absent gap allowance stays an empty optional, which is distinct from an allowance with an
// empty map, whereas absent preferred placements do become an empty map. The designated
// initializers must follow the declaration order of the options struct, so a new field has to go
// in at its matching place.
GlobalPlacementResult solve_global_placement_request(PlanningWorkspace& session, const GlobalPlacementRequest& request) {
  std::optional<StudentGapAllowance> allowed;
  if (request.allowed_student_gap_positions) {
    allowed = StudentGapAllowance{.by_profile_class_day = *request.allowed_student_gap_positions};
  }
  return solve_global_placement(session, request.lesson_ids, request.is_cancelled,
                                {.progress = request.progress,
                                 .candidate_limit = request.candidate_limit,
                                 .preferred_placements = request.preferred_placements.value_or(std::map<QString, Placement>{}),
                                 .construction_time_limit_s = request.construction_time_limit_s,
                                 .allow_partial = request.allow_partial,
                                 .required_lesson_ids = request.required_lesson_ids,
                                 .search_workers = request.search_workers,
                                 .prepared_domains = request.prepared_domains,
                                 .require_first_period_start = request.require_first_period_start,
                                 .allowed_student_gap_positions = std::move(allowed),
                                 .maximum_student_daily_load_spread = request.maximum_student_daily_load_spread,
                                 .include_non_core_student_compactness = request.include_non_core_student_compactness,
                                 .first_complete_only = request.first_complete_only,
                                 .stop_at_best_coverage = request.stop_at_best_coverage,
                                 .hinted_exact_search = request.hinted_exact_search});
}

std::optional<GlobalAttemptShape> global_attempt_shape(const PlannerStrategy& strategy, qsizetype frontier_size,
                                                       bool pre_pass_deferred, bool large_global_construction,
                                                       double large_time_limit_s, bool first_complete_at_any_size) {
  // The comparison is strict: a frontier of exactly the limit still counts as small and needs no
  // large_global_construction.
  const bool large = frontier_size > LARGE_GLOBAL_FRONTIER_LIMIT;
  if (frontier_size == 0 || pre_pass_deferred || !strategy.global_construction ||
      (large && !large_global_construction)) {
    return std::nullopt;
  }
  // A small frontier that asks for the first complete solution also takes the caller's large time
  // limit here, not the usual wall limit. The floor of one second means that a limit of 0.2 is
  // raised to 1.0, while 45 stays 45.
  if (large || first_complete_at_any_size) {
    return GlobalAttemptShape{.time_limit_s = std::max(1.0, large_time_limit_s), .first_complete_only = true};
  }
  return GlobalAttemptShape{.time_limit_s = GLOBAL_CONSTRUCTION_WALL_LIMIT_SECONDS, .allow_partial = true};
}

void global_construction_attempt(IncrementalPlacementPlanner& planner, FinishingRun& run) {
  const PlannerOptions& options = planner.options();
  // The turn to search (before_global_search) is asked once, whatever the attempt does: one
  // that builds no model (too few cards, a card without candidates, no solver) still waits for
  // it, so that the construction after the attempt never starts before that turn either.
  bool turn_asked = false;
  // The flag is set before the callback runs, so a callback that throws is not asked a second time
  // by the scope guard during unwinding. The callback is called unchecked, so both users test that
  // it is set first.
  const auto ask_turn = [&options, &turn_asked] {
    turn_asked = true;
    return options.before_global_search();
  };
  // Runs on every return below, including the one after a solver error. The answer is dropped here
  // because no search is left for it to stop. It must stay declared after the flag and the lambda
  // it captures, so that it is destroyed before them.
  const auto wait_for_turn = qScopeGuard([&] {
    if (options.before_global_search && !turn_asked) ask_turn();
  });
  const QStringList& global_ids = run.schedulable_ids;
  std::optional<GlobalAttemptShape> shape =
      global_attempt_shape(planner.strategy(), global_ids.size(), run.pre_pass_deferred,
                           options.large_global_construction, options.global_construction_time_limit_s,
                           options.first_complete_global_construction);
  if (!shape || planner.stop_signalled()) return;
  // A work limit applies only to the shape that may come back partial; a first-complete attempt
  // keeps its clock limit. When it applies, a clock limit of 30 seconds would rise to 600, while
  // one of 900 would stay.
  const bool work_bounded = !shape->first_complete_only && options.global_attempt_work_limit.has_value();
  if (work_bounded) shape->time_limit_s = std::max(shape->time_limit_s, WORK_BOUNDED_CLOCK_LIMIT_S);
  ConstructionState& state = run.state;
  PlanningWorkspace& session = planner.session();
  const auto cancelled = [&options] { return options.is_cancelled && options.is_cancelled(); };
  const auto report = [&options](int done, int total, const QString& stage) {
    if (options.progress) options.progress(done, total, stage);
  };
  // A copy, not a reference, taken before the solve, since the solver may change the session's
  // placements and a cancelled run needs the earlier ones back.
  const OrderedMap<QString, Placement> entry = session.placements();
  GlobalPlacementResult result;
  try {
    // A work-bounded solve uses a single worker, since the outcome of parallel workers also
    // depends on how their threads interleave, which a work limit does not control.
    result = solve_global_placement(
        session, global_ids, options.is_cancelled,
        {.progress = options.progress,
         .candidate_limit = global_candidate_limit(planner.construction_strategy()),
         .preferred_placements = options.preferred_placements,
         .construction_time_limit_s = shape->time_limit_s,
         .allow_partial = shape->allow_partial,
         .search_workers = work_bounded ? 1 : planner.strategy().solver_workers,
         .prepared_domains = options.prepared_global_domains,
         .first_complete_only = shape->first_complete_only,
         // Before the first complete plan the stop test is the run's hard limit (or the
         // cancellation): a search must not outlast it.
         .hard_stop = options.should_stop,
         .before_search = options.before_global_search ? std::function<bool()>(ask_turn) : std::function<bool()>{},
         .deterministic_time_limit = work_bounded ? options.global_attempt_work_limit : std::nullopt});
  } catch (const SolverError&) {
    // Without a usable solver the construction phases still place every card.
    return;
  }
  // Only cancellation discards a found plan. When should_stop ended the search, the candidates are
  // still kept below.
  if (!result.candidates.empty() && cancelled()) {
    // The run ends here; what it reports must be what the session holds.
    session.restore_placements(entry);
    return;
  }
  if (!result.candidates.empty()) {
    for (const GlobalCandidate& candidate : result.candidates) {
      // A candidate can cover several linked cards: one with three members yields three
      // assignments with their own targets and teaching periods but the same status, message and
      // connection.
      for (const GlobalMemberAssignment& member : candidate.members) {
        state.assignments.push_back({.lesson_id = member.lesson_id,
                                     .profile_id = member.profile_id,
                                     .target = member.target,
                                     .status = candidate.status,
                                     .message = candidate.message_hu,
                                     .connection_label = candidate.connection_label,
                                     .connection_id = candidate.connection_id,
                                     .teaching_period_id = member.teaching_period_id});
        state.completed.insert(member.lesson_id);
      }
    }
    // The count shown is capped at the total: 42 completed cards of 40 would be reported as 40.
    report(std::min(state.total, static_cast<int>(state.completed.size())), state.total,
           result.complete ? stage_texts::GLOBAL_COMPLETE_STAGE : stage_texts::GLOBAL_PARTIAL_STAGE);
    return;
  }
  // Reached without candidates, so the run's state is unchanged. The switch to card-by-card work
  // is announced only if the solver was really used and the run goes on.
  if (result.used && !cancelled()) {
    report(static_cast<int>(state.completed.size()), state.total, stage_texts::CARD_BY_CARD_STAGE);
  }
}

}  // namespace zorvek
