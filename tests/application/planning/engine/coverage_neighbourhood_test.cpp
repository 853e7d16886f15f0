#include "application/checks/check_service.h"
#include "application/planning/engine/coverage_neighbourhood.h"
#include "application/planning/engine/depth_pipelines.h"

#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/global_coverage.h"
#include "application/planning/engine/incremental_planner.h"
#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

using testing::GlobalSchool;

// Cards by their resources, for the selection: "x…" deferred, the rest placed.
struct SelectionCase {
  const char* name;
  QStringList deferred;
  QStringList placed;
  QHash<QString, QStringList> units;
  int limit;
  int minimum;
  QStringList expected_deferred;
  QStringList expected_freed;
};

TEST(CoverageNeighbourhoodTest, TakesClassThenTeacherThenRoomCompetitorsAndKeepsUnitsWhole) {
  const std::map<QString, CoverageCardResources> resources{
      {"x", {.classes = {"c1"}, .teachers = {"t1"}, .rooms = {"r1"}}},
      {"x2", {.classes = {"c2"}, .teachers = {"t2"}}},
      {"z", {.classes = {"c3"}, .teachers = {"t3"}}},
      {"room", {.classes = {"c9"}, .rooms = {"r1"}}},
      {"teacher", {.classes = {"c8"}, .teachers = {"t1"}}},
      {"class", {.classes = {"c1"}, .teachers = {"t7"}}},
      {"u1", {.classes = {"c1"}}},
      {"u2", {.classes = {"c6"}}},
      {"z1", {.classes = {"c3"}}},
      {"z2", {.classes = {"c3"}}},
      {"other", {.classes = {"c5"}}},
      {"partner_class", {.classes = {"c2"}}},
  };
  const auto resources_of = [&](const QString& id) { return resources.at(id); };
  for (const SelectionCase& test : {
           SelectionCase{"every kind fits", {"x"}, {"room", "teacher", "class"}, {}, 10, 0, {"x"},
                         {"class", "teacher", "room"}},
           SelectionCase{"the room is cut first", {"x"}, {"room", "teacher", "class"}, {}, 3, 0, {"x"},
                         {"class", "teacher"}},
           SelectionCase{"a later card waits when its competitors do not fit", {"x", "z"},
                         {"class", "z1", "z2"}, {}, 4, 0, {"x"}, {"class"}},
           SelectionCase{"a later card joins when they fit", {"x", "z"}, {"class", "z1", "z2"}, {}, 6, 0,
                         {"x", "z"}, {"class", "z1", "z2"}},
           SelectionCase{"a competitor brings its unit", {"x"}, {"u1", "u2"},
                         {{"u1", {"u1", "u2"}}, {"u2", {"u1", "u2"}}}, 3, 0, {"x"}, {"u1", "u2"}},
           SelectionCase{"a unit that does not fit stays out whole", {"x"}, {"u1", "u2"},
                         {{"u1", {"u1", "u2"}}, {"u2", {"u1", "u2"}}}, 2, 0, {"x"}, {}},
           // Alone, x2 would wait: with its competitor it no longer fits beside x.
           SelectionCase{"a deferred card brings its deferred partner", {"x", "x2"}, {"partner_class"},
                         {{"x", {"x", "x2"}}, {"x2", {"x", "x2"}}}, 2, 0, {"x", "x2"}, {}},
           SelectionCase{"a small neighbourhood is filled up", {"x"}, {"other", "class"}, {}, 10, 3, {"x"},
                         {"class", "other"}},
       }) {
    const CoverageNeighbourhood neighbourhood =
        select_coverage_neighbourhood(test.deferred, test.placed, resources_of, test.units, test.limit, test.minimum);
    EXPECT_EQ(neighbourhood.deferred_ids, test.expected_deferred) << test.name;
    EXPECT_EQ(neighbourhood.freed_ids, test.expected_freed) << test.name;
  }
}

