/*
 * Tests validate_rule_definition, which accepts a timetable rule or refuses it with one message.
 * valid_rule holds a well-formed rule for every type in the catalogue, and the small helpers after
 * it each return a copy with a single thing altered. A parameterised test then runs tables of such
 * altered rules, grouped by subject, and compares the whole message, where an empty one means
 * accepted. Because each case starts from a rule that is itself shown to pass, a refusal can be
 * traced to the alteration. The last test holds the catalogue and its labels together.
 */
#include "domain/rule_validation.h"

#include "domain/rule_catalog.h"
#include "tests/support/validation_message.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zorvek {
namespace {

// These templates take the configuration key as %1. Cases fill it in with arg, so a message that
// names the wrong key fails just as a wrong text does.
const QString PARAMETER = QStringLiteral("Érvénytelen szabályparaméter: %1.");
const QString TIME = QStringLiteral("Érvénytelen időpont: %1.");
const QString BOOLEAN = QStringLiteral("Érvénytelen logikai szabályparaméter: %1.");
// One message serves for empty lists, unsorted or repeated ids and entries that are not text.
// Rules that hold a single period id use it as well, with "ids" as the name in place of their own
// key.
const QString IDS = QStringLiteral("A(z) %1 stabil azonosítói legyenek rendezettek és egyediek.");
// Unknown and missing keys share this text, so a case cannot tell from the message which of the
// two was found.
const QString KEYS =
    QStringLiteral("A szabály konfigurációja ismeretlen vagy hiányos mezőt tartalmaz.");
const QString TARGETS = QStringLiteral("A szabályhoz nem megfelelő célpontok tartoznak.");

// Only what each rule needs is set here. The configuration version and the priority keep the
// defaults of TimetableRule, which have to be valid ones, since every accepted case relies on
// them.
TimetableRule rule_of(const QString& type, QJsonObject config, RuleTargets targets) {
  TimetableRule rule;
  rule.id = QStringLiteral("rule-1");
  rule.name = QStringLiteral("Szabály");
  rule.rule_type = type;
  // The mandatory level fits every type. The rule on student conflict groups refuses the
  // recommended level, so that could not serve as the common default.
  rule.requirement_level = QStringLiteral("mandatory");
  rule.config = std::move(config);
  rule.targets = std::move(targets);
  return rule;
}

const RuleTargets A_TEACHER{.teachers = {"t1"}};
const RuleTargets A_CLASS{.classes = {"c1"}};
// The ids stand in ascending order because targets must be sorted and unique; reversed, they would
// be refused before the rule's own checks are reached.
const RuleTargets TWO_GROUPS{.groups = {"g1", "g2"}};

// One well-formed rule of every type of the catalogue.
TimetableRule valid_rule(QStringView type) {
  // This goes with the room rule only. It leaves out applies_to, which the teacher rule may carry
  // but the room rule refuses as an unknown key.
  const QJsonObject unavailable{{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:30"}};
  // Many values sit right on a limit, such as 24 lessons a day, 7 days a week, 120 gaps, 168 per
  // week or 1440 minutes. Accepting these rules thus tests the inner side of the limit, and the
  // tables below add the first value outside it. When a value here is moved inwards, that half of
  // the check is lost. Lists of ids and weekdays must stay ascending, or the base rule itself is
  // refused.
  const QHash<QString, std::pair<QJsonObject, RuleTargets>> rules{
      {"teacher_daily_min", {{{"min_lessons_per_day", 1}}, A_TEACHER}},
      {"teacher_daily_max", {{{"max_lessons_per_day", 24}}, A_TEACHER}},
      {"teacher_weekly_days_max", {{{"max_days_per_week", 7}}, A_TEACHER}},
      {"teacher_consecutive_max", {{{"max_consecutive_lessons", 3}}, A_TEACHER}},
      {"teacher_daily_gaps_max", {{{"max_gaps_per_day", 0}}, A_TEACHER}},
      {"teacher_weekly_gaps_max", {{{"max_gaps_per_week", 120}}, A_TEACHER}},
      {"teacher_daily_site_transitions_max", {{{"max_site_transitions_per_day", 0}}, A_TEACHER}},
      {"teacher_weekly_site_transitions_max",
       {{{"max_site_transitions_per_week", 120}}, A_TEACHER}},
      {"class_daily_max", {{{"max_lessons_per_day", 7}}, A_CLASS}},
      {"class_daily_gaps_max", {{{"max_gaps_per_day", 1}}, {.groups = {"g1"}}}},
      {"teacher_unavailable_time",
       {{{"weekday", 5}, {"start_time", "00:00"}, {"end_time", "23:59"},
         {"applies_to", "all_activities"}},
        {.classes = {"c1"}, .schedule_profiles = {"p1"}}}},
      {"room_unavailable_time", {unavailable, {.rooms = {"r1"}, .schedule_profiles = {"p1"}}}},
      {"parallel_groups_same_time", {{}, TWO_GROUPS}},
      {"student_conflict_groups_not_same_time", {{}, TWO_GROUPS}},
      {"subject_time_window",
       {{{"earliest_time", "07:45"}, {"latest_time", "12:00"}},
        {.classes = {"c1"}, .subjects = {"s1"}}}},
      {"consecutive_lessons_required",
       {{{"block_size", 2}}, {.groups = {"g1"}, .subjects = {"s1"}}}},
      {"consecutive_lessons_avoid", {{{"block_size", 6}}, {.subjects = {"s1", "s2"}}}},
      {"time_window_weekly_max",
       {{{"period_ids", QJsonArray{"b1", "b2"}},
         {"max_per_week", 168},
         {"week_mode", "every"},
         {"count_mode", "period"}},
        {.teachers = {"t1"}, .schedule_profiles = {"p1"}}}},
      {"teacher_lunch_break_min",
       {{{"start_time", "11:00"},
         {"end_time", "14:00"},
         {"min_free_minutes", 30},
         {"weekdays", QJsonArray{1, 3}},
         {"only_if_before_and_after", false}},
        A_TEACHER}},
      {"afternoon_load_limit",
       {{{"metric", "weekly_days"}, {"maximum", 0}, {"week_mode", "A"}},
        {.groups = {"g1"}, .schedule_profiles = {"p1"}}}},
      {"daily_load_balance",
       {{{"max_difference", 2},
         {"include_empty_days", true},
         {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
         {"week_mode", "B"}},
        A_TEACHER}},
      {"isolated_late_lesson",
       {{{"min_gap_periods", 1}, {"week_mode", "every"}},
        {.teachers = {"t1"}, .schedule_profiles = {"p1"}}}},
      {"target_latest_period",
       {{{"period_id", "b7"}, {"limit_mode", "finish"}, {"week_mode", "every"}}, A_CLASS}},
      {"late_start_days_max",
       {{{"earliest_period_id", "b2"}, {"max_days_per_week", 0}, {"week_mode", "every"}},
        {.groups = {"g1"}}}},
      {"weekly_distribution",
       {{{"metric", "daily_occurrence_max"},
         {"value", 20},
         {"lesson_structure_ids", QJsonArray{}},
         {"week_mode", "every"}},
        {.subjects = {"s1"}}}},
      {"lesson_relation",
       {{{"relation", "alternating_same_time"},
         {"first_card_ids", QJsonArray{"k1"}},
         {"second_card_ids", QJsonArray{"k2"}},
         {"minimum_periods", 0},
         {"minimum_minutes", 1440},
         {"directed", true},
         {"same_day", false},
         {"allowed_break_ids", QJsonArray{}},
         {"week_mode", "every"}},
        {}}},
      {"block_start_window",
       {{{"lesson_structure_ids", QJsonArray{"ls1"}},
         {"durations", QJsonArray{2, 3}},
         {"week_mode", "every"},
         {"allowed_period_ids", QJsonArray{"b1"}}},
        {}}},
      {"block_forbidden_break",
       {{{"lesson_structure_ids", QJsonArray{"ls1", "ls2"}},
         {"durations", QJsonArray{3}},
         {"week_mode", "A"},
         {"break_ids", QJsonArray{"x1"}}},
        {}}},
      {"group_placement_policy",
       {{{"mode", "after_source_classes"},
         {"allowed_period_ids", QJsonArray{}},
         {"weekdays", QJsonArray{1, 5}},
         {"week_mode", "every"},
         {"buffer_periods", 2}},
        {.groups = {"g1"}}}},
      {"room_preference_policy", {{}, {.subjects = {"s1"}, .rooms = {"r1", "r2"}}}},
  };
  // For a type with no row, value gives an empty configuration and no targets instead of failing,
  // so a type added to the catalogue needs a row here too. The call returns a temporary, and
  // binding it to a const reference keeps it alive for as long as both names are used.
  const auto& [config, targets] = rules.value(type.toString());
  return rule_of(type.toString(), config, targets);
}

// The rule comes in by value, so the caller's rule stays as it was and calls can be nested to
// alter several keys. Inserting replaces a key that exists and adds one that does not, which lets
// the same helper make a wrong value or an unknown key.
TimetableRule with(TimetableRule rule, const QString& key, const QJsonValue& value) {
  rule.config.insert(key, value);
  return rule;
}

// Removing a key that is not there does nothing, so a misspelt name would leave the rule valid and
// the expected refusal would fail to appear.
TimetableRule without(TimetableRule rule, const QString& key) {
  rule.config.remove(key);
  return rule;
}

// Replaces the whole set of targets instead of adding to it. A case must therefore repeat each
// kind it wants to keep: giving only a teacher to teacher_unavailable_time also takes away the
// schedule profile, and that is what its case is after.
TimetableRule targeting(TimetableRule rule, RuleTargets targets) {
  rule.targets = std::move(targets);
  return rule;
}

// Serves the fields that lie outside configuration and targets, such as the type, the level, the
// version and the name. The change works on the local copy.
TimetableRule changed(TimetableRule rule, const std::function<void(TimetableRule&)>& change) {
  change(rule);
  return rule;
}

// Turns validation into a value that can be compared: the text of the refusal, or an empty string
// if the rule was accepted.
QString refusal(const TimetableRule& rule) {
  return validation_message([&rule] { validate_rule_definition(rule); });
}

TEST(RuleValidation, AcceptsAWellFormedRuleOfEveryType) {
  // The loop runs over the catalogue and not over the table in valid_rule, so a type that is in
  // the catalogue but has no row is still put to the test. EXPECT lets the loop go on, and the
  // type printed with a failure tells which one it was.
  for (const QStringView type : RULE_TYPES) {
    EXPECT_EQ(refusal(valid_rule(type)), QString()) << type.toString().toStdString();
  }
}

// The label is used only when a case is printed. The rule is built in full while the tables are
// set up, so the test body has nothing left to prepare.
struct RuleValidationCase {
  const char* label;
  TimetableRule rule;
  QString message;  // empty: accepted
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it a failing case would be shown as the raw bytes of the struct in place of its
// label.
void PrintTo(const RuleValidationCase& c, std::ostream* os) { *os << c.label; }

// The body is empty because the tests need no common state; the class is there to give TEST_P its
// parameter type.
class RuleValidationCaseTest : public testing::TestWithParam<RuleValidationCase> {};

TEST_P(RuleValidationCaseTest, GivesTheFirstFailure) {
  // A rule may break several demands at once, and just one message comes back. Comparing it
  // exactly therefore also fixes the order of the checks wherever a case breaks more than one, so
  // moving a check in the validator can change results here.
  EXPECT_EQ(refusal(GetParam().rule), GetParam().message);
}

// Type names are plain ASCII, so reading them as Latin-1 gives the same text as the catalogue has.
TimetableRule base(const char* type) { return valid_rule(QString::fromLatin1(type)); }

TimetableRule with_priority(int priority) {
  TimetableRule rule = base("teacher_daily_max");
  rule.priority = priority;
  return rule;
}

// The second form of the room rule, with a minimum for each room. Only r1 has one although r1 and
// r2 are both targeted, so a targeted room may go without a minimum; the opposite, a minimum for a
// room outside the targets, is refused.
const QJsonObject WEEKLY_MINIMUM{{"minimums_by_room", QJsonObject{{"r1", 2}}},
                                 {"week_mode", "every"}};
// This form asks for one subject, for classes or groups but not both, and for at least one room.
// Two classes are given to show that their number is not held to one.
const RuleTargets WEEKLY_MINIMUM_TARGETS{.classes = {"c1", "c2"}, .subjects = {"s1"},
                                         .rooms = {"r1", "r2"}};

// Covers the demands made on a rule whatever its type. The priority is tried on both sides of both
// limits: 0 and 1000 pass, -1 and 1001 do not. A name made of blanks and a tab counts as empty. A
// number has to be a whole JSON number, so true, 3.5 and the text "3" are each refused with the
// message for that key. The last case swaps the teacher for a class, which shows that having some
// target is not enough: its kind must suit the type.
INSTANTIATE_TEST_SUITE_P(
    General, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"unknown type", changed(base("teacher_daily_max"), [](auto& r) { r.rule_type = "x"; }),
             "Nem támogatott órarendi szabálytípus."},
        RuleValidationCase{"unknown level",
             changed(base("teacher_daily_max"), [](auto& r) { r.requirement_level = "optional"; }),
             "A szabály szintje kötelező vagy ajánlott lehet."},
        RuleValidationCase{"config version 2",
             changed(base("teacher_daily_max"), [](auto& r) { r.config_version = 2; }),
             "Nem támogatott szabálykonfiguráció."},
        RuleValidationCase{"priority 1001", with_priority(1001), "A prioritás 0 és 1000 közé essen."},
        RuleValidationCase{"priority -1", with_priority(-1), "A prioritás 0 és 1000 közé essen."},
        RuleValidationCase{"priority 0", with_priority(0), ""},
        RuleValidationCase{"priority 1000", with_priority(1000), ""},
        RuleValidationCase{"blank name", changed(base("teacher_daily_max"), [](auto& r) { r.name = " \t "; }),
             "A szabály neve nem lehet üres."},
        RuleValidationCase{"descending teachers",
             targeting(base("teacher_daily_max"), {.teachers = {"t2", "t1"}}),
             "A szabály célpontjai legyenek rendezettek és egyediek."},
        RuleValidationCase{"repeated room", targeting(base("room_preference_policy"),
                                        {.subjects = {"s1"}, .rooms = {"r1", "r1"}}),
             "A szabály célpontjai legyenek rendezettek és egyediek."},
        RuleValidationCase{"extra key", with(base("teacher_daily_max"), "extra", 1), KEYS},
        RuleValidationCase{"missing key", without(base("teacher_daily_max"), "max_lessons_per_day"), KEYS},
        RuleValidationCase{"boolean as number", with(base("teacher_daily_max"), "max_lessons_per_day", true),
             PARAMETER.arg("max_lessons_per_day")},
        RuleValidationCase{"fraction as number", with(base("teacher_daily_max"), "max_lessons_per_day", 3.5),
             PARAMETER.arg("max_lessons_per_day")},
        RuleValidationCase{"text as number", with(base("teacher_daily_max"), "max_lessons_per_day", "3"),
             PARAMETER.arg("max_lessons_per_day")},
        RuleValidationCase{"missing target", targeting(base("teacher_daily_max"), A_CLASS), TARGETS}));

// Each number here is the first one outside its range, while valid_rule mostly holds the last one
// inside: 24 lessons pass and 25 do not, 120 weekly gaps pass and 121 do not. The lower ends
// differ by meaning. Zero gaps is a sensible maximum, so only -1 is refused, but a daily minimum,
// a run of lessons or a class's daily maximum of 0 is refused. The target cases show that a group
// alone may carry the limit on daily gaps, but not the one on daily lessons.
INSTANTIATE_TEST_SUITE_P(
    Limits, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"daily min 0", with(base("teacher_daily_min"), "min_lessons_per_day", 0),
             PARAMETER.arg("min_lessons_per_day")},
        RuleValidationCase{"daily max 25", with(base("teacher_daily_max"), "max_lessons_per_day", 25),
             PARAMETER.arg("max_lessons_per_day")},
        RuleValidationCase{"weekly days 8", with(base("teacher_weekly_days_max"), "max_days_per_week", 8),
             PARAMETER.arg("max_days_per_week")},
        RuleValidationCase{"consecutive 0",
             with(base("teacher_consecutive_max"), "max_consecutive_lessons", 0),
             PARAMETER.arg("max_consecutive_lessons")},
        RuleValidationCase{"daily gaps -1", with(base("teacher_daily_gaps_max"), "max_gaps_per_day", -1),
             PARAMETER.arg("max_gaps_per_day")},
        RuleValidationCase{"weekly gaps 121", with(base("teacher_weekly_gaps_max"), "max_gaps_per_week", 121),
             PARAMETER.arg("max_gaps_per_week")},
        RuleValidationCase{"daily transitions 25", with(base("teacher_daily_site_transitions_max"),
                                          "max_site_transitions_per_day", 25),
             PARAMETER.arg("max_site_transitions_per_day")},
        RuleValidationCase{"weekly transitions 121", with(base("teacher_weekly_site_transitions_max"),
                                            "max_site_transitions_per_week", 121),
             PARAMETER.arg("max_site_transitions_per_week")},
        RuleValidationCase{"class daily max 0", with(base("class_daily_max"), "max_lessons_per_day", 0),
             PARAMETER.arg("max_lessons_per_day")},
        RuleValidationCase{"class daily max on a group", targeting(base("class_daily_max"), {.groups = {"g1"}}),
             TARGETS},
        RuleValidationCase{"class gaps 25", with(base("class_daily_gaps_max"), "max_gaps_per_day", 25),
             PARAMETER.arg("max_gaps_per_day")},
        RuleValidationCase{"class gaps on a teacher", targeting(base("class_daily_gaps_max"), A_TEACHER),
             TARGETS}));

// Times need two digits for hours and for minutes, in ASCII, from 00:00 to 23:59. A window must
// start before it ends: with the base start of 00:00 an end of 00:00 is refused, and so is a
// subject window from 07:45 to 07:45. The key applies_to may be left out for teachers but must
// then keep to its choices if present; for rooms it is unknown. An unavailable time needs both a
// schedule profile and someone or something it applies to, so either one alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Times, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"unavailable without applies_to",
             without(base("teacher_unavailable_time"), "applies_to"), ""},
        RuleValidationCase{"unavailable applies_to outside its choices",
             with(base("teacher_unavailable_time"), "applies_to", "lessons"),
             PARAMETER.arg("applies_to")},
        RuleValidationCase{"unavailable without weekday", without(base("teacher_unavailable_time"), "weekday"),
             KEYS},
        RuleValidationCase{"unavailable weekday 0", with(base("teacher_unavailable_time"), "weekday", 0),
             PARAMETER.arg("weekday")},
        RuleValidationCase{"one-digit hour", with(base("teacher_unavailable_time"), "start_time", "8:00"),
             TIME.arg("start_time")},
        RuleValidationCase{"hour 24", with(base("teacher_unavailable_time"), "start_time", "24:00"),
             TIME.arg("start_time")},
        RuleValidationCase{"minute 60", with(base("room_unavailable_time"), "end_time", "10:60"),
             TIME.arg("end_time")},
        RuleValidationCase{"time with other digits", with(base("room_unavailable_time"), "start_time", "٠٨:٠٠"),
             TIME.arg("start_time")},
        RuleValidationCase{"unavailable start equals end",
             with(base("teacher_unavailable_time"), "end_time", "00:00"),
             "A tiltott időszak kezdete előzze meg a végét."},
        RuleValidationCase{"room unavailable end before start",
             with(base("room_unavailable_time"), "end_time", "07:00"),
             "A tiltott időszak kezdete előzze meg a végét."},
        RuleValidationCase{"unavailable without a profile",
             targeting(base("teacher_unavailable_time"), {.teachers = {"t1"}}), TARGETS},
        RuleValidationCase{"unavailable with only a profile",
             targeting(base("teacher_unavailable_time"), {.schedule_profiles = {"p1"}}), TARGETS},
        RuleValidationCase{"room unavailable without a room",
             targeting(base("room_unavailable_time"), {.schedule_profiles = {"p1"}}), TARGETS},
        RuleValidationCase{"room unavailable with applies_to",
             with(base("room_unavailable_time"), "applies_to", "all_activities"), KEYS},
        RuleValidationCase{"time window reversed", with(base("subject_time_window"), "latest_time", "07:45"),
             "A tantárgyi időablak kezdete előzze meg a végét."},
        RuleValidationCase{"time window with two subjects",
             targeting(base("subject_time_window"), {.classes = {"c1"}, .subjects = {"s1", "s2"}}),
             TARGETS},
        RuleValidationCase{"time window without a class", targeting(base("subject_time_window"),
                                                      {.subjects = {"s1"}}),
             TARGETS}));

