#pragma once

#include "application/planning/services/planning_depth.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"

#include <functional>
#include <optional>
#include <utility>

namespace zorvek {

// What the staging of a run reads of a service's ending: the placement and the regeneration
// services stage their runs alike and differ only in these.
template <typename Ending>
struct DepthStaging {
  // One run at the budget, without a shallower stage before it; `deeper_follows` when a deeper
  // stage goes on after it, so that the run may hand over once it stalls.
  std::function<Ending(const SearchBudget&, bool deeper_follows)> run_once;
  // An ending that a deeper stage could not change: cancelled, or decided before any search.
  std::function<bool(const Ending&)> settled;
  std::function<bool(const Ending&)> cancelled;
  // Whether the deeper stage's ending beats the shallower one's.
  std::function<bool(const Ending& candidate, const Ending& kept)> ends_better;
  // The kept ending takes the time of all stages together.
  std::function<void(Ending&, double elapsed_ms)> set_elapsed_ms;
  // Optional: the ending of each depth as the run reaches it, shallowest first, with the
  // depth's whole budget; the last one is the run's own.
  std::function<void(const SearchBudget&, const Ending&)> depth_ended{};
};

// A run at the budget's depth: the whole run of the next shallower preset first (itself
// staged so), within that preset's own limits, then a run of its own in the time left, and
// the better ending of the two; so a deeper run never ends worse than a shallower one,
// whatever its own search meets. Every stage but the last is told that a deeper one follows.
// A budget without a shallower stage runs once.
template <typename Ending>
Ending run_in_depth_stages(const SearchBudget& budget, const PlanningClock& clock, const DepthStaging<Ending>& staging);

namespace depth_staging_detail {

template <typename Ending>
Ending depth_ending(const SearchBudget& budget, const PlanningClock& clock, const DepthStaging<Ending>& staging,
                    bool deeper_follows);

template <typename Ending>
Ending staged_ending(const SearchBudget& budget, const PlanningClock& clock, const DepthStaging<Ending>& staging,
                     bool deeper_follows) {
  const std::optional<SearchBudget> shallower = shallower_stage_budget(budget);
  if (!shallower) return staging.run_once(budget, deeper_follows);
  const double started = clock();
  Ending first = depth_ending(*shallower, clock, staging, /*deeper_follows=*/true);
  if (staging.settled(first)) return first;
  Ending second = staging.run_once(budget_after_stage(budget, clock() - started), deeper_follows);
  if (staging.cancelled(second)) return second;
  Ending kept = staging.ends_better(second, first) ? std::move(second) : std::move(first);
  staging.set_elapsed_ms(kept, (clock() - started) * 1000.0);
  return kept;
}

template <typename Ending>
Ending depth_ending(const SearchBudget& budget, const PlanningClock& clock, const DepthStaging<Ending>& staging,
                    bool deeper_follows) {
  Ending ending = staged_ending(budget, clock, staging, deeper_follows);
  if (staging.depth_ended) staging.depth_ended(budget, ending);
  return ending;
}

}  // namespace depth_staging_detail

template <typename Ending>
Ending run_in_depth_stages(const SearchBudget& budget, const PlanningClock& clock,
                           const DepthStaging<Ending>& staging) {
  return depth_staging_detail::depth_ending(budget, clock, staging, /*deeper_follows=*/false);
}

}  // namespace zorvek
