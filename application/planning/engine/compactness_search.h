#pragma once

#include "application/planning/engine/compactness_model.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zorvek {

struct CompactnessSearchResult {
  std::vector<int> starts{};  // per unit, where the best state has it
  CompactnessMeasures before{};
  CompactnessMeasures after{};
  int iterations = 0;
  bool improved() const { return ranks_before(after, before); }
};

struct CompactnessSearchLimits {
  int iteration_limit = 0;
  // The cooling follows the iterations, or the clock when this many seconds run out first
  // (0: the iterations alone).
  double time_limit_s = 0.0;
  std::function<bool()> should_stop{};  // asked every few hundred iterations
  std::vector<char> frozen{};           // per unit: never moved (empty: none)
  std::uint64_t seed = 1;
  // The walk weighs the mandatory tiers alone, and the class gaps lightly, so that no quality
  // measure holds a move back that mends a mandatory one (the best state is still chosen on
  // every measure in order).
  bool mandatory_only = false;
  // A walk that weighs the mandatory tiers alone weighs the class days' late starts with them
  // as heavily as a students' day over its gap limit: where a mandatory limit counts late
  // beginnings, the check takes a late day back whole, which the compiled tiers do not see.
  bool weigh_late_starts = false;
  // The units off the grid move too: one takes any start that nothing fixed holds, and the
  // units in its way leave the grid and wait their turn, so that placing every unit and
  // keeping the mandatory tiers are traded in one walk.
  bool place_unplaced = false;
  // Where each unit begins (-1: off the grid); empty: where the problem has it.
  std::vector<int> starts{};
  // After every step, its undo and every layer of a mending, the search's lists of what is off
  // the grid and what adds to each bucket are compared with the grid, and a difference throws
  // std::logic_error. Costs a scan of every unit per step: for tests.
  bool check_each_step = false;
};

// Moves the placed units of the problem to make the week more compact, never onto a clash
// and, unless the limits let it place the units off the grid, never taking one off the grid:
// a unit moves to a free start, trades places with the one unit in its way, or exchanges two
// cells with the chain of units that their resources link across them. A walk that
// weighs every measure takes a move that leaves each measure before the teachers' gaps as it
// was or makes the first one it changes better, and anneals the teachers' gaps alone; a walk
// that weighs the mandatory tiers alone accepts its moves by simulated annealing on those
// measures weighted in their order. The best state seen, compared measure by measure in
// order, is returned; a walk that weighs the mandatory
// tiers alone then gives each teacher's day it left short of a daily minimum the best move
// that fills or empties it, clearing up to two units out of the way (a unit that ties up
// more than a lone lesson's teacher, room, class and group: one per resource), when that
// leaves no other mandatory measure worse once the students' days it opened a gap in have
// been closed up by moves of lessons into their gaps (where no move closes one by itself, a
// move that trades it for a gap in another day, followed by one that closes that). A placed
// unit that clashes with another at the outset stays, and so does that other one.
// Deterministic for a seed unless should_stop ends it.
CompactnessSearchResult compactness_search(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                                           const CompactnessSearchLimits& limits);

}  // namespace zorvek