// Parallel groups need at least two groups and may name a class as well, whereas a student
// conflict group takes groups only. Its case with a class has two groups, so the count is met and
// the special message can appear; it must also be mandatory. Block sizes run from 2 to 6, both of
// which the base rules use. Durations are a non-empty ascending choice from 2 and 3, so 3, 2 is
// refused for its order alone. The week mode "pending" is valid on a lesson card but not in a
// rule.
INSTANTIATE_TEST_SUITE_P(
    GroupsAndBlocks, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"parallel with one group", targeting(base("parallel_groups_same_time"),
                                                  {.groups = {"g1"}}),
             TARGETS},
        RuleValidationCase{"parallel with a configuration", with(base("parallel_groups_same_time"), "x", 1),
             KEYS},
        RuleValidationCase{"parallel with a class too",
             targeting(base("parallel_groups_same_time"),
                       {.classes = {"c1"}, .groups = {"g1", "g2"}}),
             ""},
        RuleValidationCase{"recommended conflict group",
             changed(base("student_conflict_groups_not_same_time"),
                     [](auto& r) { r.requirement_level = "recommended"; }),
             TARGETS},
        RuleValidationCase{"conflict group with one group",
             targeting(base("student_conflict_groups_not_same_time"), {.groups = {"g1"}}), TARGETS},
        RuleValidationCase{"conflict group with a class",
             targeting(base("student_conflict_groups_not_same_time"),
                       {.classes = {"c1"}, .groups = {"g1", "g2"}}),
             "Az ütközési csoport kizárólag ZORVEK-csoportokra hivatkozhat."},
        RuleValidationCase{"block size 1", with(base("consecutive_lessons_required"), "block_size", 1),
             PARAMETER.arg("block_size")},
        RuleValidationCase{"block size 7", with(base("consecutive_lessons_avoid"), "block_size", 7),
             PARAMETER.arg("block_size")},
        RuleValidationCase{"required block without subject",
             targeting(base("consecutive_lessons_required"), {.groups = {"g1"}}), TARGETS},
        RuleValidationCase{"avoided block on a room", targeting(base("consecutive_lessons_avoid"),
                                                  {.rooms = {"r1"}}),
             TARGETS},
        RuleValidationCase{"block start window durations 3, 2",
             with(base("block_start_window"), "durations", QJsonArray{3, 2}),
             "A blokkhossz csak rendezett 2/3 érték lehet."},
        RuleValidationCase{"block start window duration 4",
             with(base("block_start_window"), "durations", QJsonArray{2, 4}),
             "A blokkhossz csak rendezett 2/3 érték lehet."},
        RuleValidationCase{"block break durations empty",
             with(base("block_forbidden_break"), "durations", QJsonArray{}),
             "A blokkhossz csak rendezett 2/3 érték lehet."},
        RuleValidationCase{"block start window without structures",
             with(base("block_start_window"), "lesson_structure_ids", QJsonArray{}),
             IDS.arg("lesson_structure_ids")},
        RuleValidationCase{"block start window without periods",
             with(base("block_start_window"), "allowed_period_ids", QJsonArray{}),
             IDS.arg("allowed_period_ids")},
        RuleValidationCase{"block break with repeated breaks",
             with(base("block_forbidden_break"), "break_ids", QJsonArray{"x1", "x1"}),
             IDS.arg("break_ids")},
        RuleValidationCase{"block break week mode pending",
             with(base("block_forbidden_break"), "week_mode", "pending"),
             PARAMETER.arg("week_mode")}));

