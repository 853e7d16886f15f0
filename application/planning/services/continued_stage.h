#pragma once

#include "application/planning/services/planning_depth.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"

#include <utility>

namespace zorvek {

// The share of a stage's time that its continuation of a shallower incomplete plan may take,
// with the final check and the sweep of the free cells, and the share that must be left for a
// construction from scratch after it: a shorter one cannot come near the plan it had.
inline constexpr double CONTINUATION_SHARE = 0.5;
inline constexpr double LEAST_FRESH_CONSTRUCTION_SHARE = 0.4;
// A shallower plan that leaves out at most this share of the cards is nearly complete: the
// continuation finishes it, however long that takes, sooner than a construction from scratch.
inline constexpr double NEARLY_COMPLETE_LEFT_SHARE = 0.05;

// A continuation that placed more than the shallower plan and leaves out at most this share of
// the cards is no dead end. One that leaves out more may have gained a few cards on a dead end,
// where a construction from scratch places far more.
inline constexpr double GOING_ON_MOST_LEFT_SHARE = 0.2;

// Whether a plan that leaves `left_out` of `total` cards out is far from complete.
inline bool far_from_complete(int left_out, int total) {
  return left_out > NEARLY_COMPLETE_LEFT_SHARE * total;
}

// How a service judges the endings of its runs: the placement and the regeneration services
// stage their runs alike and differ in these, and in the runs themselves.
template <typename Ending>
class StageEndings {
 public:
  virtual ~StageEndings() = default;
  // An ending that another run could not change: cancelled, or decided before any search.
  virtual bool settled(const Ending& ending) const = 0;
  virtual bool cancelled(const Ending& ending) const = 0;
  virtual bool ends_better(const Ending& candidate, const Ending& kept) const = 0;
  // The kept ending takes the time of all the runs it was chosen from.
  virtual void set_elapsed_ms(Ending& ending, double elapsed_ms) const = 0;
};

// What the run of a stage after a shallower one asks of the service it plans for.
template <typename Ending>
class ContinuedStage : public StageEndings<Ending> {
 public:
  // One run at the budget that goes on from `from`'s plan, or from the snapshot's own
  // timetable when `from` is null; `deeper_follows` when it may hand over once it stalls.
  virtual Ending run(const SearchBudget& budget, const Ending* from, bool deeper_follows) = 0;
  // Whether a shallower ending leaves out so many cards that its plan may be a dead end.
  virtual bool far_from_complete(const Ending& shallower) const = 0;
  // Whether an ending places every card, how many it places, and of how many.
  virtual bool complete(const Ending& ending) const = 0;
  virtual int placed(const Ending& ending) const = 0;
  virtual int total(const Ending& ending) const = 0;
};

// A stage that goes on from a shallower stage's ending. On a school where not every card
// fits, an incomplete shallower plan can be a dead end: the stronger means then spend the
// whole stage without placing one more card, while the same depth from scratch places far
// more. So the continuation of a plan that is not nearly complete hands over once it stalls
// or has spent its share. A continuation that placed more than the shallower plan had, and
// leaves out no more than GOING_ON_MOST_LEFT_SHARE, is no dead end: the stage goes on from its
// plan in the time left, with the repair that gave it those cards, since a construction from
// scratch at this depth spends most of that time on what the shallower stage had already
// placed and ends below it. Any other continuation lets the stage construct again from
// scratch (or, when it completed the plan, improve that plan further), and the better of the
// two ends the stage. The staging keeps the shallower ending when neither beats it.
template <typename Ending>
Ending continued_stage_ending(const SearchBudget& budget, const PlanningClock& clock, const Ending* shallower,
                              bool deeper_follows, ContinuedStage<Ending>& stage) {
  if (shallower == nullptr || !stage.far_from_complete(*shallower) || !budget.hard_time_limit_s) {
    return stage.run(budget, shallower, deeper_follows);
  }
  const double started = clock();
  Ending continued = stage.run(scaled_in_time(budget, CONTINUATION_SHARE), shallower, /*deeper_follows=*/true);
  const SearchBudget rest = budget_after_stage(budget, clock() - started);
  if (stage.settled(continued) ||
      *rest.hard_time_limit_s < LEAST_FRESH_CONSTRUCTION_SHARE * *budget.hard_time_limit_s) {
    return continued;
  }
  const bool goes_on = stage.complete(continued) ||
                       (stage.placed(continued) > stage.placed(*shallower) &&
                        stage.total(continued) - stage.placed(continued) <=
                            GOING_ON_MOST_LEFT_SHARE * stage.total(continued));
  Ending next = stage.run(rest, goes_on ? &continued : nullptr, deeper_follows);
  if (stage.cancelled(next)) return next;
  Ending kept = stage.ends_better(next, continued) ? std::move(next) : std::move(continued);
  stage.set_elapsed_ms(kept, (clock() - started) * 1000.0);
  return kept;
}

}  // namespace zorvek
