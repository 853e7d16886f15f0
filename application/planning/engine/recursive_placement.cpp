#include "application/planning/engine/recursive_placement.h"

#include "application/planning/engine/compiled_occupancy.h"
#include "application/planning/engine/limit_budget.h"
#include "domain/deterministic_random.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace zorvek {
namespace {

// How deep evicted units are placed in turn, and how many placements one unit's attempt may
// make, before it counts as failed: deeper chains find more, but each level multiplies the
// work of the ones above it.
constexpr int DEEPEST_LEVEL = 14;
constexpr int CALLS_PER_ATTEMPT = 2'000;
// How many evictions may mend one broken limit of a start.
constexpr int MENDING_ROUNDS = 6;
// How many steps a unit that a failed unit pushed out may not take the start it left.
constexpr int TABU_STEPS = 10;
// How many steps per unit the placed count may stay below its best since the last stall
// before the lessons around the one that failed most leave, and how many steps per unit a
// placement takes at most (a clock that a caller holds still never ends it otherwise).
constexpr int PATIENCE_PER_UNIT = 2;
constexpr int STEPS_PER_UNIT = 40;

// How many of the waiting units are weighed for which goes next: the displaced ones wait in
// front, and weighing every unit of a large school's empty timetable at each step would cost
// more than the step.
constexpr std::size_t CHOICE_WINDOW = 64;

class RecursivePlacement {
 public:
  RecursivePlacement(const CompiledPlanningProblem& problem, const LimitLayout& layout,
                     const std::vector<int>& starts, std::uint64_t seed)
      : problem_(problem),
        occupancy_(problem),
        limits_(layout),
        random_(seed),
        locks_(problem.units.size(), 0),
        enlisted_(static_cast<std::size_t>(limits_.item_count()), 0),
        out_on_trial_(problem.units.size(), 0),
        failures_(problem.units.size(), 0),
        tabu_(problem.units.size()),
        open_starts_(problem.units.size()) {
    // What never moves blocks the same starts all along.
    for (std::size_t u = 0; u < problem.units.size(); ++u) {
      for (int start = 0; start < static_cast<int>(problem.units[u].starts.size()); ++start) {
        if (!occupancy_.blocked(static_cast<int>(u), start)) open_starts_[u].push_back(start);
      }
    }
    // The given placements first, as far as they clash with none before them; then, while a
    // limit breaks, the unit whose leaving mends it most leaves.
    for (std::size_t u = 0; u < problem.units.size() && u < starts.size(); ++u) {
      const int unit = static_cast<int>(u);
      const int start = starts[u];
      if (start < 0 || !occupancy_.free(unit, start)) continue;
      occupancy_.place(unit, start);
      limits_.place(unit, start);
    }
    leave_until_every_limit_kept();
    order_.resize(problem.units.size());
    for (std::size_t u = 0; u < order_.size(); ++u) order_[u] = static_cast<int>(u);
    // The units with the fewest starts first.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return start_count(a) < start_count(b); });
    for (const int unit : order_) {
      if (occupancy_.start_of(unit) < 0) waiting_.push_back(unit);
    }
  }

  RecursivePlacementResult run(const std::function<bool()>& should_stop) {
    RecursivePlacementResult best{.starts = occupancy_.starts(), .placed = occupancy_.placed()};
    const int patience = PATIENCE_PER_UNIT * static_cast<int>(problem_.units.size());
    int best_since_stall = occupancy_.placed();
    int improved_at = 0;
    const int step_limit = STEPS_PER_UNIT * static_cast<int>(problem_.units.size());
    while (!waiting_.empty() && step_ < step_limit) {
      if (should_stop && should_stop()) break;
      if (step_ - improved_at > patience) {
        leave_around_most_failed();
        improved_at = step_;
        best_since_stall = occupancy_.placed();
      }
      const int unit = next_waiting();
      if (unit < 0) break;
      ++step_;
      new_attempt();
      if (!place(unit, 0)) {
        ++failures_[static_cast<std::size_t>(unit)];
        force(unit);
      }
      const int placed = occupancy_.placed();
      if (placed > best_since_stall) {
        best_since_stall = placed;
        improved_at = step_;
      }
      if (placed > best.placed) {
        best.placed = placed;
        best.starts = occupancy_.starts();
      }
    }
    best.steps = step_;
    return best;
  }

