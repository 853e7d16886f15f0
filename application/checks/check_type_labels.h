#pragma once

#include "domain/rule_catalog.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>

namespace zorvek {

// The rule types that the placement previews evaluate: every type except the class daily
// gaps, which only the full run evaluates.
inline constexpr std::array<QStringView, 29> REALTIME_RULE_TYPES{
    u"teacher_daily_min", u"teacher_daily_max", u"teacher_weekly_days_max", u"teacher_consecutive_max",
    u"teacher_daily_gaps_max", u"teacher_weekly_gaps_max", u"teacher_daily_site_transitions_max",
    u"teacher_weekly_site_transitions_max", u"class_daily_max", u"teacher_unavailable_time",
    u"room_unavailable_time", u"parallel_groups_same_time", u"student_conflict_groups_not_same_time",
    u"subject_time_window", u"consecutive_lessons_required", u"consecutive_lessons_avoid",
    u"room_preference_policy", u"time_window_weekly_max", u"teacher_lunch_break_min",
    u"afternoon_load_limit", u"daily_load_balance", u"isolated_late_lesson", u"target_latest_period",
    u"late_start_days_max", u"weekly_distribution", u"lesson_relation", u"block_start_window",
    u"block_forbidden_break", u"group_placement_policy"};

// The export preflight codes that the full run turns into findings of type "kreta_export_"
// followed by the code.
inline constexpr std::array<QStringView, 8> KRETA_CHECK_ISSUE_CODES{
    u"pending_cards",        u"unplaced_cards",          u"kreta_room_missing",
    u"kreta_validity_missing", u"kreta_validity_unusual", u"kreta_multi_slot_expanded",
    u"project_structure_invalid", u"kreta_duplicate_display_name"};

inline constexpr QStringView UNKNOWN_CHECK_TYPE_LABEL = u"Egyéb ellenőrzés";

// Check type → Hungarian label: the rule-type labels, then the built-in check labels (which
// would win on an equal key). Built once; read-only.
const QHash<QString, QString>& user_facing_check_type_labels();

// The label of a check type (trimmed before the look-up); "Egyéb ellenőrzés" for a type
// that no table lists. The internal identifier is never shown.
QString check_type_display_name(const QString& check_type);

}  // namespace zorvek
