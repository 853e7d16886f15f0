// The mandatory limit on students' empty lessons is judged only on the whole plan, so the
// construction must leave days that keep it: a day that breaks it loses only the lessons
// beyond its longest lawful stretch, and the plan the final check gets keeps the rule.

#include "application/checks/check_service.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/rule_scope.h"
#include "application/planning/engine/class_gap_window.h"
#include "application/planning/engine/late_start_knock_on.h"
#include "application/planning/engine/removal_knock_on.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

struct GapCase {
  const char* name;
  std::vector<std::pair<QString, int>> lessons;  // (lesson slot, duration) of class k1 on Monday
  int maximum;
  QStringList fixed;     // cards placed before the run
  QStringList expected;  // cards that leave the day
  // The late-beginning days k1's week may have, where a mandatory limit counts them (a day
  // begins late after its first lesson), and k1's lessons on Tuesday (named "d2" and the slot).
  std::optional<int> most_late_days = std::nullopt;
  QStringList tuesday = {};
};

// Cards are named after their first slot.
TEST(ClassGapWindow, OnlyTheLessonsBeyondTheLongestLawfulStretchLeave) {
  const std::vector<GapCase> cases{
      {"a late lesson after a hole", {{"l1", 1}, {"l2", 1}, {"l4", 1}}, 0, {}, {"l4"}},
      {"an early lesson before a hole", {{"l1", 1}, {"l3", 1}, {"l4", 1}, {"l5", 1}}, 0, {}, {"l1"}},
      {"a tie keeps the earlier stretch", {{"l1", 1}, {"l2", 1}, {"l4", 1}, {"l5", 1}}, 0, {}, {"l4", "l5"}},
      {"a fixed lesson holds its side", {{"l1", 1}, {"l2", 1}, {"l4", 1}}, 0, {"l4"}, {"l1", "l2"}},
      {"a double lesson counts as two", {{"l1", 1}, {"l3", 2}, {"l6", 1}}, 1, {}, {"l6"}},
      {"one allowed hole of two", {{"l1", 1}, {"l3", 1}, {"l5", 1}, {"l6", 1}}, 1, {}, {"l1"}},
      // Taking the first lesson back alone would make the day begin late, and the check would
      // then take the rest of it back too.
      {"a late start the week cannot afford", {{"l1", 1}, {"l3", 1}, {"l4", 1}}, 0, {}, {"l3", "l4"}, 0},
      {"a late start the week can afford", {{"l1", 1}, {"l3", 1}, {"l4", 1}}, 0, {}, {"l1"}, 1},
      {"a week whose late day is taken", {{"l1", 1}, {"l3", 1}, {"l4", 1}}, 0, {}, {"l3", "l4"}, 1, {"l2", "l3"}},
      {"a lighter late day goes instead", {{"l1", 1}, {"l3", 1}, {"l4", 1}, {"l5", 1}}, 0, {}, {"l1"}, 1, {"l2"}},
      {"a day that still begins on time", {{"l1", 1}, {"l2", 1}, {"l4", 1}}, 0, {}, {"l4"}, 0},
  };
  for (const GapCase& test : cases) {
    BatchSchool school;
    QSet<QString> removable;
    for (const auto& [slot, duration] : test.lessons) {
      school.add_card(slot, {.teacher = "t1", .duration = duration});
      school.place(slot, "d1", slot);
      if (!test.fixed.contains(slot)) removable.insert(slot);
    }
    for (const QString& slot : test.tuesday) {
      school.add_card("d2" + slot, {.teacher = "t2"});
      school.place("d2" + slot, "d2", slot);
      removable.insert("d2" + slot);
    }
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory",
                    {{"max_gaps_per_day", test.maximum}});
    if (test.most_late_days) {
      school.add_rule("late", "late_start_days_max", {.classes = {"k1"}}, "mandatory",
                      {{"earliest_period_id", "l1"}, {"max_days_per_week", *test.most_late_days}});
    }
    const ProjectAggregate project = school.valid_project();
    PlanningWorkspace workspace(project);
    const PlacementPreview check = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
    const auto found = std::find_if(check.errors.begin(), check.errors.end(),
                                    [](const CheckIssue& issue) { return issue.check_type == CLASS_GAP_CHECK_TYPE; });
    ASSERT_NE(found, check.errors.end()) << test.name;
    const LateStartKnockOn late_starts(workspace);
    QStringList removed = cards_outside_gap_window(project, LessonSlotOrder(project, false), *found, removable, {},
                                                   [&](const QStringList& ids) { return static_cast<int>(late_starts.taken_back(ids).size()); });
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, test.expected) << test.name;
  }
}