 private:
  // Of the first waiting units, the one with the fewest starts that no placed unit is in the way
  // of, taken off the queue; then the one with fewer starts, then the earlier. The unit that has
  // least room goes first, while it still has some: left for later, it has less. -1: none waits.
  int next_waiting() {
    while (!waiting_.empty() && occupancy_.start_of(waiting_.front()) >= 0) waiting_.pop_front();
    if (waiting_.empty()) return -1;
    std::size_t chosen = 0;
    std::pair<int, int> chosen_room{std::numeric_limits<int>::max(), 0};
    const std::size_t window = std::min(waiting_.size(), CHOICE_WINDOW);
    for (std::size_t i = 0; i < window; ++i) {
      const int unit = waiting_[i];
      if (occupancy_.start_of(unit) >= 0) continue;
      int clear = 0;
      for (const int start : open_starts(unit)) {
        occupancy_.clashes(unit, start, scratch_);
        clear += scratch_.empty() ? 1 : 0;
      }
      const std::pair<int, int> room{clear, start_count(unit)};
      if (room < chosen_room) {
        chosen_room = room;
        chosen = i;
      }
    }
    const int unit = waiting_[chosen];
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(chosen));
    return unit;
  }

  // A unit's leaving may break an owner's budget judged before (a day left short with a gap),
  // so the limits are judged again until none breaks.
  void leave_until_every_limit_kept() {
    for (bool left_any = true; left_any;) {
      left_any = false;
      for (int item = 0; item < limits_.item_count(); ++item) left_any = leave_until_kept(item) || left_any;
    }
  }

  // Units leave the item, the one whose leaving mends it most first, until it keeps its limit.
  // Whether any left.
  bool leave_until_kept(int item) {
    bool left_any = false;
    while (limits_.violation(item) > 0) {
      limits_.holders(item, holders_);
      if (holders_.empty()) break;
      const std::optional<Leaving> best = most_mending_holder(item, limits_.violation(item), -1);
      const int leaving = best ? best->unit : holders_.front();
      limits_.remove(leaving, occupancy_.start_of(leaving));
      occupancy_.remove(leaving);
      left_any = true;
    }
    return left_any;
  }

  // Of the item's holders (in holders_), the first whose leaving leaves it broken least, and
  // less than `broken`, with what it leaves; the staying unit and this attempt's placed units
  // are not asked.
  struct Leaving {
    int unit;
    int broken_left;
  };
  std::optional<Leaving> most_mending_holder(int item, int broken, int staying) {
    std::optional<Leaving> chosen;
    for (const int other : holders_) {
      if (other == staying || locked(other)) continue;
      single_.assign(1, other);
      const int left = limits_.violation_without(item, single_, occupancy_.starts());
      if (left < (chosen ? chosen->broken_left : broken)) chosen = Leaving{other, left};
    }
    return chosen;
  }

  struct Candidate {
    int start;
    std::vector<int> evicted;
    std::uint64_t key;
  };
  struct Move {
    int unit;
    int from;
  };
  struct Tabu {
    int start = -1;
    int until = 0;  // the step from which it may take it again
  };

  int start_count(int unit) const { return static_cast<int>(open_starts(unit).size()); }
  // The starts that nothing fixed blocks.
  const std::vector<int>& open_starts(int unit) const { return open_starts_[static_cast<std::size_t>(unit)]; }
  bool locked(int unit) const { return locks_[static_cast<std::size_t>(unit)] == lock_stamp_; }
  void lock(int unit) { locks_[static_cast<std::size_t>(unit)] = lock_stamp_; }
  void new_attempt() {
    ++lock_stamp_;
    calls_ = 0;
    journal_.clear();
  }

  void move(int unit, int to) {
    const int from = occupancy_.start_of(unit);
    journal_.push_back({unit, from});
    if (from >= 0) {
      occupancy_.remove(unit);
      limits_.remove(unit, from);
    }
    if (to >= 0) {
      occupancy_.place(unit, to);
      limits_.place(unit, to);
    }
  }
  void roll_back(std::size_t mark) {
    while (journal_.size() > mark) {
      const Move undone = journal_.back();
      journal_.pop_back();
      const int now = occupancy_.start_of(undone.unit);
      if (now >= 0) {
        occupancy_.remove(undone.unit);
        limits_.remove(undone.unit, now);
      }
      if (undone.from >= 0) {
        occupancy_.place(undone.unit, undone.from);
        limits_.place(undone.unit, undone.from);
      }
    }
  }

