/*
 * Sorts the lesson periods of each schedule profile once, in the constructor, and serves both
 * lookups from the result. The slot lists hold pointers into the project's bell periods, so the
 * project must outlive this object and keep those periods in place.
 */
#include "application/checks/lesson_slot_order.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

LessonSlotOrder::LessonSlotOrder(const ProjectAggregate& project, bool active_only) {
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type != u"lesson" || (active_only && !period.active)) continue;
    by_profile_[period.schedule_profile_id].push_back(&period);
  }
  for (auto& ordered : by_profile_) {
    std::sort(ordered.begin(), ordered.end(), [](const BellPeriod* first, const BellPeriod* second) {
      if (first->start_time != second->start_time) return code_point_less(first->start_time, second->start_time);
      if (first->sort_order != second->sort_order) return first->sort_order < second->sort_order;
      // The id settles the remaining ties, so the numbering does not depend on the order in which
      // the periods were read.
      return code_point_less(first->id, second->id);
    });
    for (std::size_t index = 0; index < ordered.size(); ++index) {
      orders_.insert(ordered[index]->id, static_cast<int>(index));
    }
  }
}

std::optional<int> LessonSlotOrder::order(const QString& slot_id) const {
  const auto found = orders_.constFind(slot_id);
  if (found == orders_.constEnd()) return std::nullopt;
  return *found;
}

const std::vector<const BellPeriod*>& LessonSlotOrder::profile_slots(const QString& profile_id) const {
  // Lives for the whole program, so that a reference can be returned for an unknown profile too.
  static const std::vector<const BellPeriod*> NONE;
  const auto found = by_profile_.constFind(profile_id);
  return found == by_profile_.constEnd() ? NONE : *found;
}

}  // namespace zorvek
