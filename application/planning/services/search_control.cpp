/*
 * Keeps the time of a planning run and answers whether its search should stop. The planner's
 * reports move the stall window and set the stalled flag, while the stop tests combine that flag
 * with the cancellation event and the two deadlines. The flag and the start of the soft clock are
 * atomic because other threads read them; the remaining stall state belongs to the one thread that
 * reports.
 */
#include "application/planning/services/search_control.h"

#include "application/planning/engine/school_size_scale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace zorvek {

PlanningClock steady_planning_clock() {
  return [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
}

double stall_window_s(double hard_limit_s, std::size_t cards) {
  // Before the size scale, a hard limit of 15 s gives a window of 0.15 * 15 = 2.25 s.
  return STALL_WINDOW_SHARE * hard_limit_s * school_size_scale(cards);
}

SearchControl::SearchControl(SearchBudget budget, CancellationEvent cancel_event, PlanningClock clock,
                             bool timing_active_immediately)
    : budget_(std::move(budget)),
      cancel_event_(std::move(cancel_event)),
      clock_(std::move(clock)),
      timed_phase_started_(std::numeric_limits<double>::quiet_NaN()) {
  // One reading serves both clocks, so they start at exactly the same moment when timing is active
  // at once.
  started_ = clock_();
  if (timing_active_immediately) timed_phase_started_.store(started_, std::memory_order_relaxed);
}

std::optional<double> SearchControl::timed_phase_start() const {
  const double started = timed_phase_started_.load(std::memory_order_relaxed);
  // NaN equals nothing, not even itself, so the unset state can only be found with isnan.
  if (std::isnan(started)) return std::nullopt;
  return started;
}

double SearchControl::elapsed_s() const { return std::max(0.0, clock_() - started_); }

void SearchControl::start_timed_phase() {
  const double now = clock_();
  stalled_.store(false, std::memory_order_relaxed);
  if (stall_window_s_) {
    last_rise_ = now;
    // The next reported plan becomes the one to compare with and does not itself count as a
    // change.
    reported_plan_.reset();
    judging_changes_ = true;
  }
  // A second call leaves the soft clock's start alone, so it cannot win extra time.
  if (!timed_phase_start()) timed_phase_started_.store(now, std::memory_order_relaxed);
}

double SearchControl::timed_elapsed_s() const {
  const std::optional<double> started = timed_phase_start();
  if (!started) return 0.0;
  return std::max(0.0, clock_() - *started);
}

bool SearchControl::soft_deadline_reached() const {
  return timed_phase_start() && budget_.soft_time_limit_s && timed_elapsed_s() >= *budget_.soft_time_limit_s;
}

bool SearchControl::hard_deadline_reached() const {
  return budget_.hard_time_limit_s && elapsed_s() >= *budget_.hard_time_limit_s;
}

std::optional<double> SearchControl::remaining_s() const {
  std::optional<double> remaining;
  if (budget_.hard_time_limit_s) remaining = *budget_.hard_time_limit_s - elapsed_s();
  if (timed_phase_start() && budget_.soft_time_limit_s) {
    const double soft = *budget_.soft_time_limit_s - timed_elapsed_s();
    // With limits of 75 s soft and 80 s hard, 50 s into the run and 40 s into the timed phase, 30
    // s of the hard and 35 s of the soft limit are left, and the result is 30.
    remaining = remaining ? std::min(*remaining, soft) : soft;
  }
  if (remaining) remaining = std::max(0.0, *remaining);
  return remaining;
}

void SearchControl::watch_for_stall(double window_s) {
  stall_window_s_ = window_s;
  last_rise_ = clock_();
  last_placed_ = 0;
  stalled_.store(false, std::memory_order_relaxed);
  reported_plan_.reset();
  judging_changes_ = false;
}

void SearchControl::note_placed(int placed) {
  if (!stall_window_s_) return;
  const double now = clock_();
  if (placed > last_placed_) last_rise_ = now;
  // The count may also fall, and later rises are measured from the lower value: after reports of
  // 100 and 90 cards, 95 restarts the window.
  last_placed_ = placed;
  // Judged anew at each report, so a later rise clears an earlier stall.
  stalled_.store(now - last_rise_ >= *stall_window_s_, std::memory_order_relaxed);
}

void SearchControl::note_plan(const OrderedMap<QString, Placement>& placements) {
  if (!stall_window_s_) return;
  // Must come before note_placed, which judges the stall by this time; otherwise a plan that just
  // changed could be called stalled.
  if (judging_changes_ && reported_plan_ && *reported_plan_ != placements) last_rise_ = clock_();
  note_placed(static_cast<int>(placements.size()));
  // The plan is copied only when it differs from the one held.
  if (judging_changes_ && (!reported_plan_ || *reported_plan_ != placements)) reported_plan_ = placements;
}

bool SearchControl::search_should_stop() const {
  return cancel_event_.is_set() || hard_deadline_reached() || soft_deadline_reached() || stalled();
}

// The soft deadline and a stall end only the search, so the work around it may still finish within
// the hard limit.
bool SearchControl::finalization_should_abort() const { return cancel_event_.is_set() || hard_deadline_reached(); }

bool SearchControl::timed_out() const {
  // Cancellation takes precedence: a cancelled run does not count as timed out even when a
  // deadline has passed as well.
  return !cancel_event_.is_set() && (hard_deadline_reached() || soft_deadline_reached() || stalled());
}

}  // namespace zorvek