  // The units that must leave for the unit to take the start with every limit kept: those in
  // its way, then those whose leaving mends what its arrival breaks. False where none of them
  // may leave in this attempt or no eviction mends a limit. The state is left as it was. The
  // start is one of the unit's open starts.
  bool evictions(int unit, int start, std::vector<int>& evicted) {
    occupancy_.clashes(unit, start, evicted);
    if (std::any_of(evicted.begin(), evicted.end(), [&](int other) { return locked(other); })) return false;
    // Only the limits follow the trial; the grid stays, so each unit's own start is still known.
    ++work_stamp_;
    for (const int other : evicted) leave_on_trial(other);
    limits_.place_on_trial(unit, start);
    worklist_.clear();
    for (const int item : limits_.items_of(unit, start)) enlist(item);
    for (const int other : evicted) append_items(other);
    bool kept = true;
    for (std::size_t i = 0; i < worklist_.size() && kept; ++i) kept = mend(worklist_[i], unit, evicted);
    limits_.remove_on_trial(unit, start);
    for (const int other : evicted) limits_.place_on_trial(other, occupancy_.start_of(other));
    return kept;
  }

  // A unit leaves the trial's limits; the limits still name it among their holders.
  void leave_on_trial(int unit) {
    limits_.remove_on_trial(unit, occupancy_.start_of(unit));
    out_on_trial_[static_cast<std::size_t>(unit)] = work_stamp_;
  }
  bool left_on_trial(int unit) const { return out_on_trial_[static_cast<std::size_t>(unit)] == work_stamp_; }
  // The item's holders in the trial's state into the buffer.
  void holders_on_trial(int item, std::vector<int>& units) {
    limits_.holders(item, units);
    std::erase_if(units, [&](int other) { return left_on_trial(other); });
  }

  // A unit's leaving breaks no limit that only a leaving mends; it may break its owners' budgets
  // (a day that it leaves short with a gap lacks two lessons and gives back one).
  void append_items(int unit) {
    for (const int item : limits_.items_of(unit, occupancy_.start_of(unit))) {
      if (limits_.is_budget(item)) enlist(item);
    }
  }
  void enlist(int item) {
    int& stamp = enlisted_[static_cast<std::size_t>(item)];
    if (stamp == work_stamp_) return;
    stamp = work_stamp_;
    worklist_.push_back(item);
  }

  // Evicts, one set at a time, what mends the item most, the arriving unit and this attempt's
  // placed units staying.
  bool mend(int item, int arriving, std::vector<int>& evicted) {
    for (int round = 0; round < MENDING_ROUNDS; ++round) {
      const int broken = limits_.violation(item);
      if (broken == 0) return true;
      holders_on_trial(item, holders_);
      random_.shuffle(holders_);
      chosen_.clear();
      int best = broken;
      if (const std::optional<Leaving> single = most_mending_holder(item, broken, arriving)) {
        chosen_.assign(1, single->unit);
        best = single->broken_left;
      }
      if (limits_.counts_weekdays(item)) {
        for (std::uint32_t days = limits_.weekdays(item); days != 0; days &= days - 1) {
          limits_.holders_on_weekday(item, std::countr_zero(days), day_units_);
          // The arriving unit is no holder on trial: a day it takes stays taken, so its
          // other lessons' leaving mends nothing and is never chosen.
          std::erase_if(day_units_, [&](int other) { return left_on_trial(other); });
          if (std::any_of(day_units_.begin(), day_units_.end(),
                          [&](int other) { return other == arriving || locked(other); })) {
            continue;
          }
          const int left = limits_.violation_without(item, day_units_, occupancy_.starts());
          if (left < best) {
            best = left;
            chosen_ = day_units_;
          }
        }
      }
      if (chosen_.empty()) return false;
      for (const int other : chosen_) {
        leave_on_trial(other);
        evicted.push_back(other);
        append_items(other);
      }
    }
    return limits_.violation(item) == 0;
  }

