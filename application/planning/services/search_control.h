#pragma once

#include "application/planning/services/search_budget.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace zorvek {

// A cancellation flag shared between a planning run and whoever may cancel it, from any
// thread. Copies share the flag.
class CancellationEvent {
 public:
  CancellationEvent() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
  void set() const { flag_->store(true, std::memory_order_relaxed); }
  bool is_set() const { return flag_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

// The share of a stage's hard limit that it may go without placing more cards before it hands
// over to the deeper stage after it, for a school of 800 planning units: a quick stage's
// construction places cards every moment, and its chains place what the check took back within
// a second or two when they can.
inline constexpr double STALL_WINDOW_SHARE = 0.15;

// The window of a stage of `hard_limit_s` over `cards` cards: it grows with the school, as
// every card's preview and every check of the whole plan take longer in a larger one.
double stall_window_s(double hard_limit_s, std::size_t cards);

// Seconds of a monotonic clock.
using PlanningClock = std::function<double()>;
PlanningClock steady_planning_clock();

// The clocks and the stop test of one planning run. The hard clock runs from creation and
// bounds the whole run; the soft clock bounds the improvement phase and starts either at
// creation or, for placement, when the engine holds its first complete plan. The
// cancellation event is only read here.
class SearchControl {
 public:
  SearchControl(SearchBudget budget, CancellationEvent cancel_event, PlanningClock clock = steady_planning_clock(),
                bool timing_active_immediately = true);

  const SearchBudget& budget() const noexcept { return budget_; }
  const CancellationEvent& cancel_event() const noexcept { return cancel_event_; }

  double elapsed_s() const;
  double elapsed_ms() const { return elapsed_s() * 1000.0; }
  // Starts the soft clock, unless it runs already, and ends the stall watch: the planner calls
  // it at its first complete plan, also in a run whose soft clock ran from creation.
  void start_timed_phase();
  double timed_elapsed_s() const;
  bool soft_deadline_reached() const;
  bool hard_deadline_reached() const;
  // Seconds left before the nearest deadline that runs now: the hard one, and the soft one
  // once its clock has started; none when neither runs. A phase that must leave time to the
  // phases after it reads its share from this.
  std::optional<double> remaining_s() const;
  // A stage that a deeper stage follows hands over once its planner reports its plan without
  // having placed more cards than at its report before for the window: the deeper stage goes
  // on from the plan at once instead of after this stage's clock. The window starts now, and
  // the watch ends with the timed phase: a complete plan is improved on the stage's own clock,
  // since the deeper stage would only start its improvement again from a less improved plan.
  void watch_for_stall(double window_s);
  // The cards the planner's plan holds at one of its reports: a rise restarts the window, and
  // a report that comes the window after the last rise judges the stage stalled. Only a report
  // judges: between two reports the planner works in a phase that its own slice of the time
  // bounds (the chains place hundreds of cards there that no report shows until they end), and
  // a stage still placing cards is never judged stalled.
  void note_placed(int placed);
  bool stalled() const { return stalled_; }
  // The engine's stop callback: cancelled, either deadline reached, or stalled.
  bool search_should_stop() const;
  // Whether the preparation around the search gives up: cancelled or past the hard limit.
  bool finalization_should_abort() const;
  // A deadline or a stall ended the search while nobody cancelled it.
  bool timed_out() const;

 private:
  SearchBudget budget_;
  CancellationEvent cancel_event_;
  PlanningClock clock_;
  double started_ = 0.0;
  std::optional<double> timed_phase_started_{};
  std::optional<double> stall_window_s_{};
  double last_rise_ = 0.0;  // when the placed count last rose
  int last_placed_ = 0;
  bool stalled_ = false;
};

}  // namespace zorvek
