#pragma once

#include "application/planning/services/search_budget.h"
#include "domain/ordered_map.h"
#include "domain/records/placement.h"

#include <QString>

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
// cancellation event is only read here. Searches run side by side share one control: its
// stop test and its clocks may be read from any thread while one thread at a time reports
// plans and starts the soft clock.
class SearchControl {
 public:
  SearchControl(SearchBudget budget, CancellationEvent cancel_event, PlanningClock clock = steady_planning_clock(),
                bool timing_active_immediately = true);

  const SearchBudget& budget() const noexcept { return budget_; }
  const CancellationEvent& cancel_event() const noexcept { return cancel_event_; }

  double elapsed_s() const;
  double elapsed_ms() const { return elapsed_s() * 1000.0; }
  // Starts the soft clock, unless it runs already: the planner calls it at its first complete
  // plan, also in a run whose soft clock ran from creation. A watched stage's window starts
  // again there, judged from then on by whether its plan still changes.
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
  // on from the plan at once instead of after this stage's clock. The window starts now. Once
  // the plan is complete, the stage hands over alike when its reports show the same plan for
  // the window: its improvement has stalled, and the deeper stage improves on from that plan
  // with stronger means instead of waiting for this stage's clock.
  void watch_for_stall(double window_s);
  // The cards the planner's plan holds at one of its reports: a rise restarts the window, and
  // a report that comes the window after the last rise judges the stage stalled. Only a report
  // judges: between two reports the planner works in a phase that its own slice of the time
  // bounds (the chains place hundreds of cards there that no report shows until they end), and
  // a stage still placing cards is never judged stalled.
  void note_placed(int placed);
  // The plan at one of the planner's reports: its cards judge as note_placed does, and after
  // the first complete plan any change of a placement restarts the window.
  void note_plan(const OrderedMap<QString, Placement>& placements);
  bool stalled() const { return stalled_.load(std::memory_order_relaxed); }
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
  std::optional<double> timed_phase_start() const;

  double started_ = 0.0;
  // When the soft clock started; NaN while it has not.
  std::atomic<double> timed_phase_started_;
  std::optional<double> stall_window_s_{};
  double last_rise_ = 0.0;  // when the placed count last rose
  int last_placed_ = 0;
  std::atomic<bool> stalled_{false};
  // The complete plan at the last report, while the watch judges its changes.
  std::optional<OrderedMap<QString, Placement>> reported_plan_{};
  bool judging_changes_ = false;
};

}  // namespace zorvek
