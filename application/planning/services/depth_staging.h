#pragma once

#include "application/planning/services/continued_stage.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"

#include <optional>
#include <utility>

namespace zorvek {

// The runs of a service's depths, shallowest first; the service's `StageEndings` judge them.
template <typename Ending>
class DepthRuns {
 public:
  virtual ~DepthRuns() = default;
  // One run at the budget, without a shallower stage before it; `deeper_follows` when a deeper
  // stage goes on after it, so that the run may hand over once it stalls.
  virtual Ending run_once(const SearchBudget& budget, bool deeper_follows) = 0;
  // The ending of each depth as the run reaches it, with the depth's whole budget; the last one
  // is the run's own.
  virtual void depth_ended(const SearchBudget& budget, const Ending& ending) = 0;
};

// A run at the budget's depth: the whole run of the next shallower preset first (itself
// staged so), within that preset's own limits, then a run of its own in the time left, and
// the better ending of the two; so a deeper run never ends worse than a shallower one,
// whatever its own search meets. Every stage but the last is told that a deeper one follows.
// A budget without a shallower stage runs once.
template <typename Ending>
Ending run_in_depth_stages(const SearchBudget& budget, const PlanningClock& clock, DepthRuns<Ending>& runs,
                           const StageEndings<Ending>& endings);

namespace depth_staging_detail {

template <typename Ending>
Ending depth_ending(const SearchBudget& budget, const PlanningClock& clock, DepthRuns<Ending>& runs,
                    const StageEndings<Ending>& endings, bool deeper_follows);

template <typename Ending>
Ending staged_ending(const SearchBudget& budget, const PlanningClock& clock, DepthRuns<Ending>& runs,
                     const StageEndings<Ending>& endings, bool deeper_follows) {
  const std::optional<SearchBudget> shallower = shallower_stage_budget(budget);
  if (!shallower) return runs.run_once(budget, deeper_follows);
  const double started = clock();
  Ending first = depth_ending(*shallower, clock, runs, endings, /*deeper_follows=*/true);
  if (endings.settled(first)) return first;
  Ending second = runs.run_once(budget_after_stage(budget, clock() - started), deeper_follows);
  if (endings.cancelled(second)) return second;
  Ending kept = endings.ends_better(second, first) ? std::move(second) : std::move(first);
  endings.set_elapsed_ms(kept, (clock() - started) * 1000.0);
  return kept;
}

template <typename Ending>
Ending depth_ending(const SearchBudget& budget, const PlanningClock& clock, DepthRuns<Ending>& runs,
                    const StageEndings<Ending>& endings, bool deeper_follows) {
  Ending ending = staged_ending(budget, clock, runs, endings, deeper_follows);
  runs.depth_ended(budget, ending);
  return ending;
}

}  // namespace depth_staging_detail

template <typename Ending>
Ending run_in_depth_stages(const SearchBudget& budget, const PlanningClock& clock,
                           DepthRuns<Ending>& runs, const StageEndings<Ending>& endings) {
  return depth_staging_detail::depth_ending(budget, clock, runs, endings, /*deeper_follows=*/false);
}

}  // namespace zorvek
