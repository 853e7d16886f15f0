/*
 * Condenses a plan's counts into a key and ranks two keys field by field.
 */
#include "application/checks/timetable_plan_quality.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

// A later field counts only when the earlier ones are equal: measures starting 0, 9 beat those
// starting 1, 0. A tie-break list that is the beginning of the other comes first.
bool operator<(const PlanQualityKey& left, const PlanQualityKey& right) {
  if (left.measures != right.measures) return left.measures < right.measures;
  if (left.unnecessary_changes != right.unnecessary_changes) return left.unnecessary_changes < right.unnecessary_changes;
  return std::lexicographical_compare(left.stable_tie_break.begin(), left.stable_tie_break.end(),
                                      right.stable_tie_break.begin(), right.stable_tie_break.end());
}

// Position in this list is rank. Both mandatory counts share first place, so 1 and 2 rank as 3.
PlanQualityKey TimetablePlanQuality::lexicographic_key(const PlanQualityKeyOptions& options) const {
  return {.measures = {options.preview_mandatory_violations + principle_mandatory_violations,
                       unplaced_required_lessons, broken_compound_units, class_gaps, leading_empty_class_periods,
                       weekly_imbalance, overlong_class_days, same_subject_clustering, teacher_gaps,
                       room_travel_penalty},
          .unnecessary_changes = options.unnecessary_changes,
          .stable_tie_break = options.stable_tie_break};
}

}  // namespace zorvek
