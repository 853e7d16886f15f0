/*
 * Drives a rule-editing wizard from per-type tables: which types exist, how they are grouped,
 * which target selectors and input fields they show, and the Hungarian texts beside them. A type
 * string is the key that ties the tables together, so one type's entries in them have to agree.
 * Editing a stored rule starts with wizard_type_of, which picks the wizard type, and
 * wizard_values_of, which turns the configuration into input values. Saving goes back through
 * stored_rule_type and wizard_config, which writes the JSON keys that wizard_values_of reads. The
 * tables are function-local statics built on first use, and there is no other state between calls.
 */
#include "editing_session/rule_wizard_catalogue.h"

#include "domain/rule_catalog.h"

#include <QJsonArray>

#include <algorithm>

namespace zorvek {

namespace {

using F = WizardField;

// One row of the field and target table. An empty field set or target list is a valid entry:
// parallel_groups_same_time has targets but no fields, lesson_relation has fields but no targets.
struct TypeEntry {
  const char16_t* type;
  std::set<WizardField> fields;
  QStringList targets;
};

// These spellings match the entries of TARGET_KINDS in the header. A kind spelled differently here
// would no longer compare equal to its counterpart there.
const QString T = QStringLiteral("teachers");
const QString C = QStringLiteral("classes");
const QString G = QStringLiteral("groups");
const QString S = QStringLiteral("subjects");
const QString R = QStringLiteral("rooms");
const QString P = QStringLiteral("schedule_profiles");

// Source for wizard_fields and wizard_target_kinds. The fields listed for a type should be the
// ones its branch in wizard_config reads, since a value without a listed field keeps its default
// or loaded content and is still written. For example, time_window_weekly_max lists Primary,
// WeekMode and Period, and its branch stores max_per_week, week_mode and period_ids.
const std::vector<TypeEntry>& type_entries() {
  static const std::vector<TypeEntry> entries = {
      {u"teacher_daily_min", {F::Primary}, {T}},
      {u"teacher_daily_max", {F::Primary}, {T}},
      {u"teacher_weekly_days_max", {F::Primary}, {T}},
      {u"teacher_consecutive_max", {F::Primary}, {T}},
      {u"teacher_daily_gaps_max", {F::Primary}, {T}},
      {u"teacher_weekly_gaps_max", {F::Primary}, {T}},
      {u"teacher_daily_site_transitions_max", {F::Primary}, {T}},
      {u"teacher_weekly_site_transitions_max", {F::Primary}, {T}},
      {u"class_daily_max", {F::Primary}, {C}},
      {u"class_daily_gaps_max", {F::Primary}, {C, G}},
      {u"teacher_unavailable_time", {F::Weekday, F::Start, F::End}, {T, P}},
      {u"room_unavailable_time", {F::Weekday, F::Start, F::End}, {R, P}},
      {u"parallel_groups_same_time", {}, {G}},
      {u"student_conflict_groups_not_same_time", {}, {}},
      {u"subject_time_window", {F::Start, F::End}, {C, G, S}},
      {u"consecutive_lessons_required", {F::BlockSize}, {C, G, S}},
      {u"consecutive_lessons_avoid", {F::BlockSize}, {T, C, G, S}},
      {u"time_window_weekly_max", {F::Primary, F::WeekMode, F::Period}, {T, P}},
      {u"teacher_lunch_break_min", {F::Primary, F::Start, F::End}, {T}},
      {u"afternoon_load_limit", {F::Primary, F::WeekMode, F::Measurement}, {T, C, G, P}},
      {u"daily_load_balance", {F::Primary, F::WeekMode, F::IncludeEmpty}, {T, C, G}},
      {u"isolated_late_lesson", {F::Primary, F::WeekMode}, {T, C, G, P}},
      {u"target_latest_period", {F::Period, F::WeekMode, F::Measurement}, {C, G}},
      {u"late_start_days_max", {F::Period, F::Primary, F::WeekMode}, {C, G}},
      {u"weekly_distribution", {F::Structure, F::Primary, F::WeekMode, F::Measurement}, {C, G, S}},
      {u"lesson_relation", {F::FirstCard, F::SecondCard, F::Primary, F::Measurement}, {}},
      {u"block_start_window", {F::Structure, F::BlockSize, F::Period, F::WeekMode}, {}},
      {u"block_forbidden_break", {F::Structure, F::BlockSize, F::Break, F::WeekMode}, {}},
      {u"group_placement_policy", {F::GroupMode, F::Weekdays, F::GroupPeriods, F::Buffer, F::WeekMode}, {G}},
      {u"room_preference_policy", {}, {}},
      {u"room_weekly_minimum", {F::RoomTable, F::WeekMode}, {C, G, S}},
  };
  return entries;
}

// Linear search by exact string. The pointer refers into the static table, so it stays valid after
// the call; null means the type has no row, which both callers turn into an empty result.
const TypeEntry* entry_of(const QString& type) {
  for (const TypeEntry& entry : type_entries()) {
    if (type == QStringView(entry.type)) return &entry;
  }
  return nullptr;
}

// Wraps an optional id in an array of exactly one element. A missing or empty id gives [null]
// rather than [], so an unfilled choice stays visible in the stored configuration; "p3" gives
// ["p3"].
QJsonArray one_id(const std::optional<QString>& id) {
  return QJsonArray{id && !id->isEmpty() ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)};
}

// Reads an id stored either as a plain string or as the first element of an array, so one reader
// serves period_id and period_ids alike. It undoes one_id: ["p3"] gives "p3", while [null], [] and
// a missing key give no id. Further array elements are ignored.
std::optional<QString> first_id(const QJsonObject& config, QStringView key) {
  const QJsonValue value = config.value(key);
  if (value.isString() && !value.toString().isEmpty()) return value.toString();
  if (value.isArray() && !value.toArray().isEmpty() && value.toArray().first().isString()) {
    return value.toArray().first().toString();
  }
  return std::nullopt;
}

}  // namespace