// Lists of periods must be non-empty, ascending and made of text, so ["b2", "b1"] and ["b1", 2]
// get the same message. Weekdays are ascending numbers from 1 to 7 without repeats, and the text
// "1" does not count as a number. The wording for bad weekdays depends on the type, as the lunch
// and balance cases show. Flags must be JSON booleans, so neither 1 nor "true" will do. A single
// period id, if empty or not text, is reported under the name "ids" and not under its key.
INSTANTIATE_TEST_SUITE_P(
    Extended, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"time window without periods",
             with(base("time_window_weekly_max"), "period_ids", QJsonArray{}),
             IDS.arg("period_ids")},
        RuleValidationCase{"time window with unsorted periods",
             with(base("time_window_weekly_max"), "period_ids", QJsonArray{"b2", "b1"}),
             IDS.arg("period_ids")},
        RuleValidationCase{"time window with a number among periods",
             with(base("time_window_weekly_max"), "period_ids", QJsonArray{"b1", 2}),
             IDS.arg("period_ids")},
        RuleValidationCase{"time window max 169", with(base("time_window_weekly_max"), "max_per_week", 169),
             PARAMETER.arg("max_per_week")},
        RuleValidationCase{"time window count mode", with(base("time_window_weekly_max"), "count_mode", "days"),
             PARAMETER.arg("count_mode")},
        RuleValidationCase{"time window without a profile",
             targeting(base("time_window_weekly_max"), A_TEACHER), TARGETS},
        RuleValidationCase{"lunch weekdays 3, 1",
             with(base("teacher_lunch_break_min"), "weekdays", QJsonArray{3, 1}),
             "Az ebédszünet napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"lunch weekdays empty",
             with(base("teacher_lunch_break_min"), "weekdays", QJsonArray{}),
             "Az ebédszünet napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"lunch weekday 8", with(base("teacher_lunch_break_min"), "weekdays", QJsonArray{1, 8}),
             "Az ebédszünet napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"lunch weekday as text",
             with(base("teacher_lunch_break_min"), "weekdays", QJsonArray{"1"}),
             "Az ebédszünet napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"lunch window reversed", with(base("teacher_lunch_break_min"), "end_time", "10:00"),
             "Az ebédablak kezdete előzze meg a végét."},
        RuleValidationCase{"lunch minutes 241", with(base("teacher_lunch_break_min"), "min_free_minutes", 241),
             PARAMETER.arg("min_free_minutes")},
        RuleValidationCase{"lunch flag as 1",
             with(base("teacher_lunch_break_min"), "only_if_before_and_after", 1),
             BOOLEAN.arg("only_if_before_and_after")},
        RuleValidationCase{"afternoon metric", with(base("afternoon_load_limit"), "metric", "days"),
             PARAMETER.arg("metric")},
        RuleValidationCase{"afternoon without a profile",
             targeting(base("afternoon_load_limit"), {.groups = {"g1"}}), TARGETS},
        RuleValidationCase{"balance weekdays repeated",
             with(base("daily_load_balance"), "weekdays", QJsonArray{2, 2}),
             "A terhelésvizsgálat napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"balance flag as text", with(base("daily_load_balance"), "include_empty_days", "true"),
             BOOLEAN.arg("include_empty_days")},
        RuleValidationCase{"balance on a subject", targeting(base("daily_load_balance"), {.subjects = {"s1"}}),
             TARGETS},
        RuleValidationCase{"isolated late gap 0", with(base("isolated_late_lesson"), "min_gap_periods", 0),
             PARAMETER.arg("min_gap_periods")},
        RuleValidationCase{"latest period empty", with(base("target_latest_period"), "period_id", ""),
             IDS.arg("ids")},
        RuleValidationCase{"latest period as number", with(base("target_latest_period"), "period_id", 7),
             IDS.arg("ids")},
        RuleValidationCase{"latest period limit mode", with(base("target_latest_period"), "limit_mode", "end"),
             PARAMETER.arg("limit_mode")},
        RuleValidationCase{"late start empty period", with(base("late_start_days_max"), "earliest_period_id", ""),
             IDS.arg("ids")},
        RuleValidationCase{"late start days 8", with(base("late_start_days_max"), "max_days_per_week", 8),
             PARAMETER.arg("max_days_per_week")},
        RuleValidationCase{"late start on a teacher", targeting(base("late_start_days_max"), A_TEACHER),
             TARGETS}));

