#pragma once

#include "domain/rule_catalog.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>

namespace zorvek {

// The rule types that the whole-timetable evaluations judge (the snapshot evaluation, the
// previews of complete placement sets and the full run): every type of the catalogue, so that
// a plan the planners' final check accepts shows no new mandatory finding in the full check.
inline constexpr std::array<QStringView, RULE_TYPES.size()> REALTIME_RULE_TYPES = RULE_TYPES;

// The types that a preview of a few added or moved cards leaves to the whole plan: a day that
// is still being filled has too few lessons or a hole that a later placement closes.
inline constexpr std::array<QStringView, 2> WHOLE_PLAN_RULE_TYPES{u"teacher_daily_min", u"class_daily_gaps_max"};
inline bool is_whole_plan_rule_type(QStringView type) {
  return std::find(WHOLE_PLAN_RULE_TYPES.begin(), WHOLE_PLAN_RULE_TYPES.end(), type) != WHOLE_PLAN_RULE_TYPES.end();
}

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