// Copies the catalogue's labels once and hands out the same vector afterwards, so references to it
// stay valid.
const std::vector<WizardTypeLabel>& wizard_rule_type_labels() {
  static const std::vector<WizardTypeLabel> labels = [] {
    std::vector<WizardTypeLabel> result;
    for (const RuleTypeLabel& entry : RULE_TYPE_LABELS) {
      result.push_back({entry.rule_type.toString(), entry.label.toString()});
    }
    result.push_back({ROOM_WEEKLY_MINIMUM_EDITOR_TYPE.toString(), QStringLiteral("Heti teremminimum")});
    return result;
  }();
  return labels;
}

// Gives an empty string for a type that is not in the list. That includes the empty type
// wizard_type_of returns for a plain room preference rule, unless the catalogue itself holds an
// empty entry.
QString wizard_type_label(const QString& wizard_type) {
  for (const WizardTypeLabel& entry : wizard_rule_type_labels()) {
    if (entry.rule_type == wizard_type) return entry.label;
  }
  return {};
}

// A type may sit in several categories: afternoon_load_limit is under both "teacher" and "target".
// The order of the list matters, because wizard_category_of takes the first match.
const std::vector<WizardCategory>& wizard_categories() {
  static const std::vector<WizardCategory> categories = [] {
    std::vector<WizardCategory> result = {
        {QStringLiteral("teacher"), QStringLiteral("Tanár"),
         {"teacher_daily_min", "teacher_daily_max", "teacher_weekly_days_max", "teacher_consecutive_max",
          "teacher_daily_gaps_max", "teacher_weekly_gaps_max", "teacher_daily_site_transitions_max",
          "teacher_weekly_site_transitions_max", "teacher_unavailable_time", "time_window_weekly_max",
          "teacher_lunch_break_min", "afternoon_load_limit", "daily_load_balance", "isolated_late_lesson"}},
        {QStringLiteral("target"), QStringLiteral("Osztály vagy csoport"),
         {"class_daily_max", "class_daily_gaps_max", "afternoon_load_limit", "daily_load_balance",
          "isolated_late_lesson", "target_latest_period", "late_start_days_max", "group_placement_policy"}},
        {QStringLiteral("distribution"), QStringLiteral("Tantárgy és heti elosztás"),
         {"subject_time_window", "weekly_distribution"}},
        {QStringLiteral("block"), QStringLiteral("Órastruktúra és blokkok"),
         {"consecutive_lessons_required", "consecutive_lessons_avoid", "block_start_window", "block_forbidden_break"}},
        {QStringLiteral("relation"), QStringLiteral("Időkapcsolatok"), {"parallel_groups_same_time", "lesson_relation"}},
        {QStringLiteral("room"), QStringLiteral("Terem és feladatellátási hely"),
         {"room_unavailable_time", "room_weekly_minimum"}},
    };
    // The special category is filled from the catalogue, so it repeats types that the categories
    // above already hold. A type added to the catalogue therefore shows up here without a change
    // to this function.
    WizardCategory special{QStringLiteral("special"), QStringLiteral("Meglévő speciális szabályok"), {}};
    for (const RuleTypeLabel& entry : RULE_TYPE_LABELS) {
      // Room preference rules are left out because wizard_type_of never returns that type: such a
      // rule opens as a weekly room minimum or yields an empty type.
      if (entry.rule_type == ROOM_PREFERENCE_RULE_TYPE || entry.rule_type == u"student_conflict_groups_not_same_time") {
        continue;
      }
      special.types << entry.rule_type.toString();
    }
    result.push_back(special);
    return result;
  }();
  return categories;
}