// The upper limit of "value" depends on the metric. The base has 20 with the daily occurrence
// metric, where 25 is too many; for distinct days 7 passes and 8 does not. That is why those cases
// set both keys, as changing the metric alone would leave 20. A distribution may rest on targets
// or on lesson structures, but not on neither. The alternating relation takes exactly one card on
// each side, while minimum_gap accepts k1 and k3 together. Targets on a relation are optional: the
// base has none.
INSTANTIATE_TEST_SUITE_P(
    DistributionAndRelations, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"distinct days 8",
             with(with(base("weekly_distribution"), "metric", "min_distinct_days"), "value", 8),
             PARAMETER.arg("value")},
        RuleValidationCase{"distinct days 7",
             with(with(base("weekly_distribution"), "metric", "min_distinct_days"), "value", 7),
             ""},
        RuleValidationCase{"daily occurrence 25", with(base("weekly_distribution"), "value", 25),
             PARAMETER.arg("value")},
        RuleValidationCase{"distribution without targets or structures",
             targeting(base("weekly_distribution"), {}), TARGETS},
        RuleValidationCase{"distribution on structures alone",
             targeting(with(base("weekly_distribution"), "lesson_structure_ids", QJsonArray{"ls1"}),
                       {}),
             ""},
        RuleValidationCase{"distribution with unsorted structures",
             with(base("weekly_distribution"), "lesson_structure_ids", QJsonArray{"b", "a"}),
             IDS.arg("lesson_structure_ids")},
        RuleValidationCase{"relation with targets",
             targeting(base("lesson_relation"), {.teachers = {"t1"}, .rooms = {"r1"}}), ""},
        RuleValidationCase{"alternating with two first cards",
             with(base("lesson_relation"), "first_card_ids", QJsonArray{"k1", "k3"}),
             "A váltott A/B időkapcsolathoz oldalanként pontosan egy órakártyát kell "
             "kiválasztani."},
        RuleValidationCase{"minimum gap with two first cards",
             with(with(base("lesson_relation"), "relation", "minimum_gap"), "first_card_ids",
                  QJsonArray{"k1", "k3"}),
             ""},
        RuleValidationCase{"relation without second cards",
             with(base("lesson_relation"), "second_card_ids", QJsonArray{}),
             IDS.arg("second_card_ids")},
        RuleValidationCase{"relation minutes 1441", with(base("lesson_relation"), "minimum_minutes", 1441),
             PARAMETER.arg("minimum_minutes")},
        RuleValidationCase{"relation same_day as 0", with(base("lesson_relation"), "same_day", 0),
             BOOLEAN.arg("same_day")},
        RuleValidationCase{"relation kind", with(base("lesson_relation"), "relation", "before"),
             PARAMETER.arg("relation")}));

