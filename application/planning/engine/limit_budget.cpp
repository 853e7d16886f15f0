/*
 * Judges the limits of a partly built timetable by keeping running totals instead of recounting.
 * The layout is built first and flattens what a unit's start adds to buckets and items into
 * offset-indexed ranges, which the budget then only reads. Placing or removing a unit updates its
 * buckets' counts, from which the parts of the weekly needs follow by difference, and moves its
 * lessons out of or back into the owner's supply. A violation is then a hard limit's own cost, or
 * the need that the remaining supply cannot cover. Removals must name the start that was placed,
 * or the totals drift.
 */
#include "application/planning/engine/limit_budget.h"

#include "application/planning/engine/compactness_tally.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace zorvek {

namespace {

// The limits that only a lesson leaving mends: those the construction keeps, but a teacher's
// gap limit, which a lesson still to come may mend by filling the gap.
bool mended_only_by_leaving(QualityBucket::Kind kind) {
  return is_hard_limit(kind) && kind != QualityBucket::Kind::TeacherGapLimitDay;
}

}  // namespace

LimitLayout::LimitLayout(const CompiledPlanningProblem& problem, const CompactnessModel& model,
                         const std::vector<int>* only)
    : model_(model) {
  // Each bucket's item: its own for a limit of the first sort, its owner's week for a budget
  // (a late-start day counts for its week's).
  item_of_.assign(model.buckets.size(), -1);
  std::unordered_map<int, int> budget_of_owner;
  for (std::size_t b = 0; b < model.buckets.size(); ++b) {
    const QualityBucket& bucket = model.buckets[b];
    if (mended_only_by_leaving(bucket.kind)) {
      item_of_[b] = static_cast<int>(items_.size());
      items_.push_back({.bucket = static_cast<int>(b)});
    } else if (bucket.budget_owner >= 0) {
      // The index offered is the one the new item will get, so it must be taken before the push;
      // an owner seen before keeps its first index and ignores the offer.
      const auto [found, inserted] = budget_of_owner.emplace(bucket.budget_owner, static_cast<int>(items_.size()));
      if (inserted) items_.push_back({});
      item_of_[b] = found->second;
      items_[static_cast<std::size_t>(found->second)].buckets.push_back(static_cast<int>(b));
    }
  }
  // A late-start day counts for its week's budget, and its lessons are among the budget's
  // holders: without them a late week could not be mended by a lesson leaving.
  for (std::size_t b = 0; b < model.buckets.size(); ++b) {
    // This needs a pass of its own: the week's item is known for certain only once the first pass
    // has gone through the buckets, wherever the week stands among them. Here the week is an index
    // into the same bucket list.
    const QualityBucket& bucket = model.buckets[b];
    if (bucket.kind != QualityBucket::Kind::LateStartDay || bucket.week < 0) continue;
    const int item = item_of_[static_cast<std::size_t>(bucket.week)];
    item_of_[b] = item;
    if (item >= 0) items_[static_cast<std::size_t>(item)].buckets.push_back(static_cast<int>(b));
  }
  unit_offsets_.reserve(problem.units.size() + 1);
  // The leading zeros let range i run from offset i to offset i + 1 without a special case for the
  // first one.
  contribution_offsets_.push_back(0);
  item_offsets_.push_back(0);
  supply_offsets_.push_back(0);
  std::vector<int> items;
  std::unordered_map<int, int> lessons_for;  // budget item: the most lessons one start brings it
  std::size_t slot_total = 0;
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    unit_offsets_.push_back(slot_total);
    const int chosen = only != nullptr && u < only->size() ? (*only)[u] : -1;
    // With a chosen timetable a unit gets one slot or none. A unit at -1, or beyond the end of the
    // list, has no slots and so brings no supply either.
    const std::size_t start_count = only == nullptr ? problem.units[u].starts.size() : (chosen >= 0 ? 1 : 0);
    slot_total += start_count;
    lessons_for.clear();
    std::vector<std::vector<int>> own_items(start_count);
    for (std::size_t s = 0; s < start_count; ++s) {
      const std::size_t model_start = only == nullptr ? s : static_cast<std::size_t>(chosen);
      // A unit or start the model has no entry for still gets its offsets below, as an empty
      // range, so that the later slots stay aligned.
      if (u < model.contributions.size() && model_start < model.contributions[u].size()) {
        for (const QualityContribution& contribution : model.contributions[u][model_start]) {
          const int item = item_of_[static_cast<std::size_t>(contribution.bucket)];
          if (item < 0 || contribution.orders == 0) continue;
          contributions_.push_back({item, contribution.bucket, contribution.orders});
          own_items[s].push_back(item);
          if (items_[static_cast<std::size_t>(item)].bucket < 0) {
            int& most = lessons_for[item];
            // The largest single contribution counts, not the sum: a start that adds one lesson to
            // two buckets of the same week brings 1, not 2. Across starts the best case counts
            // too, so starts bringing 1 and 2 lessons give a supply of 2.
            most = std::max(most, bit_count(contribution.orders));
          }
        }
      }
      // Only the current slot's tail is sorted. The lookup by item is a binary search and depends
      // on this order.
      std::stable_sort(contributions_.begin() + contribution_offsets_.back(), contributions_.end(),
                       [](const Contribution& a, const Contribution& b) { return a.item < b.item; });
      contribution_offsets_.push_back(static_cast<std::uint32_t>(contributions_.size()));
    }
    const std::size_t first_supply = supplies_.size();
    for (const auto& [item, lessons] : lessons_for) {
      supplies_.emplace_back(item, lessons);
      items_[static_cast<std::size_t>(item)].supply += lessons;
    }
    // The map yields its entries in no fixed order; sorting by item makes the layout the same on
    // every run.
    std::sort(supplies_.begin() + static_cast<std::ptrdiff_t>(first_supply), supplies_.end());
    supply_offsets_.push_back(static_cast<std::uint32_t>(supplies_.size()));
    // The unit's budgets are added to the list of every start, even one that touches none of their
    // buckets, because placing the unit there still lowers their supply and may break them.
    for (std::vector<int>& listed : own_items) {
      for (std::size_t k = first_supply; k < supplies_.size(); ++k) listed.push_back(supplies_[k].first);
      std::sort(listed.begin(), listed.end());
      listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
      item_lists_.insert(item_lists_.end(), listed.begin(), listed.end());
      item_offsets_.push_back(static_cast<std::uint32_t>(item_lists_.size()));
    }
  }
  // Closes the last unit's range; the offsets hold one entry more than there are units.
  unit_offsets_.push_back(slot_total);
}

