/*
 * Gives batch assignments a strict order, converts between a run's deferrals and a plan's skips,
 * and tests travel check types against the blocking list.
 */
#include "application/planning/workspace/batch_records.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

bool is_generator_blocking_travel_check(QStringView check_type) {
  return std::find(GENERATOR_BLOCKING_TRAVEL_CHECKS.begin(), GENERATOR_BLOCKING_TRAVEL_CHECKS.end(), check_type) !=
         GENERATOR_BLOCKING_TRAVEL_CHECKS.end();
}

bool operator<(const BatchCompoundAssignment& a, const BatchCompoundAssignment& b) {
  // A later key counts only when the earlier ones are equal: for one card, row 2 column 9 sorts
  // before row 3 column 1.
  if (a.lesson_id != b.lesson_id) return code_point_less(a.lesson_id, b.lesson_id);
  if (a.target.row != b.target.row) return a.target.row < b.target.row;
  if (a.target.column != b.target.column) return a.target.column < b.target.column;
  if (a.profile_id != b.profile_id) return code_point_less(a.profile_id, b.profile_id);
  if (a.teaching_period_id.has_value() != b.teaching_period_id.has_value()) return !a.teaching_period_id.has_value();
  // Here both periods are present or both are absent. Two absent ones give false, so equal
  // assignments never sort before each other, as sorting and ordered containers require.
  return a.teaching_period_id && code_point_less(*a.teaching_period_id, *b.teaching_period_id);
}

BatchPlacementSkip skip_of_deferral(const PlanningDeferral& deferral) {
  // target_kind and target_id are not set here and stay empty, so a skip sent through
  // deferral_of_skip and back loses them.
  return {.lesson_id = deferral.lesson_id,
          .profile_id = deferral.profile_id,
          .reason = deferral.reason,
          .reason_code = deferral.reason_code,
          .title = deferral.title,
          .guidance = deferral.guidance,
          .detail = deferral.detail,
          .related_rule_ids = deferral.related_rule_ids,
          .related_lesson_ids = deferral.related_lesson_ids};
}

PlanningDeferral deferral_of_skip(const BatchPlacementSkip& skip) {
  // Designated initialisers must follow the declaration order, and here reason_code comes before
  // reason, the reverse of skip_of_deferral.
  return {.lesson_id = skip.lesson_id,
          .profile_id = skip.profile_id,
          .reason_code = skip.reason_code,
          .reason = skip.reason,
          .title = skip.title,
          .guidance = skip.guidance,
          .detail = skip.detail,
          .related_rule_ids = skip.related_rule_ids,
          .related_lesson_ids = skip.related_lesson_ids};
}

}  // namespace zorvek
