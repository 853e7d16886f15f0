/*
 * Decides whether an exact model search may run beside the heuristic one, and prepares the planner
 * for it. exact_racer_for declines or fixes the worker count, configure rewires the strategy and
 * the options, and wait_for_start holds the search back by polling. The race ends the waiting,
 * while the primary's flag ends the configured run.
 */
#include "application/planning/services/exact_race.h"

#include "application/planning/engine/global_attempt.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/recursive_placement.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace zorvek {

namespace {

// How often a waiting racer looks whether the race was decided.
constexpr std::chrono::milliseconds WAIT_STEP{20};

}  // namespace

bool ExactRacer::wait_for_start(const SearchRace& race, int index, const std::function<double()>& elapsed_s,
                                const std::function<bool()>& may_start) const {
  // may_start is not asked until the delay has passed.
  while (elapsed_s() < EXACT_RACE_DELAY_S || !may_start()) {
    if (race.stops(index)) return false;
    std::this_thread::sleep_for(WAIT_STEP);
  }
  // Asked again because the race may have been decided during the last sleep or before a loop that
  // never ran.
  return !race.stops(index);
}

void ExactRacer::configure(PlannerStrategy& strategy, PlannerOptions& options, double remaining_s,
                           const std::atomic<bool>& primary_ended, std::function<bool()> search_may_start) const {
  // Held by reference, so the flag must outlive the options that carry these callbacks.
  const auto ended = [&primary_ended] { return primary_ended.load(std::memory_order_relaxed); };
  // The earlier callback moves into the new one and still counts; an empty one is passed over.
  options.should_stop = [ended, inner = std::move(options.should_stop)] { return ended() || (inner && inner()); };
  options.is_cancelled = [ended, inner = std::move(options.is_cancelled)] { return ended() || (inner && inner()); };
  strategy.global_construction = true;
  strategy.solver_workers = workers_;
  options.large_global_construction = true;
  options.first_complete_global_construction = true;
  options.before_global_search = std::move(search_may_start);
  // Never below one second: with -3 s remaining the limit is 1.0.
  options.global_construction_time_limit_s = std::max(1.0, remaining_s);
}

std::optional<ExactRacer> exact_racer_for(const PlanningDepthSettings& depth, int frontier_cards, int cores) {
  const int free_cores = cores - RECURSIVE_SEARCHES;
  if (frontier_cards < 1 || frontier_cards >= EXACT_RACE_MAX_FRONTIER || free_cores < 1) return std::nullopt;
  if (global_attempt_shape(depth.strategy, frontier_cards, /*pre_pass_deferred=*/false, depth.large_global_construction,
                           depth.global_construction_time_limit_s)) {
    return std::nullopt;
  }
  // At least one core is free here, so the racer gets one to four workers; six free cores give
  // four.
  return ExactRacer(std::min(free_cores, EXACT_RACE_MAX_WORKERS));
}

}  // namespace zorvek