std::span<const LimitLayout::Contribution> LimitLayout::contributions(int unit, int start, int item) const {
  const std::span<const Contribution> all = contributions(unit, start);
  // Finds the item's first contribution by binary search and walks to its last; an item the start
  // does not touch gives an empty range.
  const auto first = std::lower_bound(all.begin(), all.end(), item, [](const Contribution& contribution, int wanted) {
    return contribution.item < wanted;
  });
  auto last = first;
  while (last != all.end() && last->item == item) ++last;
  return {first, last};
}

LimitBudget::LimitBudget(const LimitLayout& layout)
    : layout_(layout),
      counts_(layout.model().buckets.size()),
      holders_(layout.model().buckets.size()),
      supply_(static_cast<std::size_t>(layout.item_count())),
      needs_(static_cast<std::size_t>(layout.item_count())),
      parts_(layout.model().buckets.size(), 0),
      week_sums_(layout.model().buckets.size(), 0),
      roles_(layout.model().buckets.size()) {
  const std::vector<QualityBucket>& buckets = layout.model().buckets;
  for (std::size_t b = 0; b < buckets.size(); ++b) {
    const int item = layout.item_of_bucket(static_cast<int>(b));
    // Buckets without an item and limits of the first sort keep the default role, which makes
    // add_to_bucket stop after counting.
    if (item < 0 || layout.item(item).bucket >= 0) continue;
    const QualityBucket& bucket = buckets[b];
    Role& role = roles_[b];
    role = {.item = item, .week = bucket.week, .limit = bucket.limit};
    switch (bucket.kind) {
      case QualityBucket::Kind::TeacherMinimumDay:
        role.part = Part::ShortDay;
        break;
      case QualityBucket::Kind::TeacherGapLimitDay:
        role.part = bucket.week < 0 ? Part::DailyGaps : Part::GapDayOfWeek;
        break;
      case QualityBucket::Kind::ClassGapLimitDay:
        role.part = Part::ClassGaps;
        break;
      case QualityBucket::Kind::LateStartDay:
        if (bucket.week < 0) break;
        role.part = Part::LateDayOfWeek;
        role.first_regular_order = buckets[static_cast<std::size_t>(bucket.week)].first_regular_order;
        break;
      case QualityBucket::Kind::TeacherGapWeek:
        role.part = Part::GapWeek;
        break;
      case QualityBucket::Kind::LateStartWeek:
        role.part = Part::LateWeek;
        break;
      default:
        break;
    }
  }
  for (int item = 0; item < layout.item_count(); ++item) {
    supply_[static_cast<std::size_t>(item)] = layout.item(item).supply;
  }
  // This has to follow the roles, which add_to_bucket reads. Fixed lessons enter the counts but
  // neither the holders nor the supply: they are on the grid already and no unit can be taken away
  // for them.
  for (const QualityContribution& fixed : layout.model().fixed) {
    if (layout.item_of_bucket(fixed.bucket) >= 0) add_to_bucket(fixed.bucket, fixed.orders, +1);
  }
}

