/*
 * Keeps a running count of how far a placement exceeds the model's hard limits, so that a trial
 * move need not recount the timetable. The constructor copies the hard-limit buckets under indexes
 * of their own and counts the fixed lessons; add then places or removes a unit at a start,
 * updating the counts, the total and the holders together. breaks_added previews a placement
 * against the same counts without changing them. Weekly gap limits are tracked beside the buckets,
 * through the gaps of their days.
 */
#include "application/planning/engine/hard_limit_tally.h"

#include <algorithm>

namespace zorvek {

HardLimitTally::HardLimitTally(const CompactnessModel& model) {
  // The model's hard-limit buckets get indexes of their own, so that the tally holds only them.
  std::vector<int> own(model.buckets.size(), -1);
  for (std::size_t b = 0; b < model.buckets.size(); ++b) {
    if (!is_hard_limit(model.buckets[b].kind)) continue;
    own[b] = static_cast<int>(models_.size());
    models_.push_back(model.buckets[b]);
  }
  counts_.resize(models_.size());
  holders_.resize(models_.size());
  // The teachers' gap weeks, each once, with the tally's own indexes of their days.
  week_of_.assign(models_.size(), -1);
  // This needs a second pass, since a week refers to its days by model index and own must already
  // be complete to translate them. Days that are not hard limits themselves have no counts here,
  // so their gaps do not enter the week.
  for (std::size_t b = 0; b < model.buckets.size(); ++b) {
    if (model.buckets[b].kind != QualityBucket::Kind::TeacherGapWeek) continue;
    const int week = static_cast<int>(weeks_.size());
    weeks_.push_back({.limit = model.buckets[b].limit});
    for (const int day : model.buckets[b].days) {
      const int held = own[static_cast<std::size_t>(day)];
      if (held >= 0) week_of_[static_cast<std::size_t>(held)] = week;
    }
  }
  const auto kept = [&](const std::vector<QualityContribution>& all) {
    std::vector<Contribution> mine;
    for (const QualityContribution& contribution : all) {
      const int bucket = own[static_cast<std::size_t>(contribution.bucket)];
      if (bucket >= 0) mine.push_back({bucket, contribution.orders});
    }
    return mine;
  };
  // Fixed lessons go through add_to alone: they count towards the limits but never appear as
  // holders, so they are not offered as something that could be moved.
  for (const Contribution& contribution : kept(model.fixed)) add_to(contribution, +1);
  contributions_.reserve(model.contributions.size());
  for (const auto& per_start : model.contributions) {
    std::vector<std::vector<Contribution>>& unit = contributions_.emplace_back();
    unit.reserve(per_start.size());
    for (const auto& contributions : per_start) unit.push_back(kept(contributions));
  }
}

// How much the excess would grow if the unit were placed at this start. Each bucket is compared
// with and without the unit's lessons, and a drop counts as 0 rather than offsetting a rise
// elsewhere.
int HardLimitTally::breaks_added(int unit, int start) const {
  if (contributions_.empty()) return 0;
  int added = 0;
  const std::vector<Contribution>& contributions =
      contributions_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)];
  for (std::size_t k = 0; k < contributions.size(); ++k) {
    const int bucket = contributions[k].bucket;
    // A unit adds to a bucket once, with every lesson it has there.
    bool seen = false;
    for (std::size_t j = 0; j < k && !seen; ++j) seen = contributions[j].bucket == bucket;
    if (seen) continue;
    const OrderCounts& now = counts_[static_cast<std::size_t>(bucket)];
    OrderCounts with = now;
    for (std::size_t j = k; j < contributions.size(); ++j) {
      if (contributions[j].bucket == bucket) with.add(contributions[j].orders, +1);
    }
    // A lesson that fills a teacher's empty one mends her gap limit; that mends no other
    // bucket's break, so it counts as none.
    added += std::max(0, cost_of(bucket, with) - cost_of(bucket, now));
    const int week = week_of_[static_cast<std::size_t>(bucket)];
    if (week >= 0) {
      const GapWeek& held = weeks_[static_cast<std::size_t>(week)];
      // Swaps the day's old gaps for its new ones: with a limit of 3, 3 gaps held and a day going
      // from 1 gap to 2, the week has 3 + 2 - 1 = 4 and adds one break.
      const int gaps = held.gaps + gaps_of(with.orders) - gaps_of(now.orders);
      added += std::max(0, std::max(0, gaps - held.limit) - held.excess());
    }
  }
  return added;
}

// A day within its own limit still counts as broken when its week has too many gaps and the day
// holds some of them.
bool HardLimitTally::breaks(int bucket) const {
  const OrderCounts& counts = counts_[static_cast<std::size_t>(bucket)];
  if (cost_of(bucket, counts) > 0) return true;
  const int week = week_of_[static_cast<std::size_t>(bucket)];
  return week >= 0 && weeks_[static_cast<std::size_t>(week)].excess() > 0 && gaps_of(counts.orders) > 0;
}

void HardLimitTally::broken_buckets(std::vector<int>& buckets) const {
  buckets.clear();
  for (std::size_t b = 0; b < models_.size(); ++b) {
    if (breaks(static_cast<int>(b))) buckets.push_back(static_cast<int>(b));
  }
}

void HardLimitTally::buckets_of(int unit, int start, std::vector<int>& buckets) const {
  buckets.clear();
  if (contributions_.empty()) return;
  for (const Contribution& contribution :
       contributions_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)]) {
    if (std::find(buckets.begin(), buckets.end(), contribution.bucket) == buckets.end())
      buckets.push_back(contribution.bucket);
  }
}

// The old cost leaves the total before the counts change and the new one enters after. The cost
// depends on all the lessons in the bucket, so it cannot be adjusted by the sign alone.
void HardLimitTally::add_to(const Contribution& contribution, int sign) {
  OrderCounts& counts = counts_[static_cast<std::size_t>(contribution.bucket)];
  GapWeek* gap_week = nullptr;
  if (const int week = week_of_[static_cast<std::size_t>(contribution.bucket)]; week >= 0)
    gap_week = &weeks_[static_cast<std::size_t>(week)];
  broken_ -= cost_of(contribution.bucket, counts);
  if (gap_week != nullptr) {
    broken_ -= gap_week->excess();
    // The week must give up this day's gaps before they are recounted, or they would be counted
    // twice.
    gap_week->gaps -= gaps_of(counts.orders);
  }
  counts.add(contribution.orders, sign);
  broken_ += cost_of(contribution.bucket, counts);
  if (gap_week != nullptr) {
    gap_week->gaps += gaps_of(counts.orders);
    broken_ += gap_week->excess();
  }
}

void HardLimitTally::hold(int bucket, Holder holder, int sign) {
  std::vector<Holder>& held = holders_[static_cast<std::size_t>(bucket)];
  if (sign > 0) {
    held.push_back(holder);
    return;
  }
  const auto found = std::find_if(held.begin(), held.end(), [&](const Holder& other) {
    return other.unit == holder.unit && other.orders == holder.orders;
  });
  // The last holder fills the hole, which avoids shifting but does not keep the order of the list.
  if (found != held.end()) {
    *found = held.back();
    held.pop_back();
  }
}

// A removal must repeat the unit and start of its placement, or counts and holders drift apart.
void HardLimitTally::add(int unit, int start, int sign) {
  if (contributions_.empty()) return;
  for (const Contribution& contribution :
       contributions_[static_cast<std::size_t>(unit)][static_cast<std::size_t>(start)]) {
    add_to(contribution, sign);
    hold(contribution.bucket, {unit, contribution.orders}, sign);
  }
}

}  // namespace zorvek
