/*
 * Sorts the reason codes of unplaced cards in two independent ways: by category, through a hash,
 * and by whether the code counts as a blocker, through a set. Neither answer is derived from the
 * other, so a new code has to be entered in each place where it matters. Both containers are built
 * on first use and only read afterwards.
 */
#include "application/planning/services/planning_deferral_categories.h"

#include <QHash>
#include <QSet>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Turns one list of codes per category into a single hash from code to category. A code must stand
// in one list only: QHash::insert replaces the value of an existing key, so a repeated code would
// silently end up in the category added last.
QHash<QString, QString> category_table() {
  QHash<QString, QString> table;
  const auto add = [&](const char16_t* category, std::initializer_list<const char16_t*> codes) {
    for (const char16_t* code : codes) table.insert(QString::fromUtf16(code), QString::fromUtf16(category));
  };
  // These codes get the same answer as codes absent from the table.
  add(DEFERRAL_MANUAL_UNKNOWN,
      {u"group_requires_manual", u"pending_week", u"user_skipped", u"compound_cross_profile_not_supported"});
  add(DEFERRAL_INVALID_CONFIGURATION,
      {u"profile_missing", u"class_weekly_capacity_insufficient", u"teacher_time_window_capacity_insufficient",
       u"principle_conflict", u"group_scheduling_invalid", u"missing_site_travel_time",
       u"invalid_multi_site_resources", u"lesson_site_unknown", u"invalid_reference_or_profile",
       u"parallel_pairing_ambiguous", u"parallel_unit_incomplete", u"consecutive_pairing_ambiguous",
       u"consecutive_unit_incomplete", u"lesson_relation_pairing_ambiguous", u"lesson_relation_direction_ambiguous",
       u"lesson_relation_semantics_ambiguous", u"alternating_relation_pairing_ambiguous",
       u"alternating_relation_week_mismatch", u"alternating_relation_signature_mismatch",
       u"same_time_relation_mismatch", u"compound_cross_profile_consecutive_ambiguous",
       u"compound_offset_contradiction", u"compound_occurrence_duplicate"});
  add(DEFERRAL_DEPENDENCY, {u"group_source_schedule_incomplete", u"compound_scope_incomplete"});
  add(DEFERRAL_NO_TARGET,
      {u"no_valid_target", u"linked_unit_blocked", u"linked_unit_apply_failed", u"group_policy_no_allowed_target",
       u"group_after_source_no_target", u"zero_period_forbidden", u"zero_domain", u"duration_no_fit",
       u"no_free_target", u"student_conflict_group_overlap", u"mandatory_rule", u"resource_conflict",
       u"teacher_time_window_limit", u"teacher_lunch_break", u"teacher_afternoon_limit", u"target_latest_period",
       u"target_afternoon_limit", u"weekly_distribution", u"lesson_relation", u"block_start_window",
       u"block_crosses_forbidden_break", u"final_validation_conflict"});
  add(DEFERRAL_SEARCH_LIMIT, {u"search_limit", u"budget_exhausted"});
  return table;
}

}  // namespace

QString classify_planning_deferral(const QString& reason_code) {
  // Filled once, at the first call; C++ guards this initialisation against concurrent callers.
  static const QHash<QString, QString> table = category_table();
  return table.value(reason_code, QString::fromUtf16(DEFERRAL_MANUAL_UNKNOWN));
}

bool is_direct_planning_blocker(const QString& reason_code) {
  // Three of these are not in the category table: "other", "lesson_site_ambiguous" and
  // "insufficient_site_travel_time" block although they classify as manual_unknown. Conversely,
  // "zero_domain" is a no_target code but no blocker.
  static const QSet<QString> blockers{
      u"other"_s, u"mandatory_rule"_s, u"no_valid_target"_s, u"profile_missing"_s, u"lesson_site_unknown"_s,
      u"linked_unit_blocked"_s, u"lesson_site_ambiguous"_s, u"group_scheduling_invalid"_s,
      u"missing_site_travel_time"_s, u"final_validation_conflict"_s, u"group_after_source_no_target"_s,
      u"invalid_multi_site_resources"_s, u"insufficient_site_travel_time"_s, u"group_policy_no_allowed_target"_s,
      u"student_conflict_group_overlap"_s, u"group_source_schedule_incomplete"_s,
      u"class_weekly_capacity_insufficient"_s, u"teacher_time_window_capacity_insufficient"_s};
  return blockers.contains(reason_code);
}

}  // namespace zorvek
