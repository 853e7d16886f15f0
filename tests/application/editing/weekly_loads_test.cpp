/*
 * Checks the weekly hours shown for teachers and classes and the slots a set of cards needs. Loads
 * are counted in half units, so that a lesson held every week weighs 2 and one held in alternate
 * weeks weighs 1. Teachers are charged card by card, whereas classes are charged by the time they
 * are busy, so cards linked to run at the same time count once for them. The linking comes from
 * rules, which the planning graph turns into units.
 */
#include "application/editing/class_weekly_slot_demand.h"
#include "application/editing/weekly_loads.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

// Class k1 with two groups drawn from it and class k2 whose group "mixed" draws from k1 and k2.
class WeeklyLoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    school.add_class("k2");
    school.add_group("g", "Angol A");
    school.add_group("h", "Angol B");
    school.add_group("mixed", "Fizika", {"k1", "k2"});
  }
  CheckProject school;
};

TEST_F(WeeklyLoadsTest, FormatHoursWritesHalvesWithADecimalComma) {
  // Two half units make an hour: 45 is 22 and a half, and whole hours are written without a
  // decimal part.
  const std::vector<std::pair<int, const char*>> cases{{0, "0"}, {1, "0,5"}, {44, "22"}, {45, "22,5"}};
  for (const auto& [units, text] : cases) EXPECT_EQ(format_hours(units), text) << units;
}

TEST_F(WeeklyLoadsTest, ATeacherCarriesEveryCountedCardInFull) {
  school.add_card("team", {.duration = 2}).set_teachers({"t1", "t2"});
  school.add_card("pending", {.teacher = "t2", .week_mode = "pending"});
  school.add_card("placed-off", {.teacher = "t2"}).planning_enabled = false;
  school.place("placed-off", "d1", "l1");
  school.add_card("unplaced-off", {.teacher = "t2", .duration = 3}).planning_enabled = false;
  // Without a stored weight the load falls back on the duration: 2 lessons of 2 half units are 4,
  // and both teachers of the card carry all 4.
  school.project.lesson_cards.mutable_at("team").weekly_weight_half_units.reset();

  const std::map<QString, TeacherLoad> loads = teacher_weekly_loads(school.project);
  EXPECT_EQ(loads.at("t1"), (TeacherLoad{.placed_half_units = 0, .total_half_units = 4}));
  // 4 of the team card, 1 pending, 2 of the placed card left out of planning.
  EXPECT_EQ(loads.at("t2"), (TeacherLoad{.placed_half_units = 2, .total_half_units = 7}));
  EXPECT_DOUBLE_EQ(loads.at("t2").total_hours(), 3.5);
}

TEST_F(WeeklyLoadsTest, ClassLoadsCountBusySlotsOfLinkedUnitsOnce) {
  school.add_card("ga", {.teacher = "t1", .group = QString("g")});
  school.add_card("ha", {.teacher = "t2", .group = QString("h")});
  school.place("ga", "d1", "l1");
  school.place("ha", "d1", "l1");

  // Sharing a slot is not enough to be counted once: without a rule the two group cards stay
  // separate and give 2 + 2.
  const auto without_rule = class_weekly_loads(school.project);
  EXPECT_EQ(without_rule.at("k1"), (TeacherLoad{.placed_half_units = 4, .total_half_units = 4}));

  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  const auto with_rule = class_weekly_loads(school.project);
  EXPECT_EQ(with_rule.at("k1"), (TeacherLoad{.placed_half_units = 2, .total_half_units = 2}));
  // The rule changes nothing for the teachers, since each still holds a full lesson.
  const auto teachers = teacher_weekly_loads(school.project);
  EXPECT_EQ(teachers.at("t1").total_half_units, 2);
  EXPECT_EQ(teachers.at("t2").total_half_units, 2);
}

TEST_F(WeeklyLoadsTest, ClassLoadsFollowGroupSourcesWeeksAndPendingCards) {
  school.add_card("physics", {.class_id = "k1", .group = QString("mixed")});
  school.add_card("a", {.class_id = "k2", .week_mode = "A"});
  school.add_card("b", {.class_id = "k2", .week_mode = "B"});
  school.add_class("k3");
  school.add_card("only-pending", {.class_id = "k3", .week_mode = "pending"});
  school.place("a", "d1", "l2");

  // The physics card names k1, but its group draws on both classes, so each is charged 2. For k2
  // the A and B cards add 1 each, making 4, of which the placed A card is 1. A pending card adds
  // nothing to a class, yet k3 keeps an entry of zeros.
  const auto loads = class_weekly_loads(school.project);
  EXPECT_EQ(loads.at("k1"), (TeacherLoad{.placed_half_units = 0, .total_half_units = 2}));
  EXPECT_EQ(loads.at("k2"), (TeacherLoad{.placed_half_units = 1, .total_half_units = 4}));
  EXPECT_EQ(loads.at("k3"), (TeacherLoad{}));
}

TEST_F(WeeklyLoadsTest, SlotDemandOfAUnitCountsDistinctSlotsPerWeek) {
  // A double of group g beside two singles of group h: the unit occupies two slots.
  school.add_card("g-double", {.teacher = "t1", .group = QString("g"), .duration = 2});
  school.add_card("h1", {.teacher = "t2", .group = QString("h")});
  school.add_card("h2", {.teacher = "t2", .group = QString("h"), .week_mode = "A"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  const CompoundPlanningGraph graph = compile_compound_planning_graph(school.project);

  // The unknown id is skipped, and a graph handed in must give the same demand as leaving the
  // function to work without one.
  const auto all = class_weekly_slot_demand(school.project, {"g-double", "h1", "h2", "missing"}, &graph);
  const auto compiled_inside = class_weekly_slot_demand(school.project, {"g-double", "h1", "h2"});
  EXPECT_EQ(all, compiled_inside);
  // A repeated id counts once: h1 needs one slot in both weeks, which is 2 half units and not 4.
  const auto singles = class_weekly_slot_demand(school.project, {"h1", "h1"}, &graph);
  EXPECT_EQ(singles.at("k1"), 2);
  EXPECT_FALSE(class_weekly_slot_demand(school.project, {"missing"}).contains("k1"));
}

}  // namespace
}  // namespace zorvek
