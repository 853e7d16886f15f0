#pragma once

#include "application/planning/engine/compiled_planning_problem.h"

#include <vector>

namespace zorvek {

// Who holds what in a compiled problem while a search moves its units: per resource the
// occupied clock segments and the units using them, per (subject key, day) the units placed
// there. The problem's fixed occupancy is never changed; a unit placed here clashes with
// neither it nor another placed unit, as long as the caller places only where free() says.
class CompiledOccupancy {
 public:
  explicit CompiledOccupancy(const CompiledPlanningProblem& problem);

  const CompiledPlanningProblem& problem() const { return problem_; }
  int start_of(int unit) const { return starts_[static_cast<std::size_t>(unit)]; }
  const std::vector<int>& starts() const { return starts_; }
  int placed() const { return placed_; }

  // Taken by what never moves: a fixed lesson of a resource, or for a once-a-day unit a fixed
  // lesson of its subjects on that day.
  bool blocked(int unit, int start) const;
  // Neither blocked nor taken by a placed unit (the unit itself, if placed, counts too).
  bool free(int unit, int start) const;
  // The placed units the start clashes with (for a once-a-day unit, also those of its
  // subjects on that day).
  std::vector<int> clashes(int unit, int start) const;
  // The same into the caller's buffer, which it replaces: a walk that asks at every step keeps
  // one buffer and allocates nothing.
  void clashes(int unit, int start, std::vector<int>& found) const;
  // Lessons of the unit's subjects its classes have on the start's day, fixed ones included.
  int same_day(int unit, int start) const;
  int day_of(int unit, int start) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)].day;
  }

  void place(int unit, int start);
  void remove(int unit);

 private:
  const SlotMask& mask(int unit, int start, std::size_t k) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)].masks[k];
  }
  const std::vector<int>& resources(int unit) const { return problem_.units[static_cast<std::size_t>(unit)].resources; }
  bool once_a_day(int unit) const { return problem_.units[static_cast<std::size_t>(unit)].once_a_day; }
  bool fixed_same_day(int unit, int start) const;
  std::size_t spread_slot(int key, int day) const { return static_cast<std::size_t>(key * problem_.day_count + day); }
  void count_spread(int unit, int start, bool placed);

  const CompiledPlanningProblem& problem_;
  std::vector<SlotMask> dynamic_;                // per resource: what the placed units occupy
  std::vector<std::vector<int>> owners_;         // per resource and clock segment: the placed unit, or -1
  std::vector<int> starts_;                      // per unit; -1: unplaced
  std::vector<std::vector<int>> spread_owners_;  // per spread key and day: the placed units
  int placed_ = 0;
};

}  // namespace zorvek
