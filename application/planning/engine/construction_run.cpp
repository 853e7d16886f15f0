#include "application/planning/engine/construction_run.h"

#include "application/planning/engine/construction_phases.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/mending_rounds.h"
#include "domain/sorted_texts.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zorvek {

namespace {

using Clock = std::chrono::steady_clock;

// A run's context with the timeline of its steps.
struct PipelineRun : ConstructionRunContext {
  std::vector<PhaseRun> timeline{};
};

// What the run hands back: its records and the planner's counters.
IncrementalPlanOutcome run_outcome(IncrementalPlacementPlanner& planner, PipelineRun& context) {
  ConstructionState& state = context.state;
  return {.assignments = std::move(state.assignments),
          .deferrals = std::move(state.deferrals),
          .explored_targets = planner.explored_targets,
          .timed_out = planner.timed_out,
          .completed_cards = static_cast<int>(state.completed.size()),
          .target_cards = state.total,
          .state_exhausted = planner.state_exhausted,
          .backtracks = planner.backtracks,
          .nogood_hits = planner.nogood_hits,
          .propagated_values = planner.propagated_values,
          .backjumps = planner.backjumps,
          .conflict_edges = static_cast<int>(planner.conflict_edges.size()),
          .lns_neighborhoods = planner.lns_neighborhoods,
          .lns_states = planner.lns_states,
          .lns_improvements = planner.lns_improvements,
          .timeline = std::move(context.timeline)};
}

// The construction: the starting plan of a continued run, or the construction phases with
// their share of the time and of the state budget; what they had no time or state budget for
// waits for the repair like what they could not place.
void construct(IncrementalPlacementPlanner& planner, ConstructionPhases& construction, PipelineRun& context,
               const ConstructionSettings& settings) {
  // The state budget is shared like the time: the construction's previews count every target
  // they evaluate, and on a real school's grade-wide blocks they would spend the whole budget
  // on the last few hundred cards; the chains and the walk after them count none, and the
  // quality phases of the complete plan need the rest. A regeneration from the cards' former
  // places keeps its budget for the construction, which tries those places first, as the
  // phases that trade places freely stay bounded by it (PastStateBudget).
  if (planner.options().max_explored_targets && settings.state_share < 1.0 &&
      planner.options().preferred_placements.empty()) {
    planner.construction_handover().explored_limit = std::max(
        1, static_cast<int>(std::lround(*planner.options().max_explored_targets * settings.state_share)));
  }
  context.continued = !planner.options().starting_assignments.empty();
  if (context.continued) {
    construction.take_starting_plan(context);
  } else {
    construction.run_construction_phases(context);
  }
  construction.defer_unreached_cards(context);
}

void run_step(IncrementalPlacementPlanner& planner, const DepthPipeline& pipeline, PipelinePhase phase,
              ConstructionPhases& construction, FinishingPhases& finishing, PipelineRun& context) {
  FinishingRun run = context.finishing();
  switch (phase) {
    case PipelinePhase::Construction:
      construct(planner, construction, context, pipeline.construction);
      return;
    case PipelinePhase::Mending: {
      const PastStateBudget repair(planner);
      MendingRounds(planner, pipeline.mending, pipeline.ejection).run_mending_rounds(context);
      return;
    }
    case PipelinePhase::PlacingLeftCards:
      finishing.place_what_is_left(run, pipeline.placing, pipeline.ejection);
      return;
    case PipelinePhase::PartialRescue:
      finishing.rescue_partial_plan(run, pipeline.quality);
      return;
    case PipelinePhase::Compaction:
    case PipelinePhase::FinalCompaction:
      finishing.compact(run, pipeline.compaction);
      return;
    case PipelinePhase::GlobalDailyBalance:
      finishing.balance_days(run, pipeline.daily_balance);
      return;
    case PipelinePhase::AfterSourceCompaction:
      finishing.compact_after_source(run);
      return;
    case PipelinePhase::ProfileQuality:
      finishing.improve_profiles(run, pipeline.quality);
      return;
  }
}

// The step's record, with the gaps of the plan it left where the run judges them.
PhaseRun phase_record(IncrementalPlacementPlanner& planner, const PipelineRun& context, PipelinePhase phase,
                      Clock::time_point run_began, Clock::time_point step_began) {
  const auto seconds = [](Clock::duration duration) { return std::chrono::duration<double>(duration).count(); };
  PhaseRun record{.phase = pipeline_phase_name(phase),
                  .started_s = seconds(step_began - run_began),
                  .seconds = seconds(Clock::now() - step_began),
                  .placed = context.placed_count(),
                  .total = context.state.total};
  if (planner.options().judge_phase_gaps) {
    const PlacementPreview plan = planner.evaluate_whole_plan();
    const TimetablePlanQuality quality =
        planner.principles().plan_quality(planner.session().project().placements, plan.warnings);
    record.teacher_gaps = quality.teacher_gap_period_count;
    record.class_gaps = quality.class_gap_period_count;
  }
  return record;
}

}  // namespace

IncrementalPlanOutcome run_pipeline(IncrementalPlacementPlanner& planner, const DepthPipeline& pipeline,
                                    const QStringList& lesson_ids) {
  const Clock::time_point began = Clock::now();
  PipelineRun context;
  context.requested = sorted_distinct(lesson_ids);
  context.state.total = static_cast<int>(context.requested.size());
  ConstructionPhases construction(planner);
  construction.sort_out_unplannable(context);
  construction.index_schedulable(context);
  FinishingPhases finishing(planner);
  for (const PipelineStep& step : pipeline.steps) {
    if (step.time_share <= 0.0) continue;
    // A cancelled run, or a search that another one beat, ends after the phase it was in:
    // nobody keeps its plan, and the check of its plan and the reasons for the cards it left
    // take the longest where it left the most, at the low priority of a race's extra search.
    if (planner.cancelled()) return run_outcome(planner, context);
    // A share is read on the caller's clock and is the same share on any machine: the phases
    // slow down alike under load, so a loaded machine's phase does less and the phases after
    // it keep their share of the time.
    if (step.time_share < 1.0) {
      if (const std::optional<double> remaining = time_left_s(planner)) {
        planner.construction_handover().ends_with_s = *remaining * (1.0 - step.time_share);
      }
    }
    const Clock::time_point step_began = Clock::now();
    run_step(planner, pipeline, step.phase, construction, finishing, context);
    planner.construction_handover().ends_with_s.reset();
    context.timeline.push_back(phase_record(planner, context, step.phase, began, step_began));
  }
  if (planner.cancelled()) return run_outcome(planner, context);
  FinishingRun run = context.finishing();
  finishing.keep_rooms_safe(run);
  if (planner.cancelled()) return run_outcome(planner, context);
  construction.explain_leftovers(context);
  return run_outcome(planner, context);
}

IncrementalPlanOutcome run_construction(IncrementalPlacementPlanner& planner, const QStringList& lesson_ids) {
  return run_pipeline(planner, depth_pipeline(planner.strategy().depth), lesson_ids);
}

}  // namespace zorvek
