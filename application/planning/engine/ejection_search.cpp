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
// What a limit broken by an evicting start costs, against the units it evicts: a broken limit
// is a lesson the check takes back unless the walk after the chains mends it, which it seldom
// does where a day's lessons must move (a teacher's extra day); the chains move many units
// rather than break one.
constexpr std::uint64_t BROKEN_LIMIT_EVICTION_COST = 100;
// How many sets of units may leave to mend the limits one start breaks, and how many units a
// day of a week's limit may hold to leave as one: a teacher's full day of six lessons may go,
// a long day of a school with fifteen lesson orders stays.
constexpr int MOST_MENDING_ROUNDS = 3;
constexpr std::size_t MOST_UNITS_OF_A_DAY = 6;
// Iterations per unit that the chains go on mending broken limits, once every unit is placed,
// without a better state: the walk after them mends what is left faster once few are broken.
constexpr int MENDING_STALL_PER_UNIT = 10;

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
    // A state counts its units placed less the limits it breaks: a unit at a start that breaks
    // one is a lesson the check takes back.
    int best_score = occupancy_.placed() - limits_.broken();
    int improved_at = 0;
    const int stall_limit = MENDING_STALL_PER_UNIT * static_cast<int>(problem_.units.size());
    int iteration = 0;
    for (; iteration < iteration_limit; ++iteration) {
      if (iteration % 256 == 0 && should_stop && should_stop()) break;
      if (queue_.empty()) every_unit_placed_once_ = true;
      if (queue_.empty() && (iteration - improved_at > stall_limit || !requeue_a_breaking_unit(iteration))) break;
      const int unit = queue_.front();
      queue_.pop_front();
      if (occupancy_.start_of(unit) >= 0) continue;
      step(unit, iteration);
      const int score = occupancy_.placed() - limits_.broken();
      if (score > best_score || (score == best_score && occupancy_.placed() > best.placed)) {
        best_score = score;
        improved_at = iteration;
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
        std::vector<int> found = occupancy_.clashes(unit, start);
        std::uint64_t cost = eviction_cost(found);
        const int broken = broken_after(unit, start, found);
        // Once every unit has been placed, a start that breaks a limit may rather take along
        // the units whose leaving mends it; that costs at least one unit more, so only a start
        // that could still win is asked. Before, while many units wait, the whole days such
        // evictions move scatter the students' days that the walk after the chains must close.
        if (broken > 0 && every_unit_placed_once_ && (cost + 1) << 24 < best_cost) {
          const Mending mending = mending_evictions(unit, start, found);
          const std::uint64_t mended_cost = cost + eviction_cost(mending.units) +
                                            BROKEN_LIMIT_EVICTION_COST * static_cast<std::uint64_t>(mending.broken_left);
          if (!mending.units.empty() && mended_cost < cost + BROKEN_LIMIT_EVICTION_COST * static_cast<std::uint64_t>(broken)) {
            found.insert(found.end(), mending.units.begin(), mending.units.end());
            cost = mended_cost;
          } else {
            cost += BROKEN_LIMIT_EVICTION_COST * static_cast<std::uint64_t>(broken);
          }
        } else {
          cost += BROKEN_LIMIT_EVICTION_COST * static_cast<std::uint64_t>(broken);
        }
        const auto crowded = static_cast<std::uint64_t>(std::min(occupancy_.same_day(unit, start), 255));
        cost = (cost << 24) | (crowded << 16) | (random_.next() & 0xFFFFULL);
        if (cost < best_cost) {
          best_cost = cost;
          chosen = start;
          evicted = std::move(found);
        }
      }
      if (chosen >= 0) break;
    }
    if (chosen < 0) chosen = free_choice;
    if (chosen < 0) return;  // every start is taken by what never moves
    for (const int other : evicted) evict(other, iteration);
    place(unit, chosen);
    tabu_until_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(chosen)] = iteration + TABU_TENURE;
  }

  // Once every unit is placed, one that stands where a limit breaks leaves again, so that the
  // chains go on until no limit breaks. False when none breaks.
  bool requeue_a_breaking_unit(int iteration) {
    limits_.broken_buckets(buckets_);
    // A bucket broken by fixed lessons alone has nothing to move.
    std::erase_if(buckets_, [&](int bucket) { return limits_.holders(bucket).empty(); });
    if (buckets_.empty()) return false;
    const int bucket = buckets_[static_cast<std::size_t>(random_.next() % buckets_.size())];
    const std::vector<HardLimitTally::Holder>& holders = limits_.holders(bucket);
    evict(holders[static_cast<std::size_t>(random_.next() % holders.size())].unit, iteration);
    return true;
  }

  // The unit leaves the grid and queues to be placed again, not at once where it stood.
  void evict(int unit, int iteration) {
    const int left = occupancy_.start_of(unit);
    remove(unit);
    tabu_until_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(left)] = iteration + TABU_TENURE;
    ++evictions_[static_cast<std::size_t>(unit)];
    queue_.push_back(unit);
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

  std::uint64_t eviction_cost(const std::vector<int>& evicted) const {
    std::uint64_t cost = 0;
    for (const int other : evicted) cost += 1 + static_cast<std::uint64_t>(evictions_[static_cast<std::size_t>(other)]);
    return cost;
  }

  // The placed units whose leaving mends the limits that the unit at the start breaks, once
  // the units in its way have left: a limit that counts a week's days (a teacher's days a
  // week, a weekly distribution) loses a whole day of the bucket's units, any other (lessons
  // a day, in a row, empty lessons) one unit of it. Chosen greedily, the set that leaves the
  // fewest breaks at the lowest cost first, while each mends more. The tally is left as it was.
  struct Mending {
    std::vector<int> units;
    int broken_left = 0;  // the breaks the unit at the start still adds once they have left
  };
  Mending mending_evictions(int unit, int start, const std::vector<int>& in_way) {
    for (const int other : in_way) limits_.remove(other, occupancy_.start_of(other));
    const int before = limits_.broken();
    limits_.place(unit, start);
    std::vector<int> mending;
    const auto taken = [&](int other) {
      return other == unit || std::find(in_way.begin(), in_way.end(), other) != in_way.end() ||
             std::find(mending.begin(), mending.end(), other) != mending.end();
    };
    const auto leave = [&](const std::vector<int>& group, int sign) {
      for (const int other : group) {
        if (sign < 0) limits_.remove(other, occupancy_.start_of(other));
        else limits_.place(other, occupancy_.start_of(other));
      }
    };
    for (int round = 0; round < MOST_MENDING_ROUNDS && limits_.broken() > before; ++round) {
      limits_.buckets_of(unit, start, buckets_);
      std::vector<int> best_group;
      int best_broken = limits_.broken();
      std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
      const auto weigh = [&](const std::vector<int>& group) {
        if (group.empty()) return;
        leave(group, -1);
        const int broken = limits_.broken();
        leave(group, +1);
        const std::uint64_t cost = eviction_cost(group);
        if (broken < best_broken || (broken == best_broken && !best_group.empty() && cost < best_cost)) {
          best_broken = broken;
          best_cost = cost;
          best_group = group;
        }
      };
      for (const int bucket : buckets_) {
        if (!limits_.breaks(bucket)) continue;
        const std::vector<HardLimitTally::Holder>& holders = limits_.holders(bucket);
        if (limits_.counts_weekdays(bucket)) {
          std::uint32_t days = 0;
          for (const HardLimitTally::Holder& holder : holders) days |= holder.orders;
          for (std::uint32_t left = days; left != 0; left &= left - 1) {
            const std::uint32_t day = left & (~left + 1);
            std::vector<int> group;
            for (const HardLimitTally::Holder& holder : holders) {
              if ((holder.orders & day) == 0 || std::find(group.begin(), group.end(), holder.unit) != group.end()) continue;
              if (taken(holder.unit)) {
                group.clear();  // the day holds the unit itself or one already leaving
                break;
              }
              group.push_back(holder.unit);
            }
            if (group.size() <= MOST_UNITS_OF_A_DAY) weigh(group);
          }
        } else {
          for (const HardLimitTally::Holder& holder : holders) {
            if (!taken(holder.unit)) weigh({holder.unit});
          }
        }
      }
      if (best_group.empty()) break;
      leave(best_group, -1);
      mending.insert(mending.end(), best_group.begin(), best_group.end());
    }
    const int broken_left = std::max(0, limits_.broken() - before);
    limits_.remove(unit, start);
    leave(mending, +1);
    for (const int other : in_way) limits_.place(other, occupancy_.start_of(other));
    return {.units = std::move(mending), .broken_left = broken_left};
  }

  const CompiledPlanningProblem& problem_;
  DeterministicRandom random_;
  CompiledOccupancy occupancy_;
  HardLimitTally limits_;
  std::vector<int> evictions_;                // per unit
  std::vector<std::vector<int>> tabu_until_;  // per unit and start
  std::deque<int> queue_;
  std::vector<int> buckets_;  // a buffer of mending_evictions and requeue_a_breaking_unit
  bool every_unit_placed_once_ = false;
};

}  // namespace

EjectionSearchResult ejection_search(const CompiledPlanningProblem& problem, int iteration_limit,
                                     const std::function<bool()>& should_stop, std::uint64_t seed,
                                     const CompactnessModel& limits) {
  return EjectionSearch(problem, limits, seed).run(iteration_limit, should_stop);
}

}  // namespace zorvek
