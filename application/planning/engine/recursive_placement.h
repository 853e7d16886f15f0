#pragma once

#include "application/planning/engine/compactness_model.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvek {

// The answer of a recursive placement: a start per unit (-1: off the grid) that clashes
// nowhere and keeps every mandatory limit of the model, as far as the units placed can tell,
// and its effort.
struct RecursivePlacementResult {
  std::vector<int> starts{};
  int placed = 0;
  int steps = 0;
  bool complete() const { return placed == static_cast<int>(starts.size()); }
};

// Whether every unit has a start and, with them all there, every mandatory limit of the model
// holds.
bool keeps_every_limit(const CompiledPlanningProblem& problem, const CompactnessModel& limits,
                       const std::vector<int>& starts);

// How many recursive placements a lone search runs side by side, each with its own seed: how
// long one takes to place the last units varies widely from seed to seed, the fastest of four
// far less. Each needs a core of its own; on fewer cores than placements, each runs slower by
// more than the extra seeds win.
inline constexpr int RECURSIVE_SEARCHES = 4;

// Places the compiled problem's units one at a time without ever breaking a mandatory limit of
// the model (a teacher's days, daily lessons and gaps, a students' gaps, a weekly distribution,
// late starts), the limits that lessons still to come may mend judged as their owners'
// budgets (limit_budget.h).
//
// A unit takes a start by evicting the units in its way and, where that leaves a limit broken,
// the units (or a teacher's whole day) whose leaving mends it; a start that no such eviction
// mends is not one of its starts. The evicted units are placed the same way, depth first and
// within a bounded effort, and an attempt that does not place them all is undone. A unit that
// no attempt places takes a start that evicts fewest anyway, and what it evicts queues first
// and does not take its start straight back. When the count of placed units has stopped
// rising for long, the units around the one that failed most (those sharing a teacher, a class
// or a room with it) leave and wait again, the units that failed most first.
//
// Units begin at `starts` (-1: off the grid), as far as they clash with none before them and
// keep the limits. `searches` placements run side by side, each with its own seed; the first to
// place every unit ends them all. Returns the state with the most units placed when every unit
// is placed, a number of steps per unit is spent or should_stop says so (asked between steps,
// from one search at a time). One search is deterministic for a seed.
RecursivePlacementResult recursive_placement(const CompiledPlanningProblem& problem, const CompactnessModel& limits,
                                             const std::vector<int>& starts, const std::function<bool()>& should_stop,
                                             std::uint64_t seed, int searches = 1);

}  // namespace zorvek
