#include "application/planning/engine/ejection_search.h"

#include "domain/deterministic_random.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace zorvek {
namespace {

// How many iterations a start stays forbidden after a unit was pushed out of it (or took
// it), so that a chain does not undo its last step at once.
constexpr int TABU_TENURE = 12;

class EjectionSearch {
 public:
  EjectionSearch(const CompiledPlanningProblem& problem, std::uint64_t seed)
      : problem_(problem),
        random_(seed),
        dynamic_(problem.fixed.size()),
        owners_(problem.fixed.size()),
        starts_(problem.units.size(), -1),
        evictions_(problem.units.size(), 0),
        spread_owners_(problem.fixed_spread.size()) {
    for (const CompiledUnit& unit : problem.units) tabu_until_.emplace_back(unit.starts.size(), -1);
    // Placed units first, as the problem has them; one that clashes with what came before
    // (a starting overlap) queues like an unplaced one.
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      const int start = problem.units[u].placed_start;
      if (start >= 0 && free(static_cast<int>(u), start)) {
        place(static_cast<int>(u), start);
      }
    }
    std::vector<int> waiting;
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      if (starts_[u] < 0) waiting.push_back(static_cast<int>(u));
    }
    // The units with the fewest starts go first.
    std::stable_sort(waiting.begin(), waiting.end(), [&](int a, int b) {
      return problem.units[static_cast<std::size_t>(a)].starts.size() < problem.units[static_cast<std::size_t>(b)].starts.size();
    });
    queue_.assign(waiting.begin(), waiting.end());
  }

  EjectionSearchResult run(int iteration_limit, const std::function<bool()>& should_stop) {
    EjectionSearchResult best{.starts = starts_, .placed = placed_, .iterations = 0};
    int iteration = 0;
    for (; iteration < iteration_limit && !queue_.empty(); ++iteration) {
      if (iteration % 256 == 0 && should_stop && should_stop()) break;
      const int unit = queue_.front();
      queue_.pop_front();
      if (starts_[static_cast<std::size_t>(unit)] >= 0) continue;
      step(unit, iteration);
      if (placed_ > best.placed) {
        best.starts = starts_;
        best.placed = placed_;
      }
    }
    best.iterations = iteration;
    return best;
  }

 private:
  const SlotMask& mask(int unit, int start, std::size_t k) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)].masks[k];
  }
  const std::vector<int>& resources(int unit) const { return problem_.units[static_cast<std::size_t>(unit)].resources; }

  bool once_a_day(int unit) const { return problem_.units[static_cast<std::size_t>(unit)].once_a_day; }

  bool blocked(int unit, int start) const {
    if (once_a_day(unit) && fixed_same_day(unit, start)) return true;
    const std::vector<int>& own = resources(unit);
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (problem_.fixed[static_cast<std::size_t>(own[k])].intersects(mask(unit, start, k))) return true;
    }
    return false;
  }

  bool free(int unit, int start) const {
    if (blocked(unit, start)) return false;
    if (once_a_day(unit) && same_day(unit, start) > 0) return false;
    const std::vector<int>& own = resources(unit);
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (dynamic_[static_cast<std::size_t>(own[k])].intersects(mask(unit, start, k))) return false;
    }
    return true;
  }

  // The placed units that the start clashes with (for a once-a-day unit, also those of its
  // subjects on that day).
  std::vector<int> clashes(int unit, int start) const {
    std::vector<int> found;
    if (once_a_day(unit)) {
      const int day = day_of(unit, start);
      for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
        for (const int other : spread_owners_[spread_slot(key, day)]) {
          if (other != unit && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        }
      }
    }
    const std::vector<int>& own = resources(unit);
    for (std::size_t k = 0; k < own.size(); ++k) {
      const auto resource = static_cast<std::size_t>(own[k]);
      const SlotMask& wanted = mask(unit, start, k);
      if (!dynamic_[resource].intersects(wanted)) continue;
      for (const int other : owners_[resource]) {
        if (std::find(found.begin(), found.end(), other) != found.end()) continue;
        const std::vector<int>& theirs = resources(other);
        const auto at = std::find(theirs.begin(), theirs.end(), own[k]) - theirs.begin();
        if (mask(other, starts_[static_cast<std::size_t>(other)], static_cast<std::size_t>(at)).intersects(wanted)) {
          found.push_back(other);
        }
      }
    }
    return found;
  }

  std::size_t spread_slot(int key, int day) const { return static_cast<std::size_t>(key * problem_.day_count + day); }
  int day_of(int unit, int start) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)].day;
  }

  // Lessons of the unit's subjects its classes have on the start's day, fixed ones included.
  int same_day(int unit, int start) const {
    const int day = day_of(unit, start);
    int count = 0;
    for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
      count += problem_.fixed_spread[spread_slot(key, day)] + static_cast<int>(spread_owners_[spread_slot(key, day)].size());
    }
    return count;
  }

  bool fixed_same_day(int unit, int start) const {
    const int day = day_of(unit, start);
    for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
      if (problem_.fixed_spread[spread_slot(key, day)] > 0) return true;
    }
    return false;
  }

  void count_spread(int unit, int start, bool placed) {
    const int day = day_of(unit, start);
    for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
      std::vector<int>& owners = spread_owners_[spread_slot(key, day)];
      if (placed) {
        owners.push_back(unit);
      } else {
        std::erase(owners, unit);
      }
    }
  }

  void place(int unit, int start) {
    starts_[static_cast<std::size_t>(unit)] = start;
    count_spread(unit, start, true);
    const std::vector<int>& own = resources(unit);
    for (std::size_t k = 0; k < own.size(); ++k) {
      dynamic_[static_cast<std::size_t>(own[k])] |= mask(unit, start, k);
      owners_[static_cast<std::size_t>(own[k])].push_back(unit);
    }
    ++placed_;
  }

  void remove(int unit) {
    const int start = starts_[static_cast<std::size_t>(unit)];
    count_spread(unit, start, false);
    const std::vector<int>& own = resources(unit);
    for (std::size_t k = 0; k < own.size(); ++k) {
      dynamic_[static_cast<std::size_t>(own[k])].remove(mask(unit, start, k));
      std::erase(owners_[static_cast<std::size_t>(own[k])], unit);
    }
    starts_[static_cast<std::size_t>(unit)] = -1;
    --placed_;
  }

  void step(int unit, int iteration) {
    const std::vector<CompiledStart>& starts = problem_.units[static_cast<std::size_t>(unit)].starts;
    // A free start: a day without the unit's subjects first, then the earliest lesson row,
    // ties broken at random.
    int chosen = -1;
    std::uint64_t chosen_key = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t s = 0; s < starts.size(); ++s) {
      if (!free(unit, static_cast<int>(s))) continue;
      const auto crowded = static_cast<std::uint64_t>(std::min(same_day(unit, static_cast<int>(s)), 255));
      const std::uint64_t key = (crowded << 56) | (static_cast<std::uint64_t>(starts[s].cell.row) << 32) |
                                (random_.next() & 0xFFFFFFFFULL);
      if (key < chosen_key) {
        chosen_key = key;
        chosen = static_cast<int>(s);
      }
    }
    if (chosen >= 0) {
      place(unit, chosen);
      return;
    }
    // Else the start whose clashing units cost least to move; tabu starts only when no
    // other is left.
    std::vector<int> evicted;
    std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
    for (const bool allow_tabu : {false, true}) {
      for (std::size_t s = 0; s < starts.size(); ++s) {
        const int start = static_cast<int>(s);
        if (blocked(unit, start)) continue;
        if (!allow_tabu && tabu_until_[static_cast<std::size_t>(unit)][s] > iteration) continue;
        const std::vector<int> found = clashes(unit, start);
        std::uint64_t cost = 0;
        for (const int other : found) cost += 1 + static_cast<std::uint64_t>(evictions_[static_cast<std::size_t>(other)]);
        const auto crowded = static_cast<std::uint64_t>(std::min(same_day(unit, start), 255));
        cost = (cost << 24) | (crowded << 16) | (random_.next() & 0xFFFFULL);
        if (cost < best_cost) {
          best_cost = cost;
          chosen = start;
          evicted = found;
        }
      }
      if (chosen >= 0) break;
    }
    if (chosen < 0) return;  // every start is taken by what never moves
    for (const int other : evicted) {
      const int left = starts_[static_cast<std::size_t>(other)];
      remove(other);
      tabu_until_[static_cast<std::size_t>(other)][static_cast<std::size_t>(left)] = iteration + TABU_TENURE;
      ++evictions_[static_cast<std::size_t>(other)];
      queue_.push_back(other);
    }
    place(unit, chosen);
    tabu_until_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(chosen)] = iteration + TABU_TENURE;
  }

  const CompiledPlanningProblem& problem_;
  DeterministicRandom random_;
  std::vector<SlotMask> dynamic_;          // per resource: what the placed units occupy
  std::vector<std::vector<int>> owners_;   // per resource: the placed units using it
  std::vector<int> starts_;                // per unit; -1: unplaced
  std::vector<int> evictions_;             // per unit
  std::vector<std::vector<int>> tabu_until_;  // per unit and start
  std::deque<int> queue_;
  std::vector<std::vector<int>> spread_owners_;  // per spread key and day: the placed units
  int placed_ = 0;
};

}  // namespace

EjectionSearchResult ejection_search(const CompiledPlanningProblem& problem, int iteration_limit,
                                     const std::function<bool()>& should_stop, std::uint64_t seed) {
  return EjectionSearch(problem, seed).run(iteration_limit, should_stop);
}

}  // namespace zorvek
