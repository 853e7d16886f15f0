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

}  // namespace

// The run's phases in their order.
IncrementalPlanOutcome IncrementalPlacementPlanner::run(const QStringList& lesson_ids) {
  ConstructionRunContext context;
  context.requested = sorted_distinct(lesson_ids);
  context.state.total = static_cast<int>(context.requested.size());
  ConstructionPhases construction(*this);
  construction.sort_out_unplannable(context);
  construction.index_schedulable(context);
  // The share is read on the caller's clock and is the same share on any machine: the previews
  // and the chains slow down alike under load, so a loaded machine's construction places fewer
  // cards and the chains keep their share of the time to place the rest.
  if (strategy_.construction_time_share) {
    if (const std::optional<double> remaining = time_left_s(*this)) {
      construction_handover_.ends_with_s = *remaining * (1.0 - QUICK_CONSTRUCTION_TIME_SHARE);
    }
  }
  // Likewise with the state budget: the construction's previews count every target they
  // evaluate, and on a real school's grade-wide blocks they would spend the whole budget on the
  // last few hundred cards; the chains and the walk after them count none, and the quality
  // phases of the complete plan need the rest. A regeneration from the cards' former places
  // keeps its budget for the construction, which tries those places first, as the phases that
  // trade places freely stay bounded by it (PastStateBudget).
  if (options_.max_explored_targets && strategy_.construction_state_share < 1.0 &&
      options_.preferred_placements.empty()) {
    construction_handover_.explored_limit = std::max(
        1, static_cast<int>(std::lround(*options_.max_explored_targets * strategy_.construction_state_share)));
  }
  context.continued = !options_.starting_assignments.empty();
  if (context.continued) {
    construction.take_starting_plan(context);
  } else {
    construction.run_construction_phases(context);
  }
  construction.defer_unreached_cards(context);
  {
    const PastStateBudget repair(*this);
    MendingRounds(*this).run_mending_rounds(context);
  }
  FinishingRun finishing = context.finishing();
  FinishingPhases(*this).run_finishing_phases(finishing);
  construction.explain_leftovers(context);
  return run_outcome(context);
}

IncrementalPlanOutcome IncrementalPlacementPlanner::run_outcome(ConstructionRunContext& context) {
  ConstructionState& state = context.state;
  return {.assignments = std::move(state.assignments),
          .deferrals = std::move(state.deferrals),
          .explored_targets = explored_targets,
          .timed_out = timed_out,
          .completed_cards = static_cast<int>(state.completed.size()),
          .target_cards = state.total,
          .state_exhausted = state_exhausted,
          .backtracks = backtracks,
          .nogood_hits = nogood_hits,
          .propagated_values = propagated_values,
          .backjumps = backjumps,
          .conflict_edges = static_cast<int>(conflict_edges.size()),
          .lns_neighborhoods = lns_neighborhoods,
          .lns_states = lns_states,
          .lns_improvements = lns_improvements};
}

}  // namespace zorvek