  // Places the unit where it evicts fewest, placing those it evicts in turn; undone unless
  // every one of them finds a place.
  bool place(int unit, int level) {
    if (++calls_ > CALLS_PER_ATTEMPT) return false;
    std::vector<Candidate> candidates;
    if (level == 0) {
      for (const int start : open_starts(unit)) {
        if (!evictions(unit, start, scratch_)) continue;
        candidates.push_back(
            {start, scratch_, (static_cast<std::uint64_t>(scratch_.size()) << 32) | (random_.next() & 0xFFFFFFFFULL)});
      }
    } else {
      // Only the start that evicts fewest is tried here: the starts in order of the units in
      // their way, judged whole only while one could still evict fewer than the best so far.
      by_clashes_.clear();
      for (const int start : open_starts(unit)) {
        occupancy_.clashes(unit, start, scratch_);
        by_clashes_.push_back((static_cast<std::uint64_t>(scratch_.size()) << 32) | static_cast<std::uint64_t>(start));
      }
      for (std::uint64_t& entry : by_clashes_) entry = (entry & ~0xFFFF0000ULL) | ((random_.next() & 0xFFFFULL) << 16);
      std::sort(by_clashes_.begin(), by_clashes_.end());
      for (const std::uint64_t entry : by_clashes_) {
        const auto clashing = static_cast<std::size_t>(entry >> 32);
        if (!candidates.empty() && clashing >= candidates.front().evicted.size()) break;
        const int start = static_cast<int>(entry & 0xFFFFULL);
        if (!evictions(unit, start, scratch_)) continue;
        if (candidates.empty() || scratch_.size() < candidates.front().evicted.size()) {
          candidates.assign(1, {start, scratch_, 0});
        }
      }
    }
    if (candidates.empty()) return false;
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    if (candidates.front().evicted.empty()) {
      move(unit, candidates.front().start);
      lock(unit);
      return true;
    }
    if (level >= DEEPEST_LEVEL) return false;
    // Every start at the first level; below it only the one that evicts fewest.
    const std::size_t tries = level == 0 ? candidates.size() : 1;
    for (std::size_t k = 0; k < tries; ++k) {
      const std::size_t mark = journal_.size();
      for (const int other : candidates[k].evicted) move(other, -1);
      move(unit, candidates[k].start);
      const int lock_before = locks_[static_cast<std::size_t>(unit)];
      lock(unit);
      bool all_placed = true;
      for (const int other : candidates[k].evicted) {
        if (!place(other, level + 1)) {
          all_placed = false;
          break;
        }
      }
      if (all_placed) return true;
      roll_back(mark);
      locks_[static_cast<std::size_t>(unit)] = lock_before;
      if (calls_ > CALLS_PER_ATTEMPT) break;
    }
    return false;
  }

  // The unit takes the start that evicts fewest; those it evicts wait first.
  void force(int unit) {
    new_attempt();
    int chosen = -1;
    std::uint64_t chosen_key = ~std::uint64_t{0};
    std::vector<int> chosen_evicted;
    const Tabu& tabu = tabu_[static_cast<std::size_t>(unit)];
    for (const int start : open_starts(unit)) {
      if (start == tabu.start && step_ < tabu.until) continue;
      if (!evictions(unit, start, scratch_)) continue;
      // One eviction more or less at random, so that the units a failed unit pushes out are
      // not the same ones each time.
      const std::uint64_t key = (static_cast<std::uint64_t>(scratch_.size() + (random_.next() & 1U)) << 32) |
                                (random_.next() & 0xFFFFFFFFULL);
      if (key < chosen_key) {
        chosen_key = key;
        chosen = start;
        chosen_evicted = scratch_;
      }
    }
    if (chosen < 0) {
      waiting_.push_back(unit);
      return;
    }
    for (const int other : chosen_evicted) {
      // A pushed-out unit does not take its start straight back.
      tabu_[static_cast<std::size_t>(other)] = {occupancy_.start_of(other), step_ + TABU_STEPS};
      move(other, -1);
      waiting_.push_front(other);
    }
    move(unit, chosen);
  }

