#include "application/planning/workspace/batch_records.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

bool is_generator_blocking_travel_check(QStringView check_type) {
  return std::find(GENERATOR_BLOCKING_TRAVEL_CHECKS.begin(), GENERATOR_BLOCKING_TRAVEL_CHECKS.end(), check_type) !=
         GENERATOR_BLOCKING_TRAVEL_CHECKS.end();
}

bool operator<(const BatchCompoundAssignment& a, const BatchCompoundAssignment& b) {
  if (a.lesson_id != b.lesson_id) return code_point_less(a.lesson_id, b.lesson_id);
  if (a.target.row != b.target.row) return a.target.row < b.target.row;
  if (a.target.column != b.target.column) return a.target.column < b.target.column;
  if (a.profile_id != b.profile_id) return code_point_less(a.profile_id, b.profile_id);
  if (a.teaching_period_id.has_value() != b.teaching_period_id.has_value()) return !a.teaching_period_id.has_value();
  return a.teaching_period_id && code_point_less(*a.teaching_period_id, *b.teaching_period_id);
}

}  // namespace zorvek
