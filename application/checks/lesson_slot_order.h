#pragma once

#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The lesson slots of every schedule profile numbered from 0, ordered by start time text,
// then sort order, then id: gaps, runs and spans of the rules are measured in these numbers.
class LessonSlotOrder {
 public:
  // With active_only, inactive lesson slots are left out of the numbering.
  LessonSlotOrder(const ProjectAggregate& project, bool active_only);

  // The number of the slot, or null for a slot that is not a numbered lesson slot.
  std::optional<int> order(const QString& slot_id) const;
  // The numbered slots of one profile, in order.
  const std::vector<const BellPeriod*>& profile_slots(const QString& profile_id) const;

 private:
  QHash<QString, int> orders_;
  QHash<QString, std::vector<const BellPeriod*>> by_profile_;
};

}  // namespace zorvek
