// A plan that breaks a mandatory rule must never come out of the final validation: whatever
// the engine's own searches judged, the final check sees every rule type of the catalogue,
// and the planned cards that break one go back. One case per rule type, each a plan of teacher
// t1's cards in class k1 that breaks a mandatory rule of that type.

#include "application/planning/services/final_validation_recovery.h"

#include "domain/rule_catalog.h"
#include "tests/application/planning/batch_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace zorvek {
namespace {

using testing::BatchSchool;

struct Case {
  RuleTargets targets;
  QJsonObject config;
  std::vector<std::pair<QString, GridCell>> plan;  // card → cell of profile "p" (row l1.., column d1..)
  std::function<void(BatchSchool&)> setup{};
};

const GridCell MONDAY_FIRST{0, 0};
const GridCell MONDAY_SECOND{1, 0};
const GridCell MONDAY_THIRD{2, 0};
const GridCell TUESDAY_FIRST{0, 1};

const RuleTargets TEACHER{.teachers = {"t1"}};
const RuleTargets CLASS{.classes = {"k1"}};

std::map<QString, Case> cases() {
  const QJsonObject monday_morning{
      {"weekday", 1}, {"start_time", "08:00"}, {"end_time", "08:45"}, {"applies_to", "all_activities"}};
  return {
      {"teacher_daily_min", {TEACHER, {{"min_lessons_per_day", 2}}, {{"a", MONDAY_FIRST}}}},
      {"teacher_daily_max", {TEACHER, {{"max_lessons_per_day", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"teacher_weekly_days_max", {TEACHER, {{"max_days_per_week", 1}}, {{"a", MONDAY_FIRST}, {"b", TUESDAY_FIRST}}}},
      {"teacher_consecutive_max",
       {TEACHER, {{"max_consecutive_lessons", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"teacher_daily_gaps_max", {TEACHER, {{"max_gaps_per_day", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      {"teacher_weekly_gaps_max", {TEACHER, {{"max_gaps_per_week", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      {"class_daily_max", {CLASS, {{"max_lessons_per_day", 1}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"class_daily_gaps_max", {CLASS, {{"max_gaps_per_day", 0}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_THIRD}}}},
      {"teacher_unavailable_time", {CLASS, monday_morning, {{"a", MONDAY_FIRST}}}},
      {"room_unavailable_time",
       {{.rooms = {"r1"}},
        {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "08:45"}},
        {{"r", MONDAY_FIRST}}}},
      {"subject_time_window",
       {{.classes = {"k1"}, .subjects = {"math"}},
        {{"earliest_time", "09:00"}, {"latest_time", "12:00"}},
        {{"a", MONDAY_FIRST}}}},
      {"consecutive_lessons_avoid",
       {{.subjects = {"math"}}, {{"block_size", 2}}, {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"time_window_weekly_max",
       {TEACHER,
        {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 0}, {"week_mode", "every"}, {"count_mode", "period"}},
        {{"a", MONDAY_FIRST}}}},
      {"weekly_distribution",
       {{.subjects = {"math"}},
        {{"metric", "daily_occurrence_max"}, {"value", 1}, {"lesson_structure_ids", QJsonArray{}},
         {"week_mode", "every"}},
        {{"a", MONDAY_FIRST}, {"b", MONDAY_SECOND}}}},
      {"room_preference_policy", {{.subjects = {"math"}, .rooms = {"r2"}}, {}, {{"r", MONDAY_FIRST}}}},
  };
}

class FinalValidationRuleTypes : public ::testing::TestWithParam<QString> {};

TEST_P(FinalValidationRuleTypes, APlanThatBreaksAMandatoryRuleOfTheTypeIsTakenBack) {
  const QString type = GetParam();
  const std::map<QString, Case> all = cases();
  const auto found = all.find(type);
  ASSERT_NE(found, all.end()) << "no case for " << type.toStdString();
  const Case& rule_case = found->second;

  BatchSchool school;
  for (const char* id : {"a", "b", "c"}) school.add_card(id, {.teacher = "t1"});
  school.add_card("r", {.teacher = "t1", .room = QString("r1")});
  school.add_rule("rule", type, rule_case.targets, "mandatory", rule_case.config);
  if (rule_case.setup) rule_case.setup(school);
  PlanningWorkspace workspace(school.valid_project());
  std::vector<BatchPlacementItem> items;
  for (const auto& [id, cell] : rule_case.plan) {
    ASSERT_TRUE(workspace.move_lesson(id, cell, "p", std::nullopt)) << id.toStdString();
    items.push_back({.lesson_id = id, .profile_id = "p", .target = cell, .status = "allowed"});
  }
  const std::vector<CheckIssue> before =
      workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors;
  const bool broken = std::any_of(before.begin(), before.end(),
                                  [](const CheckIssue& error) { return error.rule_id == QString("rule"); });
  ASSERT_TRUE(broken) << "the plan of the case must break the rule";

  const FinalValidationOutcome outcome =
      recover_final_validation_conflicts(workspace, {}, {}, items, {"a", "b", "c", "r"}, {});
  EXPECT_TRUE(outcome.introduced_errors.empty());
  EXPECT_FALSE(outcome.validation_skips.empty()) << "a card that breaks the rule goes back";
  EXPECT_LT(outcome.retained_items.size(), items.size());
  for (const CheckIssue& error : outcome.final_check.errors) {
    EXPECT_NE(error.rule_id, QString("rule")) << error.description.toStdString();
  }
}

// The rule types whose violation needs more than one teacher's cards in one class on one
// site: linked groups, conflict groups, sites and travel times, lesson structures, the
// extended day-shape rules and the group placement policies. The final check evaluates them
// as it evaluates the others (it judges every type of the catalogue).
const QStringList NOT_IN_THIS_SCHOOL{
    "teacher_daily_site_transitions_max", "teacher_weekly_site_transitions_max", "parallel_groups_same_time",
    "student_conflict_groups_not_same_time", "consecutive_lessons_required", "teacher_lunch_break_min",
    "afternoon_load_limit", "daily_load_balance", "isolated_late_lesson", "target_latest_period",
    "late_start_days_max", "lesson_relation", "block_start_window", "block_forbidden_break",
    "group_placement_policy"};

QStringList catalogue_types() {
  QStringList types;
  for (const QStringView type : RULE_TYPES) {
    if (!NOT_IN_THIS_SCHOOL.contains(type.toString())) types.push_back(type.toString());
  }
  return types;
}

TEST(FinalValidationRuleTypesCatalogue, EveryTypeHasACaseOrIsNamedAsNeedingAnotherSchool) {
  const std::map<QString, Case> all = cases();
  for (const QStringView type : RULE_TYPES) {
    EXPECT_TRUE(all.contains(type.toString()) != NOT_IN_THIS_SCHOOL.contains(type.toString()))
        << type.toString().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMandatoryRuleType, FinalValidationRuleTypes, ::testing::ValuesIn(catalogue_types()),
                         [](const ::testing::TestParamInfo<QString>& type) { return type.param.toStdString(); });

}  // namespace
}  // namespace zorvek
