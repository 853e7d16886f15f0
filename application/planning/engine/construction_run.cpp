#include "application/planning/engine/construction_run.h"

#include "application/planning/engine/construction_phases.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/mending_rounds.h"
#include "domain/sorted_texts.h"

#include <algorithm>
#include <cmath>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The share of a quick run's time that its construction phases may take. Their card-by-card
// previews are the slowest way to place a large school, and on a loaded machine they would
// take the whole budget; what they leave, the ejection chains over the compiled problem place
// far faster, and the walk after the chains needs the rest of the time to mend the students'
// days and the teachers' day limits before the check takes lessons back for them, and to take
// apart a day that it cannot mend (a grade-wide block alone on its teachers' day).
constexpr double QUICK_CONSTRUCTION_TIME_SHARE = 0.4;

// What the run hands back: its records and the planner's counters.
IncrementalPlanOutcome run_outcome(IncrementalPlacementPlanner& planner, ConstructionRunContext& context) {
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
          .lns_improvements = planner.lns_improvements};
}

}  // namespace

// The run's phases in their order.
IncrementalPlanOutcome run_construction(IncrementalPlacementPlanner& planner, const QStringList& lesson_ids) {
  ConstructionRunContext context;
  context.requested = sorted_distinct(lesson_ids);
  context.state.total = static_cast<int>(context.requested.size());
  ConstructionPhases construction(planner);
  construction.sort_out_unplannable(context);
  construction.index_schedulable(context);
  // The share is read on the caller's clock and is the same share on any machine: the previews
  // and the chains slow down alike under load, so a loaded machine's construction places fewer
  // cards and the chains keep their share of the time to place the rest.
  if (planner.strategy().construction_time_share) {
    if (const std::optional<double> remaining = time_left_s(planner)) {
      planner.construction_handover().ends_with_s = *remaining * (1.0 - QUICK_CONSTRUCTION_TIME_SHARE);
    }
  }
  // Likewise with the state budget: the construction's previews count every target they
  // evaluate, and on a real school's grade-wide blocks they would spend the whole budget on the
  // last few hundred cards; the chains and the walk after them count none, and the quality
  // phases of the complete plan need the rest. A regeneration from the cards' former places
  // keeps its budget for the construction, which tries those places first, as the phases that
  // trade places freely stay bounded by it (PastStateBudget).
  if (planner.options().max_explored_targets && planner.strategy().construction_state_share < 1.0 &&
      planner.options().preferred_placements.empty()) {
    planner.construction_handover().explored_limit = std::max(
        1, static_cast<int>(std::lround(*planner.options().max_explored_targets * planner.strategy().construction_state_share)));
  }
  context.continued = !planner.options().starting_assignments.empty();
  if (context.continued) {
    construction.take_starting_plan(context);
  } else {
    construction.run_construction_phases(context);
  }
  construction.defer_unreached_cards(context);
  // A cancelled run, or a search that another one beat, ends after the phase it was in: nobody
  // keeps its plan, and the check of its plan and the reasons for the cards it left take the
  // longest where it left the most, at the low priority of a race's extra search.
  if (planner.cancelled()) return run_outcome(planner, context);
  {
    const PastStateBudget repair(planner);
    MendingRounds(planner).run_mending_rounds(context);
  }
  if (planner.cancelled()) return run_outcome(planner, context);
  FinishingRun finishing = context.finishing();
  FinishingPhases(planner).run_finishing_phases(finishing);
  if (planner.cancelled()) return run_outcome(planner, context);
  construction.explain_leftovers(context);
  return run_outcome(planner, context);
}

}  // namespace zorvek