void LimitBudget::add_to_bucket(int bucket, std::uint32_t orders, int sign) {
  const auto b = static_cast<std::size_t>(bucket);
  OrderCounts& held = counts_[b];
  held.add(orders, sign);
  const Role& role = roles_[b];
  if (role.part == Part::None) return;  // a limit that only a leaving mends, judged as it stands
  Need& need = needs_[static_cast<std::size_t>(role.item)];
  switch (role.part) {
    case Part::ShortDay:
      // A day without lessons lacks nothing, so it needs 0; with a minimum of 3, a day holding 1
      // lesson needs 2 more. Removing a day's last lesson therefore drops its need to 0.
      set_part(b, need.short_lessons, held.lessons > 0 ? std::max(0, role.limit - held.lessons) : 0);
      break;
    case Part::DailyGaps:
      set_part(b, need.daily_gaps, std::max(0, gaps_of(held.orders) - role.limit));
      break;
    case Part::ClassGaps:
      set_part(b, need.other, std::max(0, gaps_of(held.orders) - role.limit));
      break;
    case Part::GapDayOfWeek:
      set_day_of_week(b, need, gaps_of(held.orders));
      break;
    case Part::LateDayOfWeek:
      // The lowest set bit is the day's first lesson. With a first regular order of 1, a day
      // starting at order 2 counts 1. The zero test matters because an empty mask has 32 trailing
      // zeros and would pass for a late day.
      set_day_of_week(b, need, held.orders != 0 && std::countr_zero(held.orders) > role.first_regular_order ? 1 : 0);
      break;
    case Part::None:  // asked above
    case Part::GapWeek:
    case Part::LateWeek:
      break;
  }
}

// For a day the stored part is its raw measure, for the week bucket it is the excess. With a
// weekly limit of 3, a day going from 1 to 2 that lifts the sum from 3 to 4 turns the week's
// excess from 0 into 1, and only that difference reaches the need.
void LimitBudget::set_day_of_week(std::size_t day, Need& need, int measure) {
  const auto week = static_cast<std::size_t>(roles_[day].week);
  week_sums_[week] += measure - parts_[day];
  parts_[day] = measure;
  const Role& role = roles_[week];
  const int excess = std::max(0, week_sums_[week] - role.limit);
  set_part(week, role.part == Part::GapWeek ? need.weekly_gaps : need.other, excess);
}

void LimitBudget::add(int unit, int start, int sign) {
  count(unit, start, sign);
  for (const LimitLayout::Contribution& contribution : layout_.contributions(unit, start)) {
    std::vector<Holder>& held = holders_[static_cast<std::size_t>(contribution.bucket)];
    if (sign > 0) {
      held.push_back({unit, contribution.orders});
    } else {
      // A holder is matched by unit and orders, then overwritten by the last one, which avoids
      // shifting the rest but loses their order; the queries sort what they collect.
      const auto found = std::find_if(held.begin(), held.end(), [&](const Holder& holder) {
        return holder.unit == unit && holder.orders == contribution.orders;
      });
      if (found != held.end()) {
        *found = held.back();
        held.pop_back();
      }
    }
  }
}