// Class k1 has a hole at the second lesson on Monday. Its first lesson is t1's, who must
// teach three lessons a day and has two more that Monday in class k3; the lessons after the
// hole are t2's. Taking the first lesson back, the fewest cards, would leave t1 under her
// minimum and take her other two lessons with it; the lessons after the hole go instead.
class KnockOnSchool : public ::testing::Test {
 protected:
  KnockOnSchool() {
    school.add_class("k3");
    const std::vector<std::tuple<QString, QString, QString, QString>> lessons{{"a", "t1", "k1", "l1"},
                                                                              {"b", "t2", "k1", "l3"},
                                                                              {"c", "t2", "k1", "l4"},
                                                                              {"d", "t1", "k3", "l2"},
                                                                              {"e", "t1", "k3", "l3"}};
    for (const auto& [id, teacher, class_id, lesson_slot] : lessons) {
      school.add_card(id, {.teacher = teacher, .class_id = class_id});
      school.place(id, "d1", lesson_slot);
    }
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", {{"max_gaps_per_day", 0}});
    school.add_rule("t1-min", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory", {{"min_lessons_per_day", 3}});
  }
  BatchSchool school;
};

TEST_F(KnockOnSchool, ARemovalCostsWhatItDragsAfterIt) {
  PlanningWorkspace workspace(school.valid_project());
  const RemovalKnockOn knock_on(workspace);
  EXPECT_EQ(knock_on.cost("a"), 3);
  // b sits between a and c: taken back alone it would open a hole in k1's day.
  EXPECT_EQ(knock_on.cost("b"), 2);
  EXPECT_EQ(knock_on.cost("b", "k1"), 1);
  EXPECT_EQ(knock_on.cost("d"), 3);
  EXPECT_EQ(knock_on.cost("unplaced"), 1);
}

TEST_F(KnockOnSchool, TheGapWindowKeepsTheLessonWhoseRemovalWouldCascade) {
  const ProjectAggregate project = school.valid_project();
  PlanningWorkspace workspace(project);
  const PlacementPreview check = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
  ASSERT_EQ(check.errors.size(), 1u);
  ASSERT_EQ(check.errors.front().check_type, CLASS_GAP_CHECK_TYPE);
  const QSet<QString> removable{"a", "b", "c", "d", "e"};
  const LessonSlotOrder order(project, false);
  // Counted card by card, the single first lesson is the cheaper side.
  EXPECT_EQ(cards_outside_gap_window(project, order, check.errors.front(), removable), QStringList{"a"});
  const RemovalKnockOn knock_on(workspace);
  QStringList removed = cards_outside_gap_window(project, order, check.errors.front(), removable,
                                                 [&](const QString& id) { return knock_on.cost(id, "k1"); });
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (QStringList{"b", "c"}));

  // What stays holds every mandatory rule: no second round of take-backs follows.
  OrderedMap<QString, Placement> kept = workspace.placements();
  for (const QString& id : removed) kept.erase(id);
  workspace.restore_placements(kept);
  EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty());
}

