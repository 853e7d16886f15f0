#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <utility>

namespace zorvek {

// What became of one listed move: passed over before any trial, tried and dropped, or kept.
enum class TargetedTrial { Skipped, Dropped, Kept };

// The rounds of a targeted improvement pass: each round lists the moves of the plan as it now
// stands and tries them in order until one is kept, since a kept move changes what the rest
// of the list would do. The pass ends at the try or the accept limit (limits is (tried,
// accepted)), after a round that keeps nothing, or on a stop request. A template over the two
// steps so that the move loop calls them directly.
template <typename ListMoves, typename TryMove>
void run_targeted_rounds(IncrementalPlacementPlanner& planner, std::pair<int, int> limits, ListMoves list_moves,
                         TryMove try_move) {
  const auto [try_limit, accept_limit] = limits;
  int tried = 0;
  int accepted_count = 0;
  while (tried < try_limit && accepted_count < accept_limit && !planner.stop_requested()) {
    bool accepted = false;
    for (const auto& move : list_moves()) {
      if (tried >= try_limit || planner.stop_requested()) return;
      const TargetedTrial trial = try_move(move);
      if (trial == TargetedTrial::Skipped) continue;
      ++tried;
      if (trial == TargetedTrial::Dropped) continue;
      ++accepted_count;
      accepted = true;
      break;
    }
    if (!accepted) break;
  }
}

}  // namespace zorvek