void LimitBudget::count(int unit, int start, int sign) {
  for (const LimitLayout::Contribution& contribution : layout_.contributions(unit, start)) {
    add_to_bucket(contribution.bucket, contribution.orders, sign);
  }
  // The amount does not depend on the start, so a placement and its removal cancel exactly.
  for (const auto& [item, lessons] : layout_.supplies(unit)) supply_[static_cast<std::size_t>(item)] -= sign * lessons;
}

void LimitBudget::add_to_item(int item, int unit, int start, int sign) {
  for (const LimitLayout::Contribution& contribution : layout_.contributions(unit, start, item)) {
    add_to_bucket(contribution.bucket, contribution.orders, sign);
  }
  for (const auto& [supplied, lessons] : layout_.supplies(unit)) {
    if (supplied == item) supply_[static_cast<std::size_t>(item)] -= sign * lessons;
  }
}

// Takes the units out of this one item, reads the violation and puts them back, which is why it
// cannot be const. A unit must be listed once and have a valid start, since a repeated one would
// be credited to the supply twice.
int LimitBudget::violation_without(int item, const std::vector<int>& units, const std::vector<int>& starts) {
  for (const int unit : units) add_to_item(item, unit, starts[static_cast<std::size_t>(unit)], -1);
  const int left = violation(item);
  for (const int unit : units) add_to_item(item, unit, starts[static_cast<std::size_t>(unit)], +1);
  return left;
}

int LimitBudget::violation(int item) const {
  const LimitLayout::Item& found = layout_.item(item);
  if (found.bucket >= 0) {
    const auto b = static_cast<std::size_t>(found.bucket);
    return hard_limit_cost(layout_.model().buckets[b], counts_[b]);
  }
  const auto at = static_cast<std::size_t>(item);
  // With 2 lessons short, a daily excess of 1, a weekly excess of 3 and nothing else, the need is
  // 2 + 3 = 5; a supply of 4 leaves a violation of 1.
  return std::max(0, needs_[at].total() - supply_[at]);
}

void LimitBudget::holders(int item, std::vector<int>& units) const {
  units.clear();
  const LimitLayout::Item& found = layout_.item(item);
  const auto collect = [&](int bucket) {
    for (const Holder& holder : holders_[static_cast<std::size_t>(bucket)]) units.push_back(holder.unit);
  };
  if (found.bucket >= 0) {
    collect(found.bucket);
  } else {
    for (const int bucket : found.buckets) collect(bucket);
  }
  // A unit may hold several buckets of one week, so it can be collected more than once.
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
}

bool LimitBudget::counts_weekdays(int item) const {
  const int bucket = layout_.item(item).bucket;
  return bucket >= 0 &&
         layout_.model().buckets[static_cast<std::size_t>(bucket)].kind == QualityBucket::Kind::TeacherWeekDays;
}

// The mask names weekdays only where counts_weekdays() holds: 18, for instance, has bits 1 and 4
// set and means those two days. A budget has no single bucket and gives 0.
std::uint32_t LimitBudget::weekdays(int item) const {
  const int bucket = layout_.item(item).bucket;
  return bucket >= 0 ? counts_[static_cast<std::size_t>(bucket)].orders : 0;
}

void LimitBudget::holders_on_weekday(int item, int weekday, std::vector<int>& units) const {
  units.clear();
  const int bucket = layout_.item(item).bucket;
  if (bucket < 0) return;
  for (const Holder& holder : holders_[static_cast<std::size_t>(bucket)]) {
    // Tests the holder's own mask, so a unit is named for a weekday only if it has a lesson there
    // itself; a budget item leaves the buffer empty.
    if ((holder.orders >> weekday) & 1U) units.push_back(holder.unit);
  }
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
}

}  // namespace zorvek