// Class k1 has a hole at the second lesson on Monday: its first lesson is t1's, the three
// after the hole t2's. t1, who must teach two lessons a day, has one more that Monday, shared
// by classes k3 and k4. Where that lesson sits inside their days, taking back the first lesson
// empties t1's day, and the shared lesson leaves a hole in each class that is trimmed again:
// the three lessons after the hole are the fewest that restore every limit. Each case follows
// the check to the end, taking back what each repetition names.
TEST(ClassGapWindow, ATeachersEmptiedDayCountsTheHolesItsSharedLessonLeaves) {
  struct SharedLessonCase {
    const char* name;
    QString shared_slot;       // t1's lesson shared by k3 and k4
    QString other_slot;        // the second lesson of each of k3 and k4
    QStringList expected;      // what the gap window takes back from k1
    int taken_back_in_all;     // what the check takes back before the plan holds
  };
  const std::vector<SharedLessonCase> cases{
      {"inside both classes' days", "l2", "l3", {"b", "c", "e"}, 3},
      {"at the end of both classes' days", "l3", "l2", {"a"}, 2},
  };
  for (const SharedLessonCase& test : cases) {
    BatchSchool school;
    for (const char* id : {"k3", "k4"}) school.add_class(id);
    for (const char* id : {"t3", "t4"}) school.project.teachers.insert_or_assign(id, Teacher{.id = id, .name = id});
    const std::vector<std::tuple<QString, QString, QString, QString>> lessons{
        {"a", "t1", "k1", "l1"}, {"b", "t2", "k1", "l3"}, {"c", "t2", "k1", "l4"}, {"e", "t2", "k1", "l5"},
        {"m", "t1", "k3", test.shared_slot}, {"x3", "t3", "k3", "l1"}, {"y3", "t3", "k3", test.other_slot},
        {"x4", "t4", "k4", "l1"}, {"y4", "t4", "k4", test.other_slot}};
    for (const auto& [id, teacher, class_id, lesson_slot] : lessons) {
      school.add_card(id, {.teacher = teacher, .class_id = class_id});
      school.place(id, "d1", lesson_slot);
    }
    school.project.lesson_cards.mutable_at("m").set_classes({"k3", "k4"});
    school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "k3", "k4"}}, "mandatory",
                    {{"max_gaps_per_day", 0}});
    school.add_rule("t1-min", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory", {{"min_lessons_per_day", 2}});
    const ProjectAggregate project = school.valid_project();
    PlanningWorkspace workspace(project);
    const LessonSlotOrder order(project, false);
    int taken_back = 0;
    for (int repetition = 0; repetition < 10; ++repetition) {
      const PlacementPreview check = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
      if (check.errors.empty()) break;
      const OrderedMap<QString, Placement>& placed = workspace.placements();
      QSet<QString> removable;
      for (const auto& [card_id, placement] : placed) removable.insert(card_id);
      const RemovalKnockOn knock_on(workspace);
      QSet<QString> leaving;
      for (const CheckIssue& issue : check.errors) {
        if (issue.check_type != CLASS_GAP_CHECK_TYPE) {
          leaving.unite(QSet<QString>(issue.lesson_card_ids.begin(), issue.lesson_card_ids.end()));
          continue;
        }
        const QString judged = partition_class_id(project, issue.affected_ids.value(0));
        QStringList removed = cards_outside_gap_window(project, order, issue, removable,
                                                       [&](const QString& id) { return knock_on.cost(id, judged); });
        std::sort(removed.begin(), removed.end());
        if (repetition == 0 && judged == u"k1") {
          EXPECT_EQ(removed, test.expected) << test.name;
        }
        leaving.unite(QSet<QString>(removed.begin(), removed.end()));
      }
      OrderedMap<QString, Placement> kept = placed;
      for (const QString& id : leaving) taken_back += kept.erase(id) ? 1 : 0;
      workspace.restore_placements(kept);
    }
    EXPECT_TRUE(workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements()).errors.empty())
        << test.name;
    EXPECT_EQ(taken_back, test.taken_back_in_all) << test.name;
  }
}

