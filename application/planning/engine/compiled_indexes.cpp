/*
 * Turns placements into bit masks and dense integer numbers, so that occupancy can be merged per
 * resource with a bitwise or. The week's segments are fixed once from the project's bell periods
 * and days, and their fit must be checked before a mask is taken. The two indexes instead grow as
 * facts are passed in, so a copy of one goes on numbering without disturbing the numbers already
 * given.
 */
#include "application/planning/engine/compiled_indexes.h"

#include "domain/timetable_spans.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

// Every lesson start or end cuts the day, so overlapping periods share segments: 480-525 and
// 510-555 give bounds 480, 510, 525, 555, and both cover the segment 510-525.
WeekSegments::WeekSegments(const ProjectAggregate& project) {
  std::vector<int> bounds;
  for (const auto& [id, period] : project.bell_periods) {
    if (!period.active || period.slot_type != u"lesson") continue;
    const std::optional<int> start = clock_minute(period.start_time);
    const std::optional<int> end = clock_minute(period.end_time);
    if (!start || !end) continue;
    bounds.push_back(*start);
    bounds.push_back(*end);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  bounds_ = std::move(bounds);
  for (const auto& [id, day] : project.teaching_days) {
    // Active days with the same weekday key share one number.
    if (day.active && !weekdays_.contains(day.weekday_key)) weekdays_.insert(day.weekday_key, weekdays_.size());
  }
}

bool WeekSegments::fits() const {
  // Without bounds the count would be -1, hence the floor at 0.
  const qsizetype segments = std::max<qsizetype>(0, static_cast<qsizetype>(bounds_.size()) - 1);
  return segments * weekdays_.size() * 2 <= SlotMask::BITS;
}

SlotMask WeekSegments::mask_of(const PlacementFact& fact) const {
  SlotMask mask;
  if (!fact.weekday || fact.occupied_slots.empty() || fact.invalid_span) return mask;
  const auto day = weekdays_.constFind(*fact.weekday);
  if (day == weekdays_.constEnd()) return mask;
  const int segments = static_cast<int>(bounds_.size()) - 1;
  const int week_bits = segments * static_cast<int>(weekdays_.size());
  // Any mode other than A or B occupies both weeks.
  const bool week_a = fact.week_mode != u"B";
  const bool week_b = fact.week_mode != u"A";
  for (const BellPeriod* slot : fact.occupied_slots) {
    const std::optional<int> start = clock_minute(slot->start_time);
    const std::optional<int> end = clock_minute(slot->end_time);
    if (!start || !end) continue;
    const auto first = std::lower_bound(bounds_.begin(), bounds_.end(), *start) - bounds_.begin();
    for (auto k = first;
         k + 1 < static_cast<std::ptrdiff_t>(bounds_.size()) && bounds_[static_cast<std::size_t>(k + 1)] <= *end; ++k) {
      // With 3 segments and 5 days, segment 1 of day 2 is bit 7, and bit 22 in week B.
      const int bit = *day * segments + static_cast<int>(k);
      if (week_a) mask.set(bit);
      if (week_b) mask.set(week_bits + bit);
    }
  }
  return mask;
}

std::vector<int> ResourceIndex::of(const ProjectAggregate& project, const PlacementFact& fact) {
  std::vector<int> indexes;
  if (fact.card == nullptr) return indexes;
  // The prefixes keep a teacher and a room with equal ids apart.
  for (const QString& id : fact.card->all_teacher_ids()) indexes.push_back(index(u"t:"_s + id));
  for (const QString& id : fact.card->all_room_ids()) indexes.push_back(index(u"r:"_s + id));
  for (const QString& id : fact_class_ids(project, fact)) indexes.push_back(index(u"c:"_s + id));
  if (fact.card->group_id) indexes.push_back(index(u"g:"_s + *fact.card->group_id));
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

int ResourceIndex::index(const QString& key) {
  const auto found = ids_.constFind(key);
  if (found != ids_.constEnd()) return *found;
  // The size before insertion is the next free number, so numbers run from 0 without gaps.
  const int next = static_cast<int>(ids_.size());
  ids_.insert(key, next);
  return next;
}

std::vector<int> SpreadIndex::of(const ProjectAggregate& project, const PlacementFact& fact) {
  std::vector<int> keys;
  if (fact.card == nullptr) return keys;
  for (const QString& id : fact_class_ids(project, fact)) {
    // One number per class and subject pair; unlike the resources, the result is neither sorted
    // nor stripped of duplicates here.
    const QString key = id + u'|' + fact.card->subject_id;
    auto found = ids_.constFind(key);
    if (found == ids_.constEnd()) found = ids_.insert(key, static_cast<int>(ids_.size()));
    keys.push_back(*found);
  }
  return keys;
}

}  // namespace zorvek