TEST(CoverageNeighbourhoodTest, ADayNeighbourhoodFreesTheClassAndTeacherCompetitorsOnItsDaysOnly) {
  const std::map<QString, CoverageCardResources> resources{
      {"x", {.classes = {"c1"}, .teachers = {"t1"}, .rooms = {"r1"}}},
      {"class_d1", {.classes = {"c1"}}},
      {"teacher_d1", {.classes = {"c7"}, .teachers = {"t1"}}},
      {"room_d1", {.classes = {"c8"}, .rooms = {"r1"}}},
      {"class_d2", {.classes = {"c1"}}},
      {"teacher_d3", {.classes = {"c6"}, .teachers = {"t1"}}},
      {"partner_d2", {.classes = {"c9"}}},
  };
  const std::map<QString, QString> days{{"class_d1", "d1"}, {"teacher_d1", "d1"}, {"room_d1", "d1"},
                                        {"class_d2", "d2"}, {"teacher_d3", "d3"}, {"partner_d2", "d2"}};
  const QStringList placed{"teacher_d1", "room_d1", "class_d1", "class_d2", "teacher_d3", "partner_d2"};
  const QHash<QString, QStringList> units{{"class_d2", {"class_d2", "partner_d2"}},
                                          {"partner_d2", {"class_d2", "partner_d2"}}};
  const auto resources_of = [&](const QString& id) { return resources.at(id); };
  const auto day_of = [&](const QString& id) { return days.at(id); };
  struct DayCase {
    const char* name;
    QStringList days;
    int limit;
    int minimum;
    QStringList expected_freed;
    bool cut;
  };
  for (const DayCase& test : {
           DayCase{"one day", {"d1"}, 10, 0, {"class_d1", "teacher_d1"}, false},
           DayCase{"two days, a unit whole",
                   {"d1", "d2"},
                   10,
                   0,
                   {"class_d1", "class_d2", "partner_d2", "teacher_d1"},
                   false},
           DayCase{"the limit cuts", {"d1", "d3"}, 3, 0, {"class_d1", "teacher_d1"}, true},
           DayCase{"filled up to the minimum", {"d3"}, 10, 3, {"teacher_d3", "class_d1"}, false},
       }) {
    const CoverageNeighbourhood neighbourhood =
        select_day_neighbourhood({"x"}, placed, resources_of, day_of, units, test.days, test.limit, test.minimum);
    EXPECT_EQ(neighbourhood.deferred_ids, QStringList{"x"}) << test.name;
    EXPECT_EQ(neighbourhood.freed_ids, test.expected_freed)
        << test.name << ": " << neighbourhood.freed_ids.join(u',').toStdString();
    EXPECT_EQ(neighbourhood.cut, test.cut) << test.name;
  }
  EXPECT_EQ(select_day_neighbourhood({"x"}, placed, resources_of, day_of, units, {"d5"}, 10, 3).size(), 0)
      << "no competitor on the day";
}

TEST(CoverageNeighbourhoodTest, AWidenedNeighbourhoodTakesTheTeachersOfItsClassAndTheClassesOfItsTeacher) {
  const std::map<QString, CoverageCardResources> resources{
      {"x", {.classes = {"c1"}, .teachers = {"t1"}, .rooms = {"r1"}}},
      {"class", {.classes = {"c1"}, .teachers = {"t2"}}},
      {"teacher", {.classes = {"c5"}, .teachers = {"t1"}}},
      {"class_teacher", {.classes = {"c7"}, .teachers = {"t2"}}},
      {"teacher_class", {.classes = {"c5"}, .teachers = {"t9"}}},
      {"room", {.classes = {"c9"}, .rooms = {"r1"}}},
      {"third_ring", {.classes = {"c7"}, .teachers = {"t8"}}},
  };
  const auto resources_of = [&](const QString& id) { return resources.at(id); };
  const QStringList placed{"third_ring", "room", "teacher_class", "class_teacher", "teacher", "class"};
  struct WidenedCase {
    const char* name;
    int limit;
    QStringList expected_freed;
    bool cut;
  };
  for (const WidenedCase& test : {
           WidenedCase{"both rings fit", 10, {"class", "teacher", "class_teacher", "teacher_class"}, false},
           WidenedCase{"the second ring is cut", 4, {"class", "teacher", "class_teacher"}, true},
       }) {
    const CoverageNeighbourhood neighbourhood = select_widened_neighbourhood({"x"}, placed, resources_of, {}, test.limit);
    EXPECT_EQ(neighbourhood.deferred_ids, QStringList{"x"}) << test.name;
    EXPECT_EQ(neighbourhood.freed_ids, test.expected_freed)
        << test.name << ": " << neighbourhood.freed_ids.join(u',').toStdString();
    EXPECT_EQ(neighbourhood.cut, test.cut) << test.name;
  }
}