// Special is skipped in the loop because it overlaps the other categories, and it doubles as the
// fallback. afternoon_load_limit gives "teacher", the first of its two categories. The fallback
// does not prove membership: student_conflict_groups_not_same_time gives "special" although that
// list leaves it out.
QString wizard_category_of(const QString& wizard_type) {
  for (const WizardCategory& category : wizard_categories()) {
    if (category.key != u"special" && category.types.contains(wizard_type)) return category.key;
  }
  return QStringLiteral("special");
}

// An empty list covers two cases: a type whose row has no targets, such as block_start_window, and
// a type without a row.
QStringList wizard_target_kinds(const QString& wizard_type) {
  const TypeEntry* entry = entry_of(wizard_type);
  return entry ? entry->targets : QStringList{};
}

std::set<WizardField> wizard_fields(const QString& wizard_type) {
  const TypeEntry* entry = entry_of(wizard_type);
  return entry ? entry->fields : std::set<WizardField>{};
}

// A type not named in this list starts as mandatory, and so does an unknown one. A new type that
// should start softer has to be added here.
QString wizard_default_level(const QString& wizard_type) {
  static const QStringList preferences = {"teacher_daily_min",   "teacher_daily_gaps_max",   "teacher_weekly_gaps_max",
                                          "subject_time_window", "consecutive_lessons_avoid", "daily_load_balance",
                                          "isolated_late_lesson"};
  return preferences.contains(wizard_type) ? QStringLiteral("recommended") : QStringLiteral("mandatory");
}

