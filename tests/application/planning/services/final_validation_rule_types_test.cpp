// A plan that breaks a mandatory rule must never come out of the final validation: whatever
// the engine's own searches judged, the final check sees every rule type of the catalogue,
// and the planned cards that break one go back. One case per rule type: a small school where
// the planned cells break exactly one mandatory rule of that type.

#include "application/checks/check_service.h"
#include "application/planning/services/final_validation_recovery.h"

#include "domain/errors.h"
#include "domain/rule_catalog.h"
#include "tests/application/planning/batch_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// One case is filled in by position, so the order of the fields is part of how cases() reads. The
// parameterised test builds the rule from targets and config, calls setup before the project is
// completed and finish after it, then moves the cards of plan.
struct RuleTypeCase {
  RuleTargets targets;
  QJsonObject config;
  // The cards are moved in this order. Apart from "a", "b", "c" and "r", which the test adds
  // itself, a card named here has to be created by setup.
  std::vector<std::pair<QString, GridCell>> plan;  // card → cell of profile "p" (row l1.., column d1..)
  // Called after the rule has been added, so config may already name ids that setup creates only
  // now, such as "st", "br" or "g1c". Left empty, it is skipped.
  std::function<void(BatchSchool&)> setup{};
  // Runs on the completed project, for what the completion overwrites (the rooms' sites).
  std::function<void(ProjectAggregate&)> finish{};
};

// A cell is {row, column}, both counted from zero: {4, 0} is period l5 on day d1, and {0, 2} is
// period l1 on day d3.
const GridCell MONDAY_FIRST{0, 0};
const GridCell MONDAY_SECOND{1, 0};
const GridCell MONDAY_THIRD{2, 0};
const GridCell MONDAY_FIFTH{4, 0};
const GridCell MONDAY_SIXTH{5, 0};
const GridCell TUESDAY_FIRST{0, 1};
const GridCell WEDNESDAY_FIRST{0, 2};

const RuleTargets TEACHER{.teachers = {"t1"}};
const RuleTargets CLASS{.classes = {"k1"}};
const RuleTargets TEACHER_IN_PROFILE{.teachers = {"t1"}, .schedule_profiles = {"p"}};
const RuleTargets CLASS_IN_PROFILE{.classes = {"k1"}, .schedule_profiles = {"p"}};
const RuleTargets GROUPS{.groups = {"g1", "g2"}};

// Room r1 at the school's site, room r2 at a second site ten minutes away, and card "s" of
// teacher t1 in room r2, so that a day with "r" and "s" changes site once.
RuleTypeCase site_change(const QString& key) {
  // The key alone tells the daily case from the weekly one. The limit is 0 in both, and "r" in the
  // first period followed by "s" in the second makes one change of site, which is one too many.
  return {TEACHER,
          {{key, 0}},
          {{"r", MONDAY_FIRST}, {"s", MONDAY_SECOND}},
          [](BatchSchool& school) { school.add_card("s", {.teacher = "t1", .room = QString("r2")}); },
          [](ProjectAggregate& project) {
            testing::put(project.sites, Site{.id = "s2", .institution_id = "inst", .name = "Telephely"});
            project.rooms.mutable_at("r2").site_id = "s2";
            // A travel time holds for one direction only, so the pair is stored twice, under the
            // ids "s1s2" and "s2s1".
            for (const auto& [from, to] : {std::pair{"s1", "s2"}, std::pair{"s2", "s1"}}) {
              testing::put(project.site_travel_times,
                           SiteTravelTime{.id = QString(from) + to, .from_site_id = from, .to_site_id = to,
                                          .travel_minutes = 5});
            }
          }};
}

// Groups "g1" and "g2" of class k1 with cards "g1c" (teacher t1) and "g2c" (teacher t2).
void two_groups(BatchSchool& school) {
  school.add_group("g1", "Angol 1");
  school.add_group("g2", "Angol 2");
  // The two cards have different teachers, so a teacher clash never adds a second error to a case
  // that uses both. The parallel groups case puts them in the first and second period, where they
  // fail to meet.
  school.add_card("g1c", {.teacher = "t1", .group = QString("g1")});
  school.add_card("g2c", {.teacher = "t2", .group = QString("g2")});
}

