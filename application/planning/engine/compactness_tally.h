#pragma once

#include "application/planning/engine/compactness_model.h"
#include "application/planning/engine/order_counts.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace zorvek {

// What one bucket of a compactness model holds now and what it costs.
struct BucketState : OrderCounts {
  // Only a subject's day measures its lessons one by one (two that touch crowd it); every other
  // bucket counts orders alone, and keeping its spans in order would cost the searches' every
  // step a sorted insert for nothing.
  bool keeps_spans = false;
  std::vector<std::pair<int, int>> spans{};  // (first, last) order of each lesson, where kept
  CompactnessMeasures cost{};
};

inline CompactnessMeasures added(CompactnessMeasures left, const CompactnessMeasures& right) {
  for (std::size_t tier = 0; tier < left.size(); ++tier) left[tier] += right[tier];
  return left;
}
inline CompactnessMeasures subtracted(CompactnessMeasures left, const CompactnessMeasures& right) {
  for (std::size_t tier = 0; tier < left.size(); ++tier) left[tier] -= right[tier];
  return left;
}

// Whether the bucket counts a limit that the construction never breaks.
inline bool is_hard_limit(QualityBucket::Kind kind) {
  return kind == QualityBucket::Kind::TeacherWeekDays || kind == QualityBucket::Kind::TeacherDailyMaxDay ||
         kind == QualityBucket::Kind::TeacherConsecutiveDay || kind == QualityBucket::Kind::ClassDailyMaxDay ||
         kind == QualityBucket::Kind::TeacherGapLimitDay || kind == QualityBucket::Kind::DistributionWeek;
}

// How far a weekly distribution's week, holding what it holds, breaks its rule, as the check
// judges it: days too close together, lessons a day beyond the limit, or days short of the
// minimum that the lessons not yet placed can no longer make up (each may add one day).
inline int distribution_cost(const QualityBucket& model, const OrderCounts& counts) {
  switch (model.spread) {
    case QualityBucket::Spread::DistinctDays:
      return std::max(0, model.limit - bit_count(counts.orders) - (model.lessons_total - counts.lessons));
    case QualityBucket::Spread::DayGap: {
      int cost = 0;
      int previous = -1;
      for (std::uint32_t days = counts.orders; days != 0; days &= days - 1) {
        const int day = std::countr_zero(days);
        if (previous >= 0) cost += std::max(0, model.limit - (day - previous - 1));
        previous = day;
      }
      return cost;
    }
    case QualityBucket::Spread::DailyMax: {
      int cost = 0;
      for (std::uint32_t days = counts.orders; days != 0; days &= days - 1) {
        cost += std::max(0, counts.counts[static_cast<std::size_t>(std::countr_zero(days))] - model.limit);
      }
      return cost;
    }
  }
  return 0;
}

// Whether the bucket's measure can fall on a mandatory tier (one before MANDATORY_TIER_COUNT):
// the limits that the construction keeps, a teacher's daily minimum, a students' gap limit.
inline bool measures_mandatory_tiers(QualityBucket::Kind kind) {
  return is_hard_limit(kind) || kind == QualityBucket::Kind::TeacherMinimumDay ||
         kind == QualityBucket::Kind::ClassGapLimitDay || kind == QualityBucket::Kind::TeacherGapWeek;
}

// A teacher's gap week's empty lessons: those of its days together, each day's lesson orders
// read through `orders_of`.
template <typename OrdersOf>
int gap_week_gaps(const QualityBucket& week, OrdersOf&& orders_of) {
  int gaps = 0;
  for (const int day : week.days) gaps += gaps_of(orders_of(day));
  return gaps;
}

// How far a bucket of such a limit, holding what it holds, breaks it: the lessons of a
// teacher's day, the longest run of her lessons, the empty lessons between them, the days of
// her week (weekdays as orders) or the lesson orders of a class's day (parallel groups count
// once) beyond the limit.
inline int hard_limit_cost(const QualityBucket& model, const OrderCounts& counts) {
  const int limit = model.limit;
  switch (model.kind) {
    case QualityBucket::Kind::DistributionWeek:
      return distribution_cost(model, counts);
    case QualityBucket::Kind::TeacherDailyMaxDay:
      return std::max(0, counts.lessons - limit);
    case QualityBucket::Kind::TeacherConsecutiveDay:
      return std::max(0, longest_run_of(counts.orders) - limit);
    case QualityBucket::Kind::TeacherGapLimitDay:
      return std::max(0, gaps_of(counts.orders) - limit);
    case QualityBucket::Kind::TeacherWeekDays:
    case QualityBucket::Kind::ClassDailyMaxDay:
      return std::max(0, bit_count(counts.orders) - limit);
    default:
      return 0;
  }
}

// The buckets of a compactness model as lessons come and go: the searches on the compiled
// problem add and take away what a unit's start contributes and measure the buckets it
// touched, each measure counted as the plan's quality counts it.
class CompactnessTally {
 public:
  explicit CompactnessTally(const CompactnessModel& model) : model_(model), buckets_(model.buckets.size()) {
    for (std::size_t b = 0; b < buckets_.size(); ++b)
      buckets_[b].keeps_spans = model.buckets[b].kind == QualityBucket::Kind::SubjectDay;
  }