// Types without an example of their own fall back to their label, so the text is empty just when
// the type has neither.
QString wizard_example_text(const QString& wizard_type) {
  static const std::map<QString, QString> examples = {
      {"time_window_weekly_max", "Példa: a tanár az 1. órában hetente legfeljebb 2 alkalommal taníthat."},
      {"teacher_lunch_break_min", "Példa: 11:30 és 14:00 között legalább 30 perc összefüggő szabad idő."},
      {"afternoon_load_limit", "A profil délutáni küszöbétől számított fizikai periódusokat méri."},
      {"lesson_relation",
       "Két stabil foglalkozás időbeli kapcsolatát írja le. A váltott A/B kapcsolatnál válassz egy A- és egy "
       "B-hetes órakártyát; a hozzájuk párhuzamosított kártyák is együtt fognak mozogni."},
      {"group_placement_policy",
       "A szabály feljogosítja az automatikus tervezőt a kijelölt csoportok óráinak elhelyezésére."},
      {"consecutive_lessons_avoid",
       "A 2 érték azt jelenti, hogy ugyanannak a kijelölt osztálynak vagy csoportnak már két közvetlenül egymást "
       "követő órája sem engedélyezett. Más osztály órája külön számít."},
      {"class_daily_gaps_max",
       "A 0 érték kizárja az osztály vagy csoport első és utolsó tanórája közötti üres periódust."},
      {"room_weekly_minimum",
       "Példa: minden kijelölt B osztály heti testnevelésóráiból legalább 2 legyen a nagy-, 1 a kicsi "
       "tornateremben; az udvarok 0 minimum mellett tartalékként használhatók."},
  };
  const auto found = examples.find(wizard_type);
  return found != examples.end() ? found->second : wizard_type_label(wizard_type);
}

// The table has an entry for each type whose row in type_entries contains Primary. The generic
// text at the end is reached by the remaining types and by unknown ones; a new type with a Primary
// field would get it too until it has an entry here.
PrimaryValueCopy wizard_primary_value_copy(const QString& wizard_type) {
  static const std::map<QString, PrimaryValueCopy> copies = {
      {"teacher_daily_min", {"Minimum napi óraszám", "A kijelölt tanárnak egy tanítási napon legalább ennyi órája legyen.", "óra"}},
      {"teacher_daily_max", {"Maximum napi óraszám", "A kijelölt tanár napi terhelése ezt az értéket nem lépheti túl.", "óra"}},
      {"teacher_weekly_days_max", {"Tanítási napok heti maximuma", "A kijelölt tanár legfeljebb ennyi különböző napon tanítson.", "nap"}},
      {"teacher_consecutive_max", {"Egymást követő órák maximuma", "Ennél több tanóra ne kövesse egymást megszakítás nélkül.", "óra"}},
      {"teacher_daily_gaps_max", {"Napi lyukasórák maximuma", "Egy tanítási napon legfeljebb ennyi lyukasóra legyen.", "óra"}},
      {"teacher_weekly_gaps_max", {"Heti lyukasórák maximuma", "A teljes héten legfeljebb ennyi lyukasóra legyen.", "óra"}},
      {"teacher_daily_site_transitions_max", {"Napi telephelyváltások maximuma", "Egy napon legfeljebb ennyiszer kelljen telephelyet váltani.", "váltás"}},
      {"teacher_weekly_site_transitions_max", {"Heti telephelyváltások maximuma", "A teljes héten legfeljebb ennyi telephelyváltás legyen.", "váltás"}},
      {"class_daily_max", {"Maximum napi óraszám", "A kijelölt osztály napi óraszáma ezt az értéket nem lépheti túl. Ez osztályonkénti korlát; nem azonos az órarendi profil legkésőbbi periódusával.", "óra"}},
      {"class_daily_gaps_max", {"Tanulói lyukasórák napi maximuma", "A kijelölt osztály vagy csoport első és utolsó tanórája között legfeljebb ennyi üres periódus lehet. A 0 érték teljesen tiltja a napközbeni lyukasórát; a későbbi első órát önmagában nem tiltja.", "óra"}},
      {"time_window_weekly_max", {"Heti alkalmak maximuma", "A kiválasztott idősáv hetente legfeljebb ennyiszer fordulhat elő.", "alkalom"}},
      {"teacher_lunch_break_min", {"Minimum szabad ebédidő", "Legalább ennyi összefüggő szabad perc maradjon az ebédidősávban.", "perc"}},
      {"afternoon_load_limit", {"Délutáni terhelés maximuma", "A kiválasztott mérés szerinti délutáni terhelés felső határa.", ""}},
      {"daily_load_balance", {"Megengedett napi eltérés", "A legerősebb és leggyengébb nap terhelése legfeljebb ennyivel térjen el.", "óra"}},
      {"isolated_late_lesson", {"Minimum elválasztó lyuk", "Ekkora vagy nagyobb rés után számít egy késői óra izoláltnak.", "periódus"}},
      {"late_start_days_max", {"Késői kezdések heti maximuma", "Egy héten legfeljebb ennyi nap kezdődhet a kiválasztott időpont után.", "nap"}},
      {"weekly_distribution", {"Elosztási érték", "A választott heti elosztási módhoz tartozó kiemelt számérték.", ""}},
      {"lesson_relation", {"Minimum távolság", "A két foglalkozás között legalább ennyi periódus legyen.", "periódus"}},
  };
  const auto found = copies.find(wizard_type);
  if (found != copies.end()) return found->second;
  return {QStringLiteral("A szabály értéke"), QStringLiteral("Ez a szám határozza meg a szabály tényleges korlátját."), {}};
}