  // Where the placed count has stopped rising, the waiting unit that failed most is held off by
  // what stands around it: every placed unit that shares a teacher, a class or a room with it
  // leaves, and they all wait again, those that failed most first. The rest of the timetable
  // stays, so the placement goes on from what it has built rather than from the start.
  void leave_around_most_failed() {
    const auto failures_of = [&](int unit) { return failures_[static_cast<std::size_t>(unit)]; };
    int most_failed = -1;
    for (const int unit : waiting_) {
      if (occupancy_.start_of(unit) >= 0) continue;
      if (most_failed < 0 || failures_of(unit) > failures_of(most_failed)) most_failed = unit;
    }
    if (most_failed < 0) return;
    const std::vector<int>& own = problem_.units[static_cast<std::size_t>(most_failed)].resources;
    for (std::size_t u = 0; u < problem_.units.size(); ++u) {
      const int unit = static_cast<int>(u);
      const int now = occupancy_.start_of(unit);
      if (now < 0) continue;
      const std::vector<int>& theirs = problem_.units[u].resources;
      if (std::none_of(own.begin(), own.end(), [&](int resource) {
            return std::find(theirs.begin(), theirs.end(), resource) != theirs.end();
          })) {
        continue;
      }
      occupancy_.remove(unit);
      limits_.remove(unit, now);
    }
    leave_until_every_limit_kept();
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      return failures_[static_cast<std::size_t>(a)] > failures_[static_cast<std::size_t>(b)];
    });
    waiting_.clear();
    for (const int unit : order_) {
      if (occupancy_.start_of(unit) < 0) waiting_.push_back(unit);
    }
  }

  const CompiledPlanningProblem& problem_;
  CompiledOccupancy occupancy_;
  LimitBudget limits_;
  DeterministicRandom random_;
  std::vector<int> locks_;     // per unit: the attempt that placed it, which may not evict it
  std::vector<int> enlisted_;  // per item: the trial that last listed it to be judged
  std::vector<int> out_on_trial_;  // per unit: the trial that last took it away
  std::vector<int> failures_;  // per unit: attempts that did not place it
  std::vector<Tabu> tabu_;     // per unit: the start a failed unit last pushed it out of
  std::vector<std::vector<int>> open_starts_;  // per unit
  std::vector<int> order_;
  std::deque<int> waiting_;
  std::vector<Move> journal_;
  int lock_stamp_ = 1;
  int work_stamp_ = 0;
  int calls_ = 0;
  int step_ = 0;
  // Buffers the innermost steps reuse.
  std::vector<int> scratch_;
  std::vector<int> worklist_;
  std::vector<int> holders_;
  std::vector<int> chosen_;
  std::vector<int> day_units_;
  std::vector<int> single_;
  std::vector<std::uint64_t> by_clashes_;  // the units in a start's way, a random draw, the start
};

}  // namespace

bool keeps_every_limit(const CompiledPlanningProblem& problem, const CompactnessModel& limits,
                       const std::vector<int>& starts) {
  if (std::find(starts.begin(), starts.end(), -1) != starts.end()) return false;
  const LimitLayout layout(problem, limits, &starts);
  LimitBudget budget(layout);
  for (std::size_t u = 0; u < starts.size(); ++u) budget.place(static_cast<int>(u), 0);
  for (int item = 0; item < budget.item_count(); ++item) {
    if (budget.violation(item) > 0) return false;
  }
  return true;
}

RecursivePlacementResult recursive_placement(const CompiledPlanningProblem& problem, const CompactnessModel& limits,
                                             const std::vector<int>& starts, const std::function<bool()>& should_stop,
                                             std::uint64_t seed, int searches) {
  const auto count = static_cast<std::size_t>(std::max(1, searches));
  std::vector<RecursivePlacementResult> results(count);
  std::vector<std::exception_ptr> faults(count);
  std::atomic<bool> finished{false};
  std::mutex asking;  // the caller's should_stop need not be safe to call from several threads
  const LimitLayout layout(problem, limits);
  const auto run = [&](std::size_t index) {
    try {
      RecursivePlacement placement(problem, layout, starts, mixed_seed(seed, index));
      results[index] = placement.run([&] {
        if (finished.load(std::memory_order_relaxed)) return true;
        const std::lock_guard lock(asking);
        return should_stop && should_stop();
      });
      if (results[index].complete()) finished.store(true, std::memory_order_relaxed);
    } catch (...) {
      faults[index] = std::current_exception();
      finished.store(true, std::memory_order_relaxed);
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t index = 1; index < count; ++index) {
    try {
      threads.emplace_back(run, index);
    } catch (const std::system_error&) {
      break;  // a system that cannot start another thread runs the searches it could start
    }
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& fault : faults) {
    if (fault) std::rethrow_exception(fault);
  }
  // The first that placed every unit, else the one that placed most.
  std::size_t best = 0;
  for (std::size_t index = 1; index < threads.size() + 1; ++index) {
    if (results[index].placed > results[best].placed) best = index;
  }
  return results[best];
}

}  // namespace zorvek
