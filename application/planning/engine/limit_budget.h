#pragma once

#include "application/planning/engine/compactness_model.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "application/planning/engine/order_counts.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zorvek {

// The mandatory limits of a compactness model judged on a timetable still being built, so
// that a placement can keep every one of them at every step instead of breaking them and
// taking lessons back later.
//
// Two sorts of limit:
// - those that only a lesson leaving mends (a teacher's days a week, lessons a day or in a
//   row, a class's lesson orders a day, a weekly distribution's spread), judged as the check
//   judges them;
// - those that lessons still off the grid may mend (a teacher's daily minimum and gap limits,
//   a students' gap limit, a late-start week), judged per owner's week as a budget: each
//   lesson a short day lacks and each empty lesson beyond a gap limit needs a lesson of the
//   owner still to come, and the week breaks only by what those lessons cannot make up. With
//   every lesson placed that is exactly what the check counts.
//
// An item is one limit of the first sort (a bucket) or one owner's week (a budget).
//
// What never changes while units move (which items and buckets each unit's start counts for)
// is built once and shared by the searches that run side by side, each with its own state.
class LimitLayout {
 public:
  // Aligned with the problem's units and their starts; with `only` given, each unit has just
  // its start there (as start 0; none where -1), for judging one timetable.
  LimitLayout(const CompiledPlanningProblem& problem, const CompactnessModel& model,
              const std::vector<int>* only = nullptr);

  // What a unit's start adds to one bucket, the bucket's item beside it; a start's
  // contributions stand in the order of their items.
  struct Contribution {
    int item;
    int bucket;
    std::uint32_t orders;
  };
  struct Item {
    int bucket = -1;             // a limit that only a lesson leaving mends; -1: a budget
    std::vector<int> buckets{};  // a budget's buckets
    int supply = 0;              // a budget's lessons with every unit off the grid
  };

  const CompactnessModel& model() const { return model_; }
  int item_count() const { return static_cast<int>(items_.size()); }
  const Item& item(int item) const { return items_[static_cast<std::size_t>(item)]; }
  int item_of_bucket(int bucket) const { return item_of_[static_cast<std::size_t>(bucket)]; }
  std::span<const Contribution> contributions(int unit, int start) const {
    const std::size_t at = slot(unit, start);
    return {contributions_.data() + contribution_offsets_[at], contributions_.data() + contribution_offsets_[at + 1]};
  }
  // Those of one item.
  std::span<const Contribution> contributions(int unit, int start, int item) const;
  // The items whose state the unit at the start changes, each once: its buckets' and its own
  // budgets (a unit placed or taken away changes the lessons its owners still have to come).
  std::span<const int> items_of(int unit, int start) const {
    const std::size_t at = slot(unit, start);
    return {item_lists_.data() + item_offsets_[at], item_lists_.data() + item_offsets_[at + 1]};
  }
  // The unit's budgets and the lessons it brings to each once placed.
  std::span<const std::pair<int, int>> supplies(int unit) const {
    const auto u = static_cast<std::size_t>(unit);
    return {supplies_.data() + supply_offsets_[u], supplies_.data() + supply_offsets_[u + 1]};
  }

 private:
  std::size_t slot(int unit, int start) const {
    return unit_offsets_[static_cast<std::size_t>(unit)] + static_cast<std::size_t>(start);
  }

  const CompactnessModel& model_;
  std::vector<Item> items_{};
  std::vector<int> item_of_{};  // per bucket; -1: none
  // Flat per (unit, start), in the order of the units and their starts.
  std::vector<std::size_t> unit_offsets_{};
  std::vector<std::uint32_t> contribution_offsets_{};
  std::vector<Contribution> contributions_{};
  std::vector<std::uint32_t> item_offsets_{};
  std::vector<int> item_lists_{};
  std::vector<std::uint32_t> supply_offsets_{};  // per unit
  std::vector<std::pair<int, int>> supplies_{};
};

// One search's state of the limits: what each bucket holds and who holds it, and each budget's
// lessons still off the grid. The fixed lessons count from the outset.
class LimitBudget {
 public:
  explicit LimitBudget(const LimitLayout& layout);