// The coverage repair of a run whose `placed` cards stand where the workspace has them and
// whose one deferred card is "x", with neighbourhoods of at most `limit` cards; the cards of
// the frontier left out.
QStringList cover_deferred_x(PlanningWorkspace& session, const QStringList& placed, const QStringList& frontier,
                             const PlannerStrategy& strategy, int limit) {
  const ProfileGrid& grid = session.grid("p");
  ConstructionState state{.total = static_cast<int>(frontier.size())};
  for (const QString& id : placed) {
    const Placement& placement = session.project().placements.at(id);
    state.assignments.push_back({.lesson_id = id,
                                 .profile_id = "p",
                                 .target = {.row = *grid.row_of_period(placement.bell_period_id),
                                            .column = *grid.column_of_day(placement.teaching_day_id)},
                                 .status = "allowed"});
    state.completed.insert(id);
  }
  DeferredByProfile deferred;
  deferred.add("p", "x");
  IncrementalPlacementPlanner planner(session, strategy, {.coverage_neighbourhood_limit = limit});
  GlobalCoverage(planner).improve_global_coverage(frontier, state.assignments, state.deferrals, deferred, state.completed,
                                                  state.total, depth_pipeline(strategy.depth).placing.coverage_share);
  QStringList left;
  for (const QString& id : frontier) {
    if (!session.project().placements.contains(id)) left.push_back(id);
  }
  EXPECT_EQ(state.assignments.size(), static_cast<std::size_t>(frontier.size() - left.size()));
  return left;
}

