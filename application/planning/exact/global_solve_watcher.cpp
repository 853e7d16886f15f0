/*
 * Runs a polling loop on a second thread beside a blocking search. A pass asks for cancellation
 * first, then for the hard stop, then reports progress if it is due, and sleeps until the next
 * poll or a stop request. Cancellation or a hard stop sets its flag, stops the search and ends the
 * loop, so the flags are final once finish() has joined the thread.
 */
#include "application/planning/exact/global_solve_watcher.h"

#include <algorithm>

namespace zorvek {

void GuardedProgress::operator()(int done, int total, const QString& stage) {
  if (!callback_) return;
  const std::lock_guard lock(mutex_);
  callback_(done, total, stage);
}

GlobalSolveWatcher::GlobalSolveWatcher(Settings settings) : settings_(std::move(settings)) {
  thread_ = std::jthread([this](std::stop_token stop) { watch(stop); });
}

GlobalSolveWatcher::~GlobalSolveWatcher() { finish(); }

void GlobalSolveWatcher::finish() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  wake_.notify_all();
  thread_.join();
}

void GlobalSolveWatcher::watch(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  const auto interval = std::chrono::duration_cast<Clock::duration>(settings_.report_interval);
  const auto poll = std::chrono::duration_cast<Clock::duration>(settings_.poll);
  Clock::time_point due = started + interval;
  while (!stop.stop_requested()) {
    if (settings_.is_cancelled && settings_.is_cancelled()) {
      cancelled_.store(true);
      if (settings_.stop_search) settings_.stop_search();
      return;
    }
    if (settings_.hard_stop && settings_.hard_stop()) {
      hard_stopped_.store(true);
      if (settings_.stop_search) settings_.stop_search();
      return;
    }
    const Clock::time_point now = Clock::now();
    if (settings_.progress != nullptr && *settings_.progress && now >= due) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - started).count();
      const int seconds = std::max<int>(1, static_cast<int>(elapsed));
      (*settings_.progress)(0, settings_.total,
                            settings_.progress_text ? settings_.progress_text(seconds) : QString::number(seconds));
      // Counting from now rather than from the old due time keeps a late pass from being followed
      // by a burst of reports.
      due = now + interval;
    }
    std::unique_lock lock(mutex_);
    // The predicate stays false, so only the timeout or the stop request ends this wait.
    wake_.wait_for(lock, stop, poll, [] { return false; });
  }
}

}  // namespace zorvek
