/*
 * Turns internal check type identifiers into the Hungarian labels that users see. A constant table
 * covers the built-in, export, structure and rule-derived findings, and the first look-up merges
 * it with the rule catalogue's labels into one hash that later calls share. The display name
 * function trims its input, asks that hash and falls back to a general label, so an unlisted type
 * does not expose its identifier.
 */
#include "application/checks/check_type_labels.h"

#include <utility>

namespace zorvek {
namespace {

// The rows hold views of string literals, which live as long as the program, so the table can be
// constexpr and owns no text. Export findings are keyed by "kreta_export_" plus the preflight
// code, so the code "kreta_room_missing" needs the row "kreta_export_kreta_room_missing", with the
// word doubled. A check type without a row here or in the catalogue is shown under the general
// label.
constexpr std::pair<QStringView, QStringView> BUILTIN_CHECK_TYPE_LABELS[] = {
    {u"teacher_time_overlap", u"Tanári időütközés"},
    {u"room_time_overlap", u"Terem-időütközés"},
    {u"class_or_group_time_overlap", u"Osztály- vagy csoportütközés"},
    {u"placement_outside_active_profile_slot", u"Érvénytelen profil-idősáv"},
    {u"inactive_or_missing_required_reference", u"Hiányzó vagy inaktív hivatkozás"},
    {u"invalid_profile_time_mapping", u"Érvénytelen profil-hozzárendelés"},
    {u"kreta_export_project_structure_invalid", u"Hiányos exportbeállítás"},
    {u"kreta_export_pending_cards", u"Függő A/B hét"},
    {u"kreta_export_unplaced_cards", u"Elhelyezetlen óra"},
    {u"kreta_export_kreta_room_missing", u"Hiányzó helyiség"},
    {u"kreta_export_kreta_duplicate_display_name", u"Azonos megjelenített név"},
    {u"kreta_export_kreta_validity_missing", u"Hiányzó érvényesség"},
    {u"kreta_export_kreta_validity_unusual", u"Eltérő érvényesség"},
    {u"kreta_export_kreta_multi_slot_expanded", u"Többidősávos blokk sorokra bontása"},
    {u"lesson_structure_orphan_occurrence", u"Árva órastruktúra-alkalom"},
    {u"lesson_structure_missing_card", u"Hiányzó órakártya az órastruktúrában"},
    {u"lesson_structure_card_mismatch", u"Órakártya és órastruktúra eltérése"},
    {u"lesson_structure_inactive_reference", u"Inaktív órastruktúra-hivatkozás"},
    {u"lesson_structure_invalid_duration", u"Érvénytelen órastruktúra-időtartam"},
    {u"lesson_structure_sum_mismatch", u"Órastruktúra időtartamának eltérése"},
    {u"lesson_structure_duplicate_order", u"Ismétlődő órastruktúra-sorrend"},
    {u"lesson_structure_impossible_profile_length", u"Az órastruktúra nem fér el az órarendi profilban"},
    {u"lesson_structure_card_multiple_membership", u"Órakártya több órastruktúrához tartozik"},
    {u"lesson_structure_orphan", u"Árva órastruktúra"},
    {u"lesson_structure_non_contiguous_placement", u"Nem folytonos többidősávos blokk"},
    {u"lesson_structure_parallel_template_incomplete", u"Hiányos párhuzamos sablonkapcsolat"},
    {u"teacher_site_travel_time_insufficient", u"Elégtelen helyszínközi utazási idő"},
    {u"teacher_site_travel_time_missing", u"Hiányzó helyszínközi utazási idő"},
    {u"lesson_site_unresolved", u"Feloldhatatlan órahelyszín"},
    {u"student_conflict_group_overlap", u"Ütközési csoport időütközése"},
    {u"student_conflict_group_parallel_contradiction", u"Ütközési és párhuzamossági szabály ellentmondása"},
    {u"student_conflict_group_invalid", u"Érvénytelen ütközési csoport"},
    {u"teacher_time_window_limit_violation", u"Tanári időablak heti korlátjának megsértése"},
    {u"teacher_lunch_break_unknown", u"Nem igazolható tanári ebédszünet"},
    {u"teacher_lunch_break_violation", u"Tanári ebédszünet megsértése"},
    {u"teacher_afternoon_day_limit_violation", u"Tanári délutáni napkorlát megsértése"},
    {u"target_afternoon_load_violation", u"Délutáni terhelési korlát megsértése"},
    {u"teacher_daily_balance_violation", u"Tanári napi terhelésegyensúly megsértése"},
    {u"target_daily_balance_violation", u"Napi terhelésegyensúly megsértése"},
    {u"isolated_late_lesson_violation", u"Izolált késői foglalkozás"},
    {u"target_latest_period_violation", u"Legkésőbbi periódus korlátjának megsértése"},
    {u"target_late_start_violation", u"Késői kezdések korlátjának megsértése"},
    {u"weekly_distribution_violation", u"Heti elosztási szabály megsértése"},
    {u"lesson_relation_violation", u"Órakapcsolati szabály megsértése"},
    {u"block_start_window_violation", u"Blokkkezdési időablak megsértése"},
    {u"block_crosses_forbidden_break", u"Blokk tiltott szüneten halad át"},
    {u"group_placement_day_violation", u"Csoport elhelyezési napjának megsértése"},
    {u"group_placement_capacity_insufficient", u"Kevés engedélyezett hely a csoport óráihoz"},
    {u"group_placement_period_violation", u"Csoport elhelyezési időszakának megsértése"},
    {u"group_source_day_empty", u"A csoport forrásosztályainak nincs közös napja"},
    {u"group_source_schedule_incomplete", u"A csoport forrásosztályainak órarendje hiányos"},
    {u"terminal_activity_not_last", u"A napközi vagy tanulószoba nem az utolsó foglalkozás"},
    {u"terminal_activity_before_source", u"A napközi vagy tanulószoba a tanórák elé került"},
    {u"rule_configuration_invalid", u"Érvénytelen szabálybeállítás"},
    {u"mandatory_rule_contradiction", u"Kötelező szabályok ellentmondása"},
    {u"room_weekly_minimum", u"Heti teremminimum"},
};

}  // namespace

const QHash<QString, QString>& user_facing_check_type_labels() {
  // A function-local static is initialised on the first call, and the language makes threads that
  // arrive meanwhile wait for it. The lambda lets the hash be filled in loops and still be const
  // afterwards.
  static const QHash<QString, QString> labels = [] {
    QHash<QString, QString> built;
    for (const RuleTypeLabel& entry : RULE_TYPE_LABELS) {
      built.insert(entry.rule_type.toString(), entry.label.toString());
    }
    // This loop has to come second: QHash::insert replaces the value of a key it already holds, so
    // the row added last decides a shared key.
    for (const auto& [check_type, label] : BUILTIN_CHECK_TYPE_LABELS) {
      built.insert(check_type.toString(), label.toString());
    }
    return built;
  }();
  // The reference stays valid until the program's statics are destroyed, so callers may keep it
  // without copying the hash.
  return labels;
}

QString check_type_display_name(const QString& check_type) {
  // After the trimming the look-up is exact: " room_weekly_minimum " gives "Heti teremminimum",
  // while a text that differs in case is another key.
  return user_facing_check_type_labels().value(check_type.trimmed(), UNKNOWN_CHECK_TYPE_LABEL.toString());
}

}  // namespace zorvek