  void place(int unit, int start) { add(unit, start, +1); }
  void remove(int unit, int start) { add(unit, start, -1); }
  // The same for a trial that only judges the limits and is taken back before anything else
  // asks: what the buckets hold follows, who holds them does not, so holders() still names
  // the units the trial took away (the caller leaves them out) and not those it placed.
  void place_on_trial(int unit, int start) { count(unit, start, +1); }
  void remove_on_trial(int unit, int start) { count(unit, start, -1); }

  int item_count() const { return layout_.item_count(); }
  std::span<const int> items_of(int unit, int start) const { return layout_.items_of(unit, start); }
  // Whether the item is an owner's week that lessons still to come may mend.
  bool is_budget(int item) const { return layout_.item(item).bucket < 0; }
  // How far the item breaks its limit now (0: kept).
  int violation(int item) const;
  // How far it would with the placed units (at their starts) gone; the state stays as it is.
  int violation_without(int item, const std::vector<int>& units, const std::vector<int>& starts);
  // The placed units that hold lessons the item counts, each once, into the caller's buffer.
  void holders(int item, std::vector<int>& units) const;
  // Whether the item counts weekdays (a teacher's days a week), so that mending it takes a
  // whole day of her lessons away; those of one weekday into the caller's buffer.
  bool counts_weekdays(int item) const;
  std::uint32_t weekdays(int item) const;
  void holders_on_weekday(int item, int weekday, std::vector<int>& units) const;

 private:
  struct Holder {
    int unit;
    std::uint32_t orders;
  };

  // What a budget's lessons still to come must make up, in its parts: an empty lesson filled
  // counts once against both of a teacher's gap limits, so her daily and weekly excess are
  // kept apart and the larger counts.
  struct Need {
    int short_lessons = 0;  // each lesson a short day lacks for a daily minimum
    int daily_gaps = 0;     // the empty lessons beyond a daily gap limit
    int weekly_gaps = 0;    // those beyond a weekly one
    int other = 0;          // the students' empty lessons and late days beyond their limits
    int total() const { return short_lessons + std::max(daily_gaps, weekly_gaps) + other; }
  };

  void add(int unit, int start, int sign);
  // What the unit at the start adds to the buckets, and takes from its budgets' lessons still
  // to come, without its holders.
  void count(int unit, int start, int sign);
  // What of the unit at the start counts for the item alone, added or taken away.
  void add_to_item(int item, int unit, int start, int sign);
  // The bucket's part of its budget's need follows what it holds now, so that judging a budget
  // costs the same however many days and limits its week has.
  void add_to_bucket(int bucket, std::uint32_t orders, int sign);
  void set_part(std::size_t bucket, int& part, int measure) {
    part += measure - parts_[bucket];
    parts_[bucket] = measure;
  }
  // A day of a weekly limit: its measure counts in its week's sum, whose excess is the part.
  void set_day_of_week(std::size_t day, Need& need, int measure);

  // Which part of its budget's need a bucket makes, with what of its model that takes; kept
  // apart from the model's buckets, which the innermost steps would otherwise read whole.
  enum class Part : std::uint8_t { None, ShortDay, DailyGaps, ClassGaps, GapDayOfWeek, LateDayOfWeek, GapWeek, LateWeek };
  struct Role {
    Part part = Part::None;
    int item = 0;
    int week = -1;
    int limit = 0;
    int first_regular_order = 0;  // a late-start day: its week's
  };

  const LimitLayout& layout_;
  std::vector<OrderCounts> counts_{};           // per bucket
  std::vector<std::vector<Holder>> holders_{};  // per bucket
  std::vector<int> supply_{};                   // per item: a budget's lessons still off the grid
  std::vector<Need> needs_{};                   // per item: a budget's need
  // Per bucket: what it adds to its budget's need now; a day of a weekly limit, its own
  // measure (empty lessons, a late start), which its week sums.
  std::vector<int> parts_{};
  std::vector<int> week_sums_{};  // per bucket: a weekly limit's sum of its days' measures
  std::vector<Role> roles_{};     // per bucket
};

}  // namespace zorvek