// The limit depends on the type alone, not on the chosen measurement: afternoon_load_limit allows
// 168 for its daily metric as well as its weekly ones.
int wizard_primary_maximum(const QString& wizard_type) {
  if (wizard_type == u"time_window_weekly_max" || wizard_type == u"afternoon_load_limit") return 168;
  if (wizard_type == u"teacher_lunch_break_min") return 240;
  return 120;
}

// The second string of an option is an identifier that wizard_config stores unchanged under
// metric, limit_mode or relation, so altering it breaks the match with rules already saved. The
// first string is display text and can change freely. The four types handled here are the ones
// with a Measurement field; others get an empty list.
std::vector<MeasurementOption> wizard_measurement_options(const QString& wizard_type) {
  if (wizard_type == u"afternoon_load_limit") {
    return {{"Napi délutáni periódusok", "daily_periods"}, {"Heti délutáni periódusok", "weekly_periods"},
            {"Heti délutáni napok", "weekly_days"}};
  }
  if (wizard_type == u"target_latest_period") {
    return {{"A kezdés korlátozott", "start"}, {"A teljes blokk befejezése korlátozott", "finish"}};
  }
  if (wizard_type == u"weekly_distribution") {
    return {{"Legalább N különböző nap", "min_distinct_days"}, {"Minimum tanítási nap-távolság", "min_day_gap"},
            {"Tantárgy napi alkalmainak maximuma", "daily_occurrence_max"}};
  }
  if (wizard_type == u"lesson_relation") {
    return {{"Minimum távolság", "minimum_gap"}, {"Közvetlenül kövesse", "immediately_follows"},
            {"Ne legyen közvetlenül utána", "not_adjacent"},
            {"Váltott A/B órák ugyanabban az időpontban", "alternating_same_time"},
            {"Ugyanabban az időpontban", "same_time"}};
  }
  return {};
}

// Takes the slider value, which runs opposite to the stored priority. Lower bounds are inclusive:
// 199 gives the first label, 200 the second, and 950 (stored priority 50) the last.
QString priority_label(int value) {
  if (value < 200) return QStringLiteral("Legalacsonyabb");
  if (value < 500) return QStringLiteral("Alacsony");
  if (value < 800) return QStringLiteral("Közepes");
  if (value < 950) return QStringLiteral("Normál");
  return QStringLiteral("Kiemelt");
}

// Works on the stored priority, where a smaller number is stronger. 200 and below reopens as very
// recommended, 750 and above as mild, and 201 to 749 as plain recommended. A mandatory rule
// ignores its priority here.
QString wizard_level_entry(const TimetableRule& rule) {
  if (rule.requirement_level == u"mandatory") return QStringLiteral("mandatory");
  if (rule.priority <= 200) return QStringLiteral("recommended_very");
  if (rule.priority >= 750) return QStringLiteral("recommended_mild");
  return QStringLiteral("recommended");
}