// The small realistic school, whose planted timetable has no empty lesson inside any class's
// day, with that made a mandatory rule for every class.
ProjectAggregate tight_school_without_class_gaps() {
  const tight_school::TightSchool school = tight_school::build_tight_school(tight_school::tight_school_small());
  ProjectAggregate project = school.cleared;
  for (const auto& [class_id, record] : project.classes) {
    const QString id = QStringLiteral("rule-no-gaps-%1").arg(class_id);
    project.timetable_rules.insert_or_assign(
        id, TimetableRule{.id = id,
                          .name = id,
                          .rule_type = QStringLiteral("class_daily_gaps_max"),
                          .requirement_level = QStringLiteral("mandatory"),
                          .config = {{"max_gaps_per_day", 0}},
                          .targets = RuleTargets{.classes = {class_id}}.normalized()});
  }
  PlanningWorkspace planted_check([&] {
    ProjectAggregate planted = school.planted;
    planted.timetable_rules = project.timetable_rules;
    return planted;
  }());
  EXPECT_TRUE(planted_check.checks().evaluate_placement_snapshot(planted_check.ordered_placements()).errors.empty())
      << "the planted timetable keeps the rule";
  return project;
}

TEST(ClassGapRule, AQuickRunOfATightSchoolHandsTheFinalCheckNoDayWithAHole) {
  const ProjectAggregate project = tight_school_without_class_gaps();
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  ASSERT_TRUE(result.witness_plan.has_value()) << result.message_hu.toStdString();
  int taken_back = 0;
  for (const BatchPlacementSkip& skip : result.witness_plan->skipped) taken_back += skip.reason_code == u"final_validation_conflict";
  EXPECT_EQ(taken_back, 0) << "the final check takes nothing back";
  EXPECT_GT(result.breakdown.planned_now, 0);
  ProjectAggregate planned = project;
  planned.placements = {};
  for (const Placement& placement : result.witness_plan->after_placements) {
    planned.placements.insert_or_assign(placement.lesson_card_id, placement);
  }
  PlanningWorkspace judged(planned);
  EXPECT_TRUE(judged.checks().evaluate_placement_snapshot(judged.ordered_placements()).errors.empty());
}

// Grade-wide blocks (groups drawn from several classes of a grade, all at one time) and class
// splits (groups of one class in parallel) share the classes' few free slots with each other
// and with the no-gaps rule; a run places them together, each block in one slot (the full
// check holds every parallel rule).
TEST(ClassGapRule, GradeWideBlocksAndClassSplitsArePlacedTogether) {
  const ProjectAggregate project = tight_school_without_class_gaps();
  QSet<QString> block_groups;
  QSet<QString> split_groups;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.rule_type != u"parallel_groups_same_time" || rule.requirement_level != u"mandatory") continue;
    for (const QString& group : rule.targets.groups) {
      (project.groups.at(group).source_class_ids.size() >= 2 ? block_groups : split_groups).insert(group);
    }
  }
  ASSERT_FALSE(block_groups.isEmpty());
  ASSERT_FALSE(split_groups.isEmpty());
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
  ASSERT_TRUE(result.witness_plan.has_value()) << result.message_hu.toStdString();
  ProjectAggregate planned = project;
  planned.placements = {};
  for (const Placement& placement : result.witness_plan->after_placements) {
    planned.placements.insert_or_assign(placement.lesson_card_id, placement);
  }
  int blocks = 0;
  int splits = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.group_id) continue;
    const bool block = block_groups.contains(*card.group_id);
    if (!block && !split_groups.contains(*card.group_id)) continue;
    (block ? blocks : splits) += planned.placements.contains(id) ? 1 : 0;
  }
  EXPECT_GT(blocks, 0);
  EXPECT_GT(splits, 0);
  PlanningWorkspace judged(planned);
  EXPECT_TRUE(judged.checks().evaluate_placement_snapshot(judged.ordered_placements()).errors.empty())
      << "every block and split keeps its parallel rule";
}

}  // namespace
}  // namespace zorvek