  void add(const QualityContribution& contribution, int sign);
  // The bucket's cost from what it holds (a class week after its days' lessons).
  void measure(int bucket);
  const BucketState& state(int bucket) const { return buckets_[static_cast<std::size_t>(bucket)]; }
  const CompactnessMeasures& cost(int bucket) const { return state(bucket).cost; }
  std::size_t size() const { return buckets_.size(); }
  // The sum of every bucket's cost.
  CompactnessMeasures total() const;

 private:
  const CompactnessModel& model_;
  std::vector<BucketState> buckets_;
};

// The searches call these in their innermost loops: they stay inline.
inline void CompactnessTally::add(const QualityContribution& contribution, int sign) {
  BucketState& state = buckets_[static_cast<std::size_t>(contribution.bucket)];
  state.add(contribution.orders, sign);
  if (contribution.orders == 0 || !state.keeps_spans) return;
  const std::pair<int, int> span{std::countr_zero(contribution.orders), 31 - std::countl_zero(contribution.orders)};
  if (sign > 0) {
    state.spans.insert(std::upper_bound(state.spans.begin(), state.spans.end(), span), span);
  } else {
    const auto found = std::lower_bound(state.spans.begin(), state.spans.end(), span);
    if (found != state.spans.end() && *found == span) state.spans.erase(found);
  }
}

inline void CompactnessTally::measure(int bucket) {
  const QualityBucket& model = model_.buckets[static_cast<std::size_t>(bucket)];
  BucketState& state = buckets_[static_cast<std::size_t>(bucket)];
  state.cost = {};
  switch (model.kind) {
    case QualityBucket::Kind::ClassDay:
      state.cost[ClassGapTier] = gaps_of(state.orders);
      state.cost[LateStartTier] =
          state.orders == 0 ? 0 : std::max(0, std::countr_zero(state.orders) - model.first_regular_order);
      break;
    case QualityBucket::Kind::TeacherDay:
      state.cost[TeacherGapTier] = gaps_of(state.orders);
      break;
    case QualityBucket::Kind::TeacherMinimumDay:
      state.cost[TeacherMinimumTier] = state.lessons == 0 ? 0 : std::max(0, model.limit - state.lessons);
      break;
    case QualityBucket::Kind::TeacherDailyMaxDay:
    case QualityBucket::Kind::TeacherWeekDays:
    case QualityBucket::Kind::ClassDailyMaxDay:
    case QualityBucket::Kind::TeacherConsecutiveDay:
    case QualityBucket::Kind::TeacherGapLimitDay:
    case QualityBucket::Kind::DistributionWeek:
      state.cost[HardLimitTier] = hard_limit_cost(model, state);
      break;
    case QualityBucket::Kind::ClassGapLimitDay:
      state.cost[ClassGapLimitTier] = std::max(0, gaps_of(state.orders) - model.limit);
      break;
    case QualityBucket::Kind::TeacherGapWeek: {
      const int gaps =
          gap_week_gaps(model, [this](int day) { return buckets_[static_cast<std::size_t>(day)].orders; });
      state.cost[HardLimitTier] = std::max(0, gaps - model.limit);
      break;
    }
    case QualityBucket::Kind::SubjectDay: {
      int adjacent = 0;
      for (std::size_t k = 1; k < state.spans.size(); ++k)
        adjacent += state.spans[k].first == state.spans[k - 1].second + 1;
      state.cost[SubjectCrowdingTier] = std::max(0, state.lessons - model.daily_cap) * 3 + adjacent * 4;
      break;
    }
    case QualityBucket::Kind::LateStartDay:
      break;
    case QualityBucket::Kind::LateStartWeek: {
      // The check takes back the lightest late days beyond the limit, every lesson of each.
      std::vector<int> late_lessons;
      for (const int day : model.days) {
        const BucketState& held = buckets_[static_cast<std::size_t>(day)];
        if (held.orders != 0 && std::countr_zero(held.orders) > model.first_regular_order)
          late_lessons.push_back(held.lessons);
      }
      const int excess = static_cast<int>(late_lessons.size()) - model.limit;
      if (excess <= 0) break;
      std::sort(late_lessons.begin(), late_lessons.end());
      for (int k = 0; k < excess; ++k) state.cost[LateTakeBackTier] += late_lessons[static_cast<std::size_t>(k)];
      break;
    }
    case QualityBucket::Kind::ClassWeek: {
      if (model.days.size() < 2) break;
      int lightest = -1;
      int heaviest = 0;
      for (const int day : model.days) {
        const int load = bit_count(buckets_[static_cast<std::size_t>(day)].orders);
        lightest = lightest < 0 ? load : std::min(lightest, load);
        heaviest = std::max(heaviest, load);
      }
      const int spread = heaviest - lightest;
      state.cost[WeeklyBalanceTier] = std::max(0, spread - 1) * 10 + std::max(0, spread - 2) * 100;
      break;
    }
  }
}

inline CompactnessMeasures CompactnessTally::total() const {
  CompactnessMeasures sum{};
  for (const BucketState& state : buckets_) sum = added(sum, state.cost);
  return sum;
}

}  // namespace zorvek