// The double lesson "blk" of teacher t1, the only occurrence of lesson structure "st".
void structured_double(BatchSchool& school) {
  // With a duration of 2 the card covers two rows from its cell: planned at {1, 0} it fills l2 and
  // l3, and its start in l2 is outside a window that allows only l1.
  school.add_card("blk", {.teacher = "t1", .duration = 2});
  testing::put(school.project.lesson_structures,
               LessonStructure{.id = "st", .display_name = "Dupla", .mode = "custom",
                               .required_weekly_weight_half_units = 4});
  // This one occurrence carries the full 4 half units the structure requires, and its duration of
  // 2 matches the card's.
  testing::put(school.project.lesson_structure_occurrences,
               LessonStructureOccurrence{.id = "o-blk", .structure_id = "st", .lesson_card_id = "blk",
                                         .duration_units = 2, .weekly_weight_half_units = 4});
}

// Group "g1" of class k1 and group "g2" of class k3, which may meet at one time but for a
// conflict group.
void groups_of_two_classes(BatchSchool& school) {
  // Separate classes and separate teachers let both cards stand in the same cell without any other
  // clash, so the conflict group rule is the only one the case breaks.
  school.add_class("k3");
  school.project.classes.mutable_at("k3").site_id = "s1";
  school.add_group("g1", "Angol 1");
  school.add_group("g2", "Angol 2", {"k3"});
  school.add_card("g1c", {.teacher = "t1", .group = QString("g1")});
  school.add_card("g2c", {.teacher = "t2", .class_id = "k3", .group = QString("g2")});
}

void afternoon_from_fifth(BatchSchool& school) {
  // Row 4 is l5, so a card in MONDAY_FIFTH counts as an afternoon lesson, while the first period
  // stays in the morning.
  school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l5";
}