// Class k1 fills 29 of its 30 cells with lessons that this run does not plan; the free
// cell, d5/l6, is taken by teacher t3's lesson "y" of class k3. The deferred "x" is a k1
// lesson of t3: it fits only once "y" moves, and only the teacher links "y" to it. Classes
// k3 and k5 hold the rest of the run's lessons.
class NeighbourhoodCoverageTest : public ::testing::Test {
 protected:
  NeighbourhoodCoverageTest() {
    school.add_class("k5");
    school.project.classes.mutable_at("k5").site_id = "s1";
    testing::put(school.project.teachers, Teacher{.id = "t4", .name = "T4"});
    const QStringList fixed = school.add_cards("a", "k1", "t1", 29);
    const QStringList k3 = school.add_cards("b", "k3", "t2", 20);
    const QStringList k5 = school.add_cards("c", "k5", "t4", 20);
    school.add_card("y", {.teacher = "t3", .class_id = "k3", .subject = "s1"});
    school.add_card("x", {.teacher = "t3", .class_id = "k1", .subject = "s2"});
    const auto place_in_order = [&](const QStringList& ids) {
      for (int index = 0; index < ids.size(); ++index) {
        school.place(ids[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
      }
    };
    place_in_order(fixed);
    place_in_order(k3);
    place_in_order(k5);
    school.place("y", "d5", "l6");
    // In this order the filler that tops a neighbourhood up to the model's smallest frontier
    // is never "y": it comes last.
    placed = k3 + k5 + QStringList{"y"};
    frontier = placed + QStringList{"x"};
  }

  // The coverage repair with neighbourhoods of at most `limit` cards; the cards left out.
  QStringList cover(int limit) {
    session = school.workspace();
    return cover_deferred_x(*session, placed, frontier, PlannerStrategy::quick(), limit);
  }

  GlobalSchool school;
  QStringList placed;
  QStringList frontier;
  std::unique_ptr<PlanningWorkspace> session;
};

TEST_F(NeighbourhoodCoverageTest, ADeferredCardTakesTheCellThatAFreedCompetitorGivesUp) {
  // 42 cards, above the limit of 35: the neighbourhood is x, y and, up to the model's
  // smallest frontier, the k3 lessons and the first k5 ones; the other k5 lessons stay.
  EXPECT_EQ(cover(35), QStringList{});
  EXPECT_EQ(session->project().placements.at("x").teaching_day_id, "d5");
  EXPECT_EQ(session->project().placements.at("x").bell_period_id, "l6");
  for (int index = 10; index < 20; ++index) {
    const QString id = QStringLiteral("c%1").arg(index, 2, 10, QChar(u'0'));
    EXPECT_EQ(session->project().placements.at(id).teaching_day_id, QStringLiteral("d%1").arg(index / 6 + 1))
        << id.toStdString();
    EXPECT_EQ(session->project().placements.at(id).bell_period_id, QStringLiteral("l%1").arg(index % 6 + 1))
        << id.toStdString();
  }
}

// Class k1 again fills 29 of its 30 cells with lessons this run does not plan, and the
// deferred "x" of teacher t3 fits only at the free d5/l6, where t3's lesson "y" of class k6
// stands. This time t3 teaches 28 more lessons of the run (every lesson of d1 to d4 in k3,
// d5/l1 to l4 in k5), so that the competitors of "x" taken across the week are cut at the
// limit before "y", the last of them; t3's only free lesson is d5/l5. Teacher t2's lessons
// of k3 on d5 fill the neighbourhoods up.
class BlockedTeacherCoverageTest : public ::testing::Test {
 protected:
  BlockedTeacherCoverageTest() {
    for (const char* id : {"k5", "k6"}) {
      school.add_class(id);
      school.project.classes.mutable_at(id).site_id = "s1";
    }
    const QStringList fixed = school.add_cards("a", "k1", "t1", 29);
    for (int index = 0; index < fixed.size(); ++index) {
      school.place(fixed[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
    const QStringList k3 = school.add_cards("b", "k3", "t3", 24);
    for (int index = 0; index < k3.size(); ++index) {
      school.place(k3[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
    const QStringList k5 = school.add_cards("c", "k5", "t3", 4);
    const QStringList fillers = school.add_cards("e", "k3", "t2", 6);
    for (int index = 0; index < 6; ++index) {
      if (index < k5.size()) school.place(k5[index], "d5", QStringLiteral("l%1").arg(index + 1));
      school.place(fillers[index], "d5", QStringLiteral("l%1").arg(index + 1));
    }
    school.add_card("y", {.teacher = "t3", .class_id = "k6", .subject = "s1"});
    school.add_card("x", {.teacher = "t3", .class_id = "k1", .subject = "s2"});
    school.place("y", "d5", "l6");
    placed = k3 + k5 + fillers;
  }

  // The coverage repair with neighbourhoods of at most 25 cards, "y" in the run or not.
  QStringList cover(bool y_in_run) {
    const QStringList run_placed = y_in_run ? placed + QStringList{"y"} : placed;
    session = school.workspace();
    before = session->placements();
    return cover_deferred_x(*session, run_placed, run_placed + QStringList{"x"}, PlannerStrategy::normal(), 25);
  }

  GlobalSchool school;
  QStringList placed;
  std::unique_ptr<PlanningWorkspace> session;
  OrderedMap<QString, Placement> before;
};

TEST_F(BlockedTeacherCoverageTest, TheDayOfTheFreeCellIsFreedWholeAndTheBlockingLessonMovesAside) {
  EXPECT_EQ(cover(/*y_in_run=*/true), QStringList{});
  EXPECT_EQ(session->project().placements.at("x").teaching_day_id, "d5");
  EXPECT_EQ(session->project().placements.at("x").bell_period_id, "l6");
  EXPECT_EQ(session->project().placements.at("y").teaching_day_id, "d5");
  EXPECT_EQ(session->project().placements.at("y").bell_period_id, "l5");
  EXPECT_TRUE(session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors.empty());
}

TEST_F(BlockedTeacherCoverageTest, WhenNoNeighbourhoodCanMakeRoomThePlanStaysAsItWas) {
  // "y" is not the run's to move: no solve can free d5/l6.
  EXPECT_EQ(cover(/*y_in_run=*/false), QStringList{"x"});
  EXPECT_EQ(session->placements(), before);
}

// Class k1's week is full: its 28 lessons of teacher t1, whose two other lessons (of class
// k6, not the run's) take the last two cells, d5/l5 and d5/l6, so that they cannot move
// there; d5/l5 holds t2's k1 lesson "y". The deferred "x" of k1 and t3 fits only at d5/l5,
// t3 being busy at d5/l6 with a lesson of k7 that is not the run's; "y" may go to d5/l6 only
// once t2's k3 lesson "z" there moves aside. "z" shares nothing with "x": only a lesson of
// another teacher of x's class links it. Class k5 and t4 hold the rest of the run's lessons.
class FullClassWeekCoverageTest : public ::testing::Test {
 protected:
  FullClassWeekCoverageTest() {
    for (const char* id : {"k5", "k6", "k7"}) {
      school.add_class(id);
      school.project.classes.mutable_at(id).site_id = "s1";
    }
    testing::put(school.project.teachers, Teacher{.id = "t4", .name = "T4"});
    const QStringList k1 = school.add_cards("a", "k1", "t1", 28);
    for (int index = 0; index < k1.size(); ++index) {
      school.place(k1[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
    school.add_card("f5", {.teacher = "t1", .class_id = "k6", .subject = "s1"});
    school.place("f5", "d5", "l5");
    school.add_card("f6", {.teacher = "t1", .class_id = "k6", .subject = "s2"});
    school.place("f6", "d5", "l6");
    school.add_card("w", {.teacher = "t3", .class_id = "k7", .subject = "s3"});
    school.place("w", "d5", "l6");
    school.add_card("y", {.teacher = "t2", .class_id = "k1", .subject = "s4"});
    school.place("y", "d5", "l5");
    school.add_card("z", {.teacher = "t2", .class_id = "k3", .subject = "s5"});
    school.place("z", "d5", "l6");
    const QStringList t3 = school.add_cards("b", "k5", "t3", 2);
    school.place(t3[0], "d1", "l1");
    school.place(t3[1], "d1", "l2");
    const QStringList rest = school.add_cards("c", "k3", "t4", 20);
    for (int index = 0; index < rest.size(); ++index) {
      school.place(rest[index], QStringLiteral("d%1").arg(index / 6 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
    school.add_card("x", {.teacher = "t3", .class_id = "k1", .subject = "s1"});
    placed = k1 + t3 + rest + QStringList{"y", "z"};
  }

  GlobalSchool school;
  QStringList placed;
};

TEST_F(FullClassWeekCoverageTest, ALessonOfAnotherTeacherOfTheClassMovesAsideForTheCardLeft) {
  // 53 cards, above the limit of 40: the neighbourhood of x's competitors (y, the k1 lessons,
  // t3's two k5 lessons) has no timetable that places x, since "z" stays.
  const std::unique_ptr<PlanningWorkspace> session = school.workspace();
  EXPECT_EQ(cover_deferred_x(*session, placed, placed + QStringList{"x"}, PlannerStrategy::quick(), 40),
            QStringList{});
  EXPECT_EQ(session->project().placements.at("x").teaching_day_id, "d5");
  EXPECT_EQ(session->project().placements.at("x").bell_period_id, "l5");
  EXPECT_EQ(session->project().placements.at("y").teaching_day_id, "d5");
  EXPECT_EQ(session->project().placements.at("y").bell_period_id, "l6");
  EXPECT_NE(session->project().placements.at("z").bell_period_id, "l6");
  EXPECT_TRUE(session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors.empty());
}

}  // namespace
}  // namespace zorvek