// The presence of the key decides, not its content, so a rule whose minimums object is empty still
// opens in the wizard. That is why wizard_config writes minimums_by_room even when no room has a
// positive minimum.
QString wizard_type_of(const TimetableRule& rule) {
  if (rule.rule_type == ROOM_PREFERENCE_RULE_TYPE) {
    return rule.config.contains(u"minimums_by_room") ? ROOM_WEEKLY_MINIMUM_EDITOR_TYPE.toString() : QString();
  }
  return rule.rule_type;
}

// Counterpart of wizard_type_of for saving. Two wizard types can lead to the same stored type, so
// the way back needs the configuration and not just the type.
QString stored_rule_type(const QString& wizard_type) {
  return wizard_type == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE ? ROOM_PREFERENCE_RULE_TYPE.toString() : wizard_type;
}

// Starts from a copy of the stored configuration and overwrites the keys of one branch. Keys left
// by another type would survive as well, so stored must belong to a rule of the same type. A type
// without a branch, such as parallel_groups_same_time, returns stored unchanged.
QJsonObject wizard_config(const QString& type, const RuleWizardValues& v, const QJsonObject& stored) {
  QJsonObject c = stored;
  const QString week = v.week_mode.isEmpty() ? QStringLiteral("every") : v.week_mode;
  const QString start = v.start.trimmed();
  const QString end = v.end.trimmed();
  // Types whose whole setting is one number. The same key may serve two types: max_lessons_per_day
  // belongs to both teacher_daily_max and class_daily_max, and the rule type tells them apart.
  static const std::map<QString, QString> primary_keys = {
      {"teacher_daily_min", "min_lessons_per_day"},
      {"teacher_daily_max", "max_lessons_per_day"},
      {"teacher_weekly_days_max", "max_days_per_week"},
      {"teacher_consecutive_max", "max_consecutive_lessons"},
      {"teacher_daily_gaps_max", "max_gaps_per_day"},
      {"teacher_weekly_gaps_max", "max_gaps_per_week"},
      {"teacher_daily_site_transitions_max", "max_site_transitions_per_day"},
      {"teacher_weekly_site_transitions_max", "max_site_transitions_per_week"},
      {"class_daily_max", "max_lessons_per_day"},
      {"class_daily_gaps_max", "max_gaps_per_day"}};
  if (const auto found = primary_keys.find(type); found != primary_keys.end()) {
    c[found->second] = v.primary;
  } else if (type == u"teacher_unavailable_time" || type == u"room_unavailable_time") {
    c["weekday"] = v.weekday;
    c["start_time"] = start;
    c["end_time"] = end;
  } else if (type == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    QJsonObject minimums;
    for (const auto& [room, minimum] : v.room_minimums) {
      // A zero minimum is not stored. With minimums A=2 and B=0 the object is {"A": 2};
      // wizard_values_of shows B as 0 again because it lists the rule's target rooms, so B must be
      // saved among those targets.
      if (minimum > 0) minimums[room] = minimum;
    }
    c["minimums_by_room"] = minimums;
    c["week_mode"] = week;
  } else if (type == u"group_placement_policy") {
    const bool periods = v.group_mode == u"allowed_periods";
    QJsonArray ids;
    // In the other mode the array stays empty but is still written below, which clears period ids
    // left from an earlier allowed_periods setting. The buffer is handled the opposite way: it is
    // written as 0 unless the mode is after_source_classes.
    if (periods) {
      for (const QString& id : v.group_period_ids) ids.append(id);
    }
    QJsonArray weekdays;
    // The source is a set, so the days are stored in ascending order without duplicates.
    for (int day : v.weekdays) weekdays.append(day);
    c["mode"] = v.group_mode;
    c["allowed_period_ids"] = ids;
    c["weekdays"] = weekdays;
    c["week_mode"] = week;
    c["buffer_periods"] = v.group_mode == u"after_source_classes" ? v.buffer : 0;
  } else if (type == u"subject_time_window") {
    c["earliest_time"] = start;
    c["latest_time"] = end;
  } else if (type == u"consecutive_lessons_required" || type == u"consecutive_lessons_avoid") {
    c["block_size"] = v.block_size;
  } else if (type == u"time_window_weekly_max") {
    c["period_ids"] = one_id(v.period_id);
    c["max_per_week"] = v.primary;
    c["week_mode"] = week;
    c["count_mode"] = QStringLiteral("occurrence");
  } else if (type == u"teacher_lunch_break_min") {
    c["start_time"] = start;
    c["end_time"] = end;
    c["min_free_minutes"] = v.primary;
    // The settings step has no field for the weekdays or the flag below, so both are written as
    // constants and replace stored values under these keys.
    c["weekdays"] = QJsonArray{1, 2, 3, 4, 5};
    c["only_if_before_and_after"] = true;
  } else if (type == u"afternoon_load_limit") {
    c["metric"] = v.measurement;
    c["maximum"] = v.primary;
    c["week_mode"] = week;
  } else if (type == u"daily_load_balance") {
    c["max_difference"] = v.primary;
    c["include_empty_days"] = v.include_empty;
    c["weekdays"] = QJsonArray{1, 2, 3, 4, 5};
    c["week_mode"] = week;
  } else if (type == u"isolated_late_lesson") {
    c["min_gap_periods"] = v.primary;
    c["week_mode"] = week;
  } else if (type == u"target_latest_period") {
    // Here the id is a plain value, not an array, with null for no choice. first_id reads null
    // back as no id.
    c["period_id"] = v.period_id ? QJsonValue(*v.period_id) : QJsonValue(QJsonValue::Null);
    c["limit_mode"] = v.measurement;
    c["week_mode"] = week;
  } else if (type == u"late_start_days_max") {
    c["earliest_period_id"] = v.period_id ? QJsonValue(*v.period_id) : QJsonValue(QJsonValue::Null);
    c["max_days_per_week"] = v.primary;
    c["week_mode"] = week;
  } else if (type == u"weekly_distribution") {
    c["metric"] = v.measurement;
    c["value"] = v.primary;
    // A structure is optional for this type, so no choice is stored as [] and not as the [null]
    // that one_id alone would give. The block types below store [null] for the same state.
    c["lesson_structure_ids"] = v.structure_id ? one_id(v.structure_id) : QJsonArray{};
    c["week_mode"] = week;
  } else if (type == u"lesson_relation") {
    c["relation"] = v.measurement;
    c["first_card_ids"] = one_id(v.first_card_id);
    c["second_card_ids"] = one_id(v.second_card_id);
    // The distance has a meaning for minimum_gap alone. With same_time and a primary value of 3
    // the stored number is 0, and the rule reopens with 0.
    c["minimum_periods"] = v.measurement == u"minimum_gap" ? v.primary : 0;
    c["minimum_minutes"] = 0;
    c["directed"] = true;
    c["same_day"] = true;
    c["allowed_break_ids"] = QJsonArray{};
    c["week_mode"] = QStringLiteral("every");
  } else if (type == u"block_start_window") {
    c["lesson_structure_ids"] = one_id(v.structure_id);
    // The block length is stored as a one-element array; wizard_values_of takes the first element,
    // so 3 becomes [3] and then 3 again.
    c["durations"] = QJsonArray{v.block_size};
    c["allowed_period_ids"] = one_id(v.period_id);
    c["week_mode"] = week;
  } else if (type == u"block_forbidden_break") {
    c["lesson_structure_ids"] = one_id(v.structure_id);
    c["durations"] = QJsonArray{v.block_size};
    c["break_ids"] = one_id(v.break_id);
    c["week_mode"] = week;
  }
  return c;
}

