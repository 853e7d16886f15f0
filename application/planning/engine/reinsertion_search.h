#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <vector>

namespace zorvek {

// Units off the grid put back where they break no mandatory limit that the timetable without
// them keeps: each at a free start, or at a start held by one other unit that moves on to a
// free start of its own. The mandatory measures are the model's (a limit that the
// construction keeps weighs more than a teacher's daily minimum or a students' gap limit);
// a unit goes back only where they add up to no more than before, and of those places it
// takes the one that mends the most, then the one with the fewest class and teacher gaps,
// then a move before a trade, then the earliest start. The units go back one by one in the
// order given, each into the timetable the ones before it left; one with no such place is
// tried again after the others, whose trades may have opened one, and else stays off. Never
// a clash, and never a frozen unit moved. `starts` has a start per unit (-1: off
// the grid); the answer is it with the units put back. Deterministic.
std::vector<int> reinsert_units(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                                const std::vector<int>& starts, const std::vector<int>& units,
                                const std::vector<char>& frozen = {});

}  // namespace zorvek
