#include "application/planning/engine/ejection_search.h"

#include "application/planning/engine/compiled_occupancy.h"
#include "application/planning/engine/hard_limit_tally.h"
#include "domain/deterministic_random.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace zorvek {
namespace {

// How many iterations a start stays forbidden after a unit was pushed out of it (or took
// it), so that a chain does not undo its last step at once.
constexpr int TABU_TENURE = 12;
// What a limit broken by an evicting start costs, against the units it evicts: breaking one
// costs the walk after the chains more than moving a unit or two does.
constexpr std::uint64_t BROKEN_LIMIT_EVICTION_COST = 3;

class EjectionSearch {
 public:
  EjectionSearch(const CompiledPlanningProblem& problem, const CompactnessModel& limits, std::uint64_t seed)
      : problem_(problem),
        random_(seed),
        occupancy_(problem),
        limits_(limits),
        evictions_(problem.units.size(), 0) {
    for (const CompiledUnit& unit : problem.units) tabu_until_.emplace_back(unit.starts.size(), -1);
    // Placed units first, as the problem has them; one that clashes with what came before
    // (a starting overlap) queues like an unplaced one.
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      const int start = problem.units[u].placed_start;
      if (start >= 0 && occupancy_.free(static_cast<int>(u), start)) place(static_cast<int>(u), start);
    }
    std::vector<int> waiting;
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      if (occupancy_.start_of(static_cast<int>(u)) < 0) waiting.push_back(static_cast<int>(u));
    }
    // The units with the fewest starts go first.
    std::stable_sort(waiting.begin(), waiting.end(), [&](int a, int b) {
      return problem.units[static_cast<std::size_t>(a)].starts.size() < problem.units[static_cast<std::size_t>(b)].starts.size();
    });
    queue_.assign(waiting.begin(), waiting.end());
  }

  EjectionSearchResult run(int iteration_limit, const std::function<bool()>& should_stop) {
    EjectionSearchResult best{.starts = occupancy_.starts(), .placed = occupancy_.placed(), .iterations = 0};
    int iteration = 0;
    for (; iteration < iteration_limit && !queue_.empty(); ++iteration) {
      if (iteration % 256 == 0 && should_stop && should_stop()) break;
      const int unit = queue_.front();
      queue_.pop_front();
      if (occupancy_.start_of(unit) >= 0) continue;
      step(unit, iteration);
      if (occupancy_.placed() > best.placed) {
        best.starts = occupancy_.starts();
        best.placed = occupancy_.placed();
      }
    }
    best.iterations = iteration;
    return best;
  }

 private:
  void step(int unit, int iteration) {
    const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
    // A free start: one that breaks no limit the construction keeps first (the walk after the
    // chains seldom mends a teacher's extra day, which only moving all its lessons away
    // mends), then a day without the unit's subjects, then the earliest lesson row, ties
    // broken at random.
    int chosen = -1;
    std::uint64_t chosen_key = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t s = 0; s < starts.size(); ++s) {
      if (!occupancy_.free(unit, static_cast<int>(s))) continue;
      const auto broken = static_cast<std::uint64_t>(std::min(limits_.breaks_added(unit, static_cast<int>(s)), 255));
      const auto crowded = static_cast<std::uint64_t>(std::min(occupancy_.same_day(unit, static_cast<int>(s)), 255));
      const std::uint64_t key = (broken << 56) | (crowded << 48) |
                                (static_cast<std::uint64_t>(std::min(starts[s].cell.row, 0xFFFF)) << 32) |
                                (random_.next() & 0xFFFFFFFFULL);
      if (key < chosen_key) {
        chosen_key = key;
        chosen = static_cast<int>(s);
      }
    }
    if (chosen >= 0 && (chosen_key >> 56) == 0) {
      place(unit, chosen);
      return;
    }
    // Else the start whose clashing units and broken limits cost least, a free one included;
    // tabu starts only when no other is left.
    const int free_choice = chosen;
    chosen = -1;
    std::vector<int> evicted;
    std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
    for (const bool allow_tabu : {false, true}) {
      for (std::size_t s = 0; s < starts.size(); ++s) {
        const int start = static_cast<int>(s);
        if (occupancy_.blocked(unit, start)) continue;
        if (!allow_tabu && tabu_until_[static_cast<std::size_t>(unit)][s] > iteration) continue;
        const std::vector<int> found = occupancy_.clashes(unit, start);
        std::uint64_t cost = 0;
        for (const int other : found) cost += 1 + static_cast<std::uint64_t>(evictions_[static_cast<std::size_t>(other)]);
        cost += BROKEN_LIMIT_EVICTION_COST * static_cast<std::uint64_t>(broken_after(unit, start, found));
        const auto crowded = static_cast<std::uint64_t>(std::min(occupancy_.same_day(unit, start), 255));
        cost = (cost << 24) | (crowded << 16) | (random_.next() & 0xFFFFULL);
        if (cost < best_cost) {
          best_cost = cost;
          chosen = start;
          evicted = found;
        }
      }
      if (chosen >= 0) break;
    }
    if (chosen < 0) chosen = free_choice;
    if (chosen < 0) return;  // every start is taken by what never moves
    for (const int other : evicted) {
      const int left = occupancy_.start_of(other);
      remove(other);
      tabu_until_[static_cast<std::size_t>(other)][static_cast<std::size_t>(left)] = iteration + TABU_TENURE;
      ++evictions_[static_cast<std::size_t>(other)];
      queue_.push_back(other);
    }
    place(unit, chosen);
    tabu_until_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(chosen)] = iteration + TABU_TENURE;
  }

  void place(int unit, int start) {
    occupancy_.place(unit, start);
    limits_.place(unit, start);
  }
  void remove(int unit) {
    limits_.remove(unit, occupancy_.start_of(unit));
    occupancy_.remove(unit);
  }
  // The limits the unit would break at the start once the units in its way had left.
  int broken_after(int unit, int start, const std::vector<int>& evicted) {
    for (const int other : evicted) limits_.remove(other, occupancy_.start_of(other));
    const int broken = limits_.breaks_added(unit, start);
    for (const int other : evicted) limits_.place(other, occupancy_.start_of(other));
    return broken;
  }

  const CompiledPlanningProblem& problem_;
  DeterministicRandom random_;
  CompiledOccupancy occupancy_;
  HardLimitTally limits_;
  std::vector<int> evictions_;                // per unit
  std::vector<std::vector<int>> tabu_until_;  // per unit and start
  std::deque<int> queue_;
};

}  // namespace

EjectionSearchResult ejection_search(const CompiledPlanningProblem& problem, int iteration_limit,
                                     const std::function<bool()>& should_stop, std::uint64_t seed,
                                     const CompactnessModel& limits) {
  return EjectionSearch(problem, limits, seed).run(iteration_limit, should_stop);
}

}  // namespace zorvek