// Reads by key without looking at the rule type, apart from the room table at the end. A value
// whose key is absent keeps the default from RuleWizardValues or gets the same fallback here.
RuleWizardValues wizard_values_of(const TimetableRule& rule) {
  const QJsonObject& c = rule.config;
  RuleWizardValues v;
  // The first key present wins and ends the search, so the order counts if a configuration holds
  // several of them. A key that wizard_config starts to write from the primary value must be added
  // here, or the rule reopens with the default 7.
  for (const char* key : {"min_lessons_per_day", "max_lessons_per_day", "max_days_per_week", "max_consecutive_lessons",
                          "max_gaps_per_day", "max_gaps_per_week", "max_site_transitions_per_day",
                          "max_site_transitions_per_week", "max_per_week", "min_free_minutes", "maximum",
                          "max_difference", "min_gap_periods", "value", "minimum_periods"}) {
    if (c.contains(QLatin1String(key))) {
      v.primary = c.value(QLatin1String(key)).toInt();
      break;
    }
  }
  v.weekday = c.value(u"weekday").toInt(1);
  v.start = c.contains(u"start_time")      ? c.value(u"start_time").toString()
            : c.contains(u"earliest_time") ? c.value(u"earliest_time").toString()
                                           : QStringLiteral("08:00");
  v.end = c.contains(u"end_time")      ? c.value(u"end_time").toString()
          : c.contains(u"latest_time") ? c.value(u"latest_time").toString()
                                       : QStringLiteral("16:00");
  // block_size takes precedence over durations. Without either, or with an empty durations array,
  // the default of 2 stays.
  if (c.contains(u"block_size")) {
    v.block_size = c.value(u"block_size").toInt();
  } else if (c.value(u"durations").isArray() && !c.value(u"durations").toArray().isEmpty()) {
    v.block_size = c.value(u"durations").toArray().first().toInt();
  }
  v.week_mode = c.value(u"week_mode").toString(QStringLiteral("every"));
  // There is no break, so the last key present would win. wizard_config writes just one of the
  // three for a type, which keeps the result unambiguous.
  for (const char* key : {"metric", "limit_mode", "relation"}) {
    if (c.contains(QLatin1String(key))) v.measurement = c.value(QLatin1String(key)).toString();
  }
  v.include_empty = c.value(u"include_empty_days").toBool(false);
  const QString mode = c.value(u"mode").toString();
  // A missing or unknown mode is read as allowed_periods.
  v.group_mode = mode == u"after_source_classes" ? mode : QStringLiteral("allowed_periods");
  v.buffer = c.value(u"buffer_periods").toInt(0);
  if (c.value(u"weekdays").isArray()) {
    // The default set already holds 1 to 5 and must be emptied first: a stored [2, 4] would
    // otherwise reopen as all five days. Without a stored array the default remains.
    v.weekdays.clear();
    for (const QJsonValue& day : c.value(u"weekdays").toArray()) v.weekdays.insert(day.toInt());
  }
  for (const QJsonValue& id : c.value(u"allowed_period_ids").toArray()) {
    // Skips the null that one_id stores for an unfilled period.
    if (id.isString()) v.group_period_ids.insert(id.toString());
  }
  // allowed_period_ids is needed here for block_start_window, which keeps its single period under
  // that key. A group placement rule also gets a period_id this way, but its branch in
  // wizard_config does not use it.
  for (const char* key : {"period_id", "earliest_period_id", "period_ids", "allowed_period_ids"}) {
    if (const std::optional<QString> id = first_id(c, QString::fromLatin1(key))) {
      v.period_id = id;
      break;
    }
  }
  v.break_id = first_id(c, u"break_ids");
  v.structure_id = first_id(c, u"lesson_structure_ids");
  v.first_card_id = first_id(c, u"first_card_ids");
  v.second_card_id = first_id(c, u"second_card_ids");
  if (wizard_type_of(rule) == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    const QJsonObject minimums = c.value(u"minimums_by_room").toObject();
    // Goes through the target rooms rather than the stored object: a target without a stored
    // minimum appears with 0, and a stored minimum for a room that is no longer a target is
    // dropped.
    for (const QString& room : rule.targets.rooms) v.room_minimums[room] = minimums.value(room).toInt(0);
  }
  return v;
}

}  // namespace zorvek
