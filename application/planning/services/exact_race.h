#pragma once

#include "application/planning/services/parallel_searches.h"
#include "application/planning/services/planning_depth.h"

#include <atomic>
#include <functional>
#include <optional>

namespace zorvek {

struct PlannerOptions;

// A school whose frontier one heuristic search plans alone (under PARALLEL_SEARCH_MIN_FRONTIER
// cards) has an exact model of a size that the solver holds in a few hundred megabytes and
// often completes in seconds where the card-by-card construction cannot: on tight teachers'
// days (a daily minimum, few gaps a week, few days) the construction builds days that the
// mandatory rules then take apart, while the model keeps every such rule from the start.
// So the model races the heuristic search for the first complete plan, on the cores the
// search leaves free: the lone search's recursive placements take up to RECURSIVE_SEARCHES
// cores, and a solver worker on one of them slows the placements more than the model wins (a
// school of that size that the placements finish needs them on every core they can have).
inline constexpr int EXACT_RACE_MAX_FRONTIER = PARALLEL_SEARCH_MIN_FRONTIER;
// The heuristic search has the first second alone: a school it completes by then is planned
// as before, the same from run to run, and the model is never searched. The racer builds its
// model meanwhile, on its own core, so that the search can start at once when its turn comes.
inline constexpr double EXACT_RACE_DELAY_S = 1.0;
inline constexpr int EXACT_RACE_MAX_WORKERS = 4;

class ExactRacer {
 public:
  explicit ExactRacer(int workers) : workers_(workers) {}

  int workers() const { return workers_; }
  // Waits until the race has run EXACT_RACE_DELAY_S by `elapsed_s` and `may_start` holds (the
  // run's own proof of a contradiction has ended, which needs the solver's workers as well);
  // false when the race was decided (or cancelled) first, and the model's search is not needed.
  bool wait_for_start(const SearchRace& race, int index, const std::function<double()>& elapsed_s,
                      const std::function<bool()>& may_start) const;
  // The racer's search: the exact model first, to the first complete plan and for the time
  // that the search has left, with the racer's solver workers; what follows it (the checks,
  // the repairs, the quality phases) is the depth's own. Once its model is built the solve asks
  // `search_may_start` (which waits for the racer's turn, wait_for_start) and ends without an
  // answer on false; an empty one: the racer took its turn before it started (a stage that goes
  // on from a shallower stage's plan builds no model). It stops once `primary_ended`.
  void configure(PlannerStrategy& strategy, PlannerOptions& options, double remaining_s,
                 const std::atomic<bool>& primary_ended, std::function<bool()> search_may_start) const;

 private:
  int workers_ = 1;
};

// The racer for a run of the depth over a frontier of that many cards on that many usable
// cores, or none: a larger frontier, no core beyond the recursive placements', or a depth whose
// own construction starts from the exact model for this frontier.
std::optional<ExactRacer> exact_racer_for(const PlanningDepthSettings& depth, int frontier_cards, int cores);

}  // namespace zorvek