// Placement has two modes with opposite needs: after_source_classes allows a buffer but no
// periods, allowed_periods needs periods and a buffer of 0. The base has buffer 2 and no periods,
// so the case without a period first sets the buffer to 0. With an empty configuration the room
// rule takes one subject or one teacher, plus rooms. Its weekly form needs both keys, takes
// classes or groups but not both, and wants a non-empty map of minimums from 1 to 168 for targeted
// rooms, so r9 is refused.
INSTANTIATE_TEST_SUITE_P(
    Policies, RuleValidationCaseTest,
    testing::Values(
        RuleValidationCase{"placement after classes with a class target",
             targeting(base("group_placement_policy"), {.classes = {"c1"}, .groups = {"g1"}}),
             "A csoport automatikus elhelyezési szabálya csak csoportokra hivatkozhat."},
        RuleValidationCase{"placement without groups", targeting(base("group_placement_policy"), A_CLASS),
             TARGETS},
        RuleValidationCase{"placement after classes with periods",
             with(base("group_placement_policy"), "allowed_period_ids", QJsonArray{"b1"}),
             "A tanórák utáni elhelyezéshez nem tartozhat fix perióduslista."},
        RuleValidationCase{"placement in periods without a period",
             with(with(base("group_placement_policy"), "mode", "allowed_periods"), "buffer_periods",
                  0),
             "A kijelölt periódusos elhelyezéshez legalább egy periódus szükséges."},
        RuleValidationCase{"placement in periods with a buffer",
             with(with(base("group_placement_policy"), "mode", "allowed_periods"),
                  "allowed_period_ids", QJsonArray{"b1"}),
             "A perióduspuffer csak a tanórák utáni elhelyezésnél használható."},
        RuleValidationCase{"placement in periods",
             with(with(with(base("group_placement_policy"), "mode", "allowed_periods"),
                       "allowed_period_ids", QJsonArray{"b1"}),
                  "buffer_periods", 0),
             ""},
        RuleValidationCase{"placement buffer 5", with(base("group_placement_policy"), "buffer_periods", 5),
             PARAMETER.arg("buffer_periods")},
        RuleValidationCase{"placement weekdays", with(base("group_placement_policy"), "weekdays", QJsonArray{0}),
             "A csoport elhelyezési napjai legyenek egyedi 1–7 értékek."},
        RuleValidationCase{"placement mode", with(base("group_placement_policy"), "mode", "anywhere"),
             PARAMETER.arg("mode")},
        RuleValidationCase{"room requirement for a teacher",
             targeting(base("room_preference_policy"), {.teachers = {"t1"}, .rooms = {"r1"}}), ""},
        RuleValidationCase{"room requirement for a subject and a teacher",
             targeting(base("room_preference_policy"),
                       {.teachers = {"t1"}, .subjects = {"s1"}, .rooms = {"r1"}}),
             "A teremigényhez egy tantárgy vagy tanár és legalább egy terem szükséges."},
        RuleValidationCase{"room requirement without a room",
             targeting(base("room_preference_policy"), {.subjects = {"s1"}}),
             "A teremigényhez egy tantárgy vagy tanár és legalább egy terem szükséges."},
        RuleValidationCase{"room requirement with a class",
             targeting(base("room_preference_policy"),
                       {.classes = {"c1"}, .subjects = {"s1"}, .rooms = {"r1"}}),
             "A teremigény csak egy tantárgyhoz vagy egy tanárhoz tartozhat."},
        RuleValidationCase{"room preference with one of the two keys",
             targeting(rule_of("room_preference_policy", {{"week_mode", "every"}},
                               WEEKLY_MINIMUM_TARGETS),
                       WEEKLY_MINIMUM_TARGETS),
             KEYS},
        RuleValidationCase{"weekly room minimum",
             rule_of("room_preference_policy", WEEKLY_MINIMUM, WEEKLY_MINIMUM_TARGETS), ""},
        RuleValidationCase{"weekly room minimum for groups",
             rule_of("room_preference_policy", WEEKLY_MINIMUM,
                     {.groups = {"g1"}, .subjects = {"s1"}, .rooms = {"r1"}}),
             ""},
        RuleValidationCase{"weekly room minimum for classes and groups",
             rule_of("room_preference_policy", WEEKLY_MINIMUM,
                     {.classes = {"c1"}, .groups = {"g1"}, .subjects = {"s1"}, .rooms = {"r1"}}),
             "A heti teremminimumhoz egy tantárgy, osztályok vagy csoportok, valamint legalább "
             "egy terem szükséges."},
        RuleValidationCase{"weekly room minimum with a teacher",
             rule_of("room_preference_policy", WEEKLY_MINIMUM,
                     {.teachers = {"t1"}, .classes = {"c1"}, .subjects = {"s1"}, .rooms = {"r1"}}),
             "A heti teremminimumhoz egy tantárgy, osztályok vagy csoportok, valamint legalább "
             "egy terem szükséges."},
        RuleValidationCase{"weekly room minimum for a room not targeted",
             rule_of("room_preference_policy",
                     {{"minimums_by_room", QJsonObject{{"r9", 2}}}, {"week_mode", "every"}},
                     WEEKLY_MINIMUM_TARGETS),
             "A heti teremminimumok 1 és 168 közötti értékek legyenek a kiválasztott termekhez."},
        RuleValidationCase{"weekly room minimum of 169",
             rule_of("room_preference_policy",
                     {{"minimums_by_room", QJsonObject{{"r1", 169}}}, {"week_mode", "every"}},
                     WEEKLY_MINIMUM_TARGETS),
             "A heti teremminimumok 1 és 168 közötti értékek legyenek a kiválasztott termekhez."},
        RuleValidationCase{"weekly room minimum map empty",
             rule_of("room_preference_policy",
                     {{"minimums_by_room", QJsonObject{}}, {"week_mode", "every"}},
                     WEEKLY_MINIMUM_TARGETS),
             "A heti teremminimumok 1 és 168 közötti értékek legyenek a kiválasztott termekhez."},
        RuleValidationCase{"weekly room minimum week mode after the map",
             rule_of("room_preference_policy",
                     {{"minimums_by_room", QJsonObject{{"r1", 2}}}, {"week_mode", "pending"}},
                     WEEKLY_MINIMUM_TARGETS),
             PARAMETER.arg("week_mode")}));

