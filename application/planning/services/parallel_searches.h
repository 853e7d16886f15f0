#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace zorvek {

// A frontier of fewer cards than this is searched by one search alone: a small school
// completes quickly on one core, and its answer stays the same from run to run.
inline constexpr int PARALLEL_SEARCH_MIN_FRONTIER = 400;

// The cores this process may run on, at least 1.
int usable_cores();

// How many searches a stage runs side by side: the strategy's number, bounded by the cores the
// process may use, and 1 for a frontier under the minimum.
int parallel_search_count(int wanted, int frontier_cards, int cores = usable_cores());

// What several searches of one stage, run side by side, share: which one has won, and the
// lock under which the reports that leave the race are passed on. Search 0 is the primary.
// Every member may be called from any of the searches' threads.
class SearchRace {
 public:
  SearchRace(int searches, std::function<bool()> cancelled);

  // The search that reached a complete plan first, once one has.
  std::optional<int> winner() const;
  // Search `index` reached a complete plan: the first to say so wins (true), any later one has
  // lost. A lone search always wins.
  bool claim_win(int index);
  // Another search has won, or has failed and ends the race.
  bool lost(int index) const;
  // Whether search `index` should stop now: cancelled, or lost.
  bool stops(int index) const { return cancelled() || lost(index); }
  bool cancelled() const { return cancelled_ && cancelled_(); }
  // Runs `report` when search `index` speaks for the race: the primary until a search has won,
  // then the winner only; one report at a time.
  void report(int index, const std::function<void()>& report);
  // A search failed: every other one stops.
  void abandon() noexcept { abandoned_.store(true, std::memory_order_relaxed); }

 private:
  bool speaks(int index) const;

  const std::function<bool()> cancelled_;
  std::atomic<int> winner_{-1};
  std::atomic<bool> abandoned_{false};
  std::mutex report_mutex_;
};

// One search of a race, given the race and its own number; it returns how many cards its plan
// places. A search polls race.stops(index) and ends soon once it holds.
using RacedSearch = std::function<int(SearchRace& race, int index)>;

struct SearchRaceOutcome {
  int searches = 1;
  int winner = 0;
};

// Runs the searches side by side, the primary (the first) on the calling thread and each other
// one on a thread of its own that yields to it where the cores are shared. The winner is the
// first to complete; when none does, the one that places the most cards, ties to the lower
// number (the primary first). A search's exception stops the others and reaches the caller
// once they have all ended, the lowest-numbered search's first.
SearchRaceOutcome run_search_race(const std::vector<RacedSearch>& searches, std::function<bool()> cancelled);

}  // namespace zorvek
