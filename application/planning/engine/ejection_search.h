#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvek {

// The search's answer: a start per unit (-1: unplaced) that clashes nowhere, its units placed,
// and its effort.
struct EjectionSearchResult {
  std::vector<int> starts{};
  int placed = 0;
  int iterations = 0;
};

// Places the compiled problem's unplaced units by ejection chains: a unit takes a free start,
// one that breaks none of the limits the construction keeps (in `limits`, a compactness
// model of the problem; an empty model knows none) where it can, or else the start whose
// clashing units cost least to move (those moved often cost more, a limit the start would
// break costs more than many units, and a recently taken start is not taken again at once),
// evicts them, and they queue to be placed in turn. Once every unit is placed, a unit where a
// limit breaks leaves again, while the states get better, and a start that breaks a limit may
// evict the units whose leaving mends it as well: a teacher's other day under a days-a-week
// limit, a weekly distribution's lessons on the start's day, a lesson of a day over its daily
// limits. Placed units begin where the problem has them. The best state seen (most units
// placed less the limits broken) is returned when every unit is placed and no limit breaks,
// the mending stalls, the iteration limit is spent or should_stop says so (asked every few
// hundred iterations). Deterministic for a seed.
EjectionSearchResult ejection_search(const CompiledPlanningProblem& problem, int iteration_limit,
                                     const std::function<bool()>& should_stop, std::uint64_t seed = 1,
                                     const CompactnessModel& limits = {});

}  // namespace zorvek
