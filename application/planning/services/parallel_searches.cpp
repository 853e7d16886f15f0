/*
 * Races several searches for one stage and picks the one whose plan counts. The searches share a
 * SearchRace, where an atomic winner index starts at -1 and is set at most once. They poll it to
 * learn when to stop, and each writes its card count or exception into its own slot, read only
 * after the joins.
 */
#include "application/planning/services/parallel_searches.h"

#include "application/planning/services/yielding_thread.h"

#include <QThread>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace zorvek {

// On Linux Qt counts the process's affinity mask, not the machine's cores: a run started
// under `taskset -c 0-2` on a larger machine gets 3.
int usable_cores() { return std::max(1, QThread::idealThreadCount()); }

int parallel_search_count(int wanted, int frontier_cards, int cores) {
  // With 4 wanted and 3 cores, 1000 frontier cards get 3 searches, while 399 get 1.
  if (frontier_cards < PARALLEL_SEARCH_MIN_FRONTIER) return 1;
  return std::max(1, std::min(wanted, cores));
}

SearchRace::SearchRace(int searches, std::function<bool()> cancelled)
    : cancelled_(std::move(cancelled)) {
  if (searches < 1) throw std::logic_error("A search race needs at least one search.");
}

std::optional<int> SearchRace::winner() const {
  const int winner = winner_.load(std::memory_order_acquire);
  if (winner < 0) return std::nullopt;
  return winner;
}

bool SearchRace::claim_win(int index) {
  int none = -1;
  // A failed exchange loads the current winner into none, so a repeated claim by the winner still
  // returns true.
  return winner_.compare_exchange_strong(none, index, std::memory_order_acq_rel) || none == index;
}

bool SearchRace::lost(int index) const {
  // Abandoning stops even a search that has already won.
  if (abandoned_.load(std::memory_order_relaxed)) return true;
  const std::optional<int> won = winner();
  return won && *won != index;
}

bool SearchRace::speaks(int index) const { return winner().value_or(0) == index; }

void SearchRace::report(int index, const std::function<void()>& report) {
  if (!speaks(index)) return;
  const std::lock_guard lock(report_mutex_);
  // Checked again because another search may have won while this one waited for the lock.
  if (speaks(index)) report();
}

SearchRaceOutcome run_search_race(const std::vector<RacedSearch>& searches, std::function<bool()> cancelled) {
  const std::size_t count = searches.size();
  // Throws on an empty list, before count - 1 below could wrap around.
  SearchRace race(static_cast<int>(count), std::move(cancelled));
  std::vector<int> placed(count, 0);
  std::vector<std::exception_ptr> faults(count);
  const auto run = [&](std::size_t index) {
    try {
      placed[index] = searches[index](race, static_cast<int>(index));
    } catch (...) {
      faults[index] = std::current_exception();
      race.abandon();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(count - 1);
  std::size_t started = 1;
  for (; started < count; ++started) {
    try {
      // The index is copied because started changes while the thread runs.
      threads.emplace_back([&run, index = started] {
        yield_this_thread_to_the_search();
        run(index);
      });
    } catch (const std::system_error&) {
      // A system that cannot start another thread now runs the searches it could start: the
      // primary alone still gives the run's usual answer.
      break;
    }
  }
  // Exceptions are caught inside run, so the joins below are always reached.
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& fault : faults) {
    if (fault) std::rethrow_exception(fault);
  }
  SearchRaceOutcome outcome{.searches = static_cast<int>(started), .winner = 0};
  if (const std::optional<int> won = race.winner()) {
    outcome.winner = *won;
  } else {
    for (std::size_t index = 1; index < started; ++index) {
      // Strictly greater keeps the lower number on ties: counts 40, 42, 42 choose search 1.
      if (placed[index] > placed[static_cast<std::size_t>(outcome.winner)]) outcome.winner = static_cast<int>(index);
    }
  }
  return outcome;
}

}  // namespace zorvek