TEST(RuleCatalogue, LabelsEveryTypeInCatalogueOrder) {
  // The count is fixed on purpose: adding a type to the catalogue or dropping one has to be
  // followed here. ASSERT ends the test at once, so front and back are not called on an empty
  // list.
  ASSERT_EQ(RULE_TYPES.size(), 30U);
  EXPECT_EQ(RULE_TYPES.front(), u"teacher_daily_min");
  // The order of the catalogue is part of what is tested, with the daily minimum first and the
  // room rule last.
  EXPECT_EQ(RULE_TYPES.back(), ROOM_PREFERENCE_RULE_TYPE);
  EXPECT_EQ(rule_type_label(u"teacher_daily_min"), QStringLiteral("Tanár napi minimuma"));
  EXPECT_EQ(rule_type_label(u"room_preference_policy"), QStringLiteral("Teremigény"));
  // An unknown type yields an empty label and no error, so a caller that needs to tell them apart
  // has to look at the text.
  EXPECT_EQ(rule_type_label(u"nonexistent"), QString());
  for (const QStringView type : RULE_TYPES) {
    // The lookup gives a pointer, and a null one ends the test here, before the entry is read on
    // the following lines.
    const RuleTypeEntry* type_entry = rule_type_entry(type);
    ASSERT_NE(type_entry, nullptr) << type.toString().toStdString();
    // Comparing the name as well catches a lookup that finds some entry, but the entry of another
    // type.
    EXPECT_EQ(type_entry->rule_type, type);
  }
}

}  // namespace
}  // namespace zorvek