std::map<QString, RuleTypeCase> cases() {
  // The window is exactly the first period on Monday, 08:00 to 08:45, so a lesson at {0, 0} falls
  // wholly inside it.
  const QJsonObject monday_morning{
      {"weekday", 1}, {"start_time", "08:00"}, {"end_time", "08:45"}, {"applies_to", "all_activities"}};
  // A plan goes just past its limit. Lessons in rows 0 and 2 leave row 1 empty, one gap where 0
  // are allowed. For the load balance, two lessons on Monday and none on Tuesday differ by 2 where
  // 1 is allowed, and this counts only because include_empty_days is true. The keys are passed on
  // as rule types, so they must be spelled as in the catalogue.
  return {
      {"teacher_daily_min", {TEACHER, {{"min_lessons_per_day", 2}}, {{"a", MONDAY_FIRST}}}},
      {"teacher_daily_max", {TEACHER, {{"max_lessons_per_day", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"teacher_weekly_days_max", {TEACHER, {{"max_days_per_week", 1}}, {{"a", MONDAY_FIRST}, {"b", TUESDAY_FIRST}}}},
      {"teacher_consecutive_max",
       {TEACHER, {{"max_consecutive_lessons", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"teacher_daily_gaps_max", {TEACHER, {{"max_gaps_per_day", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      // Three gaps, more than the teacher's two lessons still to place could fill.
      {"teacher_weekly_gaps_max", {TEACHER, {{"max_gaps_per_week", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_FIFTH}}}},
      {"class_daily_max", {CLASS, {{"max_lessons_per_day", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"class_daily_gaps_max", {CLASS, {{"max_gaps_per_day", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      {"teacher_unavailable_time", {CLASS_IN_PROFILE, monday_morning, {{"a", MONDAY_FIRST}}}},
      {"room_unavailable_time",
       {{.rooms = {"r1"}, .schedule_profiles = {"p"}},
        {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "08:45"}},
        {{"r", MONDAY_FIRST}}}},
      {"subject_time_window",
       {{.classes = {"k1"}, .subjects = {"math"}},
        {{"earliest_time", "09:00"}, {"latest_time", "12:00"}},
        {{"a", MONDAY_FIRST}}}},
      {"consecutive_lessons_avoid",
       {{.subjects = {"math"}}, {{"block_size", 2}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"time_window_weekly_max",
       {TEACHER_IN_PROFILE,
        {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 0}, {"week_mode", "every"}, {"count_mode", "period"}},
        {{"a", MONDAY_FIRST}}}},
      {"weekly_distribution",
       {{.subjects = {"math"}},
        {{"metric", "daily_occurrence_max"}, {"value", 1}, {"lesson_structure_ids", QJsonArray{}},
         {"week_mode", "every"}},
        {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"room_preference_policy", {{.subjects = {"math"}, .rooms = {"r2"}}, {}, {{"r", MONDAY_FIRST}}}},
      {"teacher_daily_site_transitions_max", site_change("max_site_transitions_per_day")},
      {"teacher_weekly_site_transitions_max", site_change("max_site_transitions_per_week")},
      {"parallel_groups_same_time", {GROUPS, {}, {{"g1c", MONDAY_FIRST}, {"g2c", MONDAY_SECOND}}, two_groups}},
      {"student_conflict_groups_not_same_time",
       {GROUPS, {}, {{"g1c", MONDAY_FIRST}, {"g2c", MONDAY_FIRST}}, groups_of_two_classes}},
      {"consecutive_lessons_required",
       {{.classes = {"k1"}, .subjects = {"math"}}, {{"block_size", 2}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      // Lessons 11:40-12:25 and 12:35-13:20 leave no 30 free minutes between 11:30 and 13:30.
      {"teacher_lunch_break_min",
       {TEACHER,
        {{"start_time", "11:30"}, {"end_time", "13:30"}, {"min_free_minutes", 30}, {"weekdays", QJsonArray{1}},
         {"only_if_before_and_after", false}},
        {{"a", MONDAY_FIFTH}, {"b", MONDAY_SIXTH}}}},
      {"afternoon_load_limit",
       {TEACHER_IN_PROFILE, {{"metric", "daily_periods"}, {"maximum", 0}, {"week_mode", "every"}}, {{"a", MONDAY_FIFTH}},
        afternoon_from_fifth}},
      {"daily_load_balance",
       {TEACHER,
        {{"weekdays", QJsonArray{1, 2}}, {"max_difference", 1}, {"include_empty_days", true}, {"week_mode", "every"}},
        {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"isolated_late_lesson",
       {TEACHER_IN_PROFILE, {{"min_gap_periods", 2}, {"week_mode", "every"}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_FIFTH}},
        afternoon_from_fifth}},
      {"target_latest_period",
       {CLASS, {{"period_id", "l4"}, {"limit_mode", "finish"}, {"week_mode", "every"}}, {{"a", MONDAY_FIFTH}}}},
      {"late_start_days_max",
       {CLASS, {{"earliest_period_id", "l1"}, {"max_days_per_week", 0}, {"week_mode", "every"}},
        {{"a", MONDAY_SECOND}}}},
      {"lesson_relation",
       {{},
        {{"relation", "minimum_gap"}, {"first_card_ids", QJsonArray{"a"}}, {"second_card_ids", QJsonArray{"b"}},
         {"minimum_periods", 1}, {"minimum_minutes", 0}, {"directed", false}, {"same_day", false},
         {"allowed_break_ids", QJsonArray{}}, {"week_mode", "every"}},
        {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"block_start_window",
       {CLASS,
        {{"lesson_structure_ids", QJsonArray{"st"}}, {"durations", QJsonArray{2}}, {"week_mode", "every"},
         {"allowed_period_ids", QJsonArray{"l1"}}},
        {{"blk", MONDAY_SECOND}},
        structured_double}},
      // The break between the first two lessons (08:45-08:55) lies inside a double from 08:00.
      {"block_forbidden_break",
       {CLASS,
        {{"lesson_structure_ids", QJsonArray{"st"}}, {"durations", QJsonArray{2}}, {"week_mode", "every"},
         {"break_ids", QJsonArray{"br"}}},
        {{"blk", MONDAY_FIRST}},
        [](BatchSchool& school) {
          structured_double(school);
          // The id has to equal the one in the rule's break_ids, and the profile has to be the one
          // the card is planned in.
          testing::put(school.project.bell_periods,
                       BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break", .label = "Szünet",
                                  .start_time = "08:45", .end_time = "08:55"});
        }}},
      {"group_placement_policy",
       {{.groups = {"g1"}},
        {{"mode", "allowed_periods"}, {"weekdays", QJsonArray{1, 2}}, {"allowed_period_ids", QJsonArray{"l1", "l2"}},
         {"week_mode", "every"}, {"buffer_periods", 0}},
        {{"g1c", WEDNESDAY_FIRST}},
        two_groups}},
  };
}

// The rule type as a standard text, which the test's name and its parameter print as it reads.
class FinalValidationRuleTypes : public ::testing::TestWithParam<std::string> {};

// Three checks come before the recovery: the school can be saved, it has no errors while nothing
// is placed, and the plan breaks the rule and nothing else. Only then can a card taken back be put
// down to the rule type under test.
TEST_P(FinalValidationRuleTypes, APlanThatBreaksAMandatoryRuleOfTheTypeIsTakenBack) {
  const QString type = QString::fromStdString(GetParam());
  // The map has to outlive rule_case, which is a reference into it.
  const std::map<QString, RuleTypeCase> all = cases();
  const auto found = all.find(type);
  ASSERT_NE(found, all.end()) << "no case for " << type.toStdString();
  const RuleTypeCase& rule_case = found->second;

  BatchSchool school;
  // The number of cards matters. Teacher t1 has "a", "b", "c" and "r"; with "a" and "b" planned,
  // two remain to be placed, fewer than the three gaps of the weekly gaps case. Another card of t1
  // here could fill the third gap, and that plan would no longer break its rule.
  for (const char* id : {"a", "b", "c"}) school.add_card(id, {.teacher = "t1"});
  school.add_card("r", {.teacher = "t1", .room = QString("r1")});
  // The id "rule" is what the checks below look for in the errors' rule_id.
  school.add_rule("rule", type, rule_case.targets, "mandatory", rule_case.config);
  if (rule_case.setup) rule_case.setup(school);
  ProjectAggregate project = school.valid_project();
  // Has to follow valid_project(), which would overwrite the rooms' sites, and precede validate(),
  // so that the changed project is the one validated.
  if (rule_case.finish) rule_case.finish(project);
  try {
    project.validate();
  } catch (const ZorvekError& error) {
    // FAIL leaves the test at once, so an invalid project never reaches the workspace.
    FAIL() << "the school of the case must be one the editors could save: " << error.what();
  }
  // The project is moved from here; later steps read it through the workspace.
  PlanningWorkspace workspace(std::move(project));
  const std::vector<CheckIssue> unplanned = workspace.checks().evaluate_placement_snapshot({}).errors;
  // The message is evaluated only when the assertion fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(unplanned.empty()) << "the school of the case holds before the plan: "
                                 << unplanned.front().description.toStdString();
  std::vector<BatchPlacementItem> items;
  QStringList planned_ids;
  for (const auto& [id, cell] : rule_case.plan) {
    planned_ids.push_back(id);
    // The move must succeed even where the cell breaks the rule: "g1c" and "g2c" of the conflict
    // group case both go to {0, 0}.
    ASSERT_TRUE(workspace.move_lesson(id, cell, "p", std::nullopt)) << id.toStdString();
    items.push_back({.lesson_id = id, .profile_id = "p", .target = cell, .status = "allowed"});
  }
  // These are the errors before the recovery, with the whole plan in place.
  const std::vector<CheckIssue> before =
      workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors;
  const bool broken = std::any_of(before.begin(), before.end(),
                                  [](const CheckIssue& error) { return error.rule_id == QString("rule"); });
  ASSERT_TRUE(broken) << "the plan of the case must break the rule";
  for (const CheckIssue& error : before) {
    // An expectation, not an assertion, so every foreign error of a badly built case is listed in
    // one run.
    EXPECT_EQ(error.rule_id, QString("rule")) << "the plan breaks only the rule: " << error.description.toStdString();
  }

  // The placements before the run are empty because no case places a card beforehand. All planned
  // ids are given as unplaced, so a card that goes back must leave a skip; one that had a place
  // before the run would return to it without one.
  const FinalValidationOutcome outcome = recover_final_validation_conflicts(workspace, {}, {}, items, planned_ids, {});
  EXPECT_TRUE(outcome.introduced_errors.empty());
  EXPECT_FALSE(outcome.validation_skips.empty()) << "a card that breaks the rule goes back";
  // Says only that something went back, not how much: a plan of one card must keep none, a plan of
  // two may keep one.
  EXPECT_LT(outcome.retained_items.size(), items.size());
  for (const CheckIssue& error : outcome.final_check.errors) {
    EXPECT_NE(error.rule_id, QString("rule")) << error.description.toStdString();
  }
}

std::vector<std::string> catalogue_types() {
  std::vector<std::string> types;
  // The catalogue holds string views; the parameters are copied into strings of their own.
  for (const QStringView type : RULE_TYPES) types.push_back(type.toString().toStdString());
  return types;
}

TEST(FinalValidationRuleTypesCatalogue, EveryTypeHasACase) {
  const std::map<QString, RuleTypeCase> all = cases();
  // Runs from the catalogue to the cases, so a new rule type without a case fails here by name,
  // and all such types are reported together.
  for (const QStringView type : RULE_TYPES) EXPECT_TRUE(all.contains(type.toString())) << type.toString().toStdString();
}

// The type becomes the last part of the test's name, so it has to be unique and consist of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryMandatoryRuleType, FinalValidationRuleTypes, ::testing::ValuesIn(catalogue_types()),
                         [](const ::testing::TestParamInfo<std::string>& type) { return type.param; });

}  // namespace
}  // namespace zorvek
