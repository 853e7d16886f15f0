/*
 * Exercises the repairs that make room for a card with no free cell by moving one or two cards the
 * plan placed earlier. Both take the detached workspace, the waiting card, the profile and the
 * plan's items. On success the workspace holds the repaired timetable and the result describes
 * each changed card; on failure the result is empty and the workspace must be as before. The
 * fixture leaves the waiting card a single possible start, so each test decides the outcome by
 * what stands there and where that card may go.
 */
#include "application/planning/engine/batch_repairs.h"

#include "application/timetable/timetable_layout.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::put;

// Teacher "t2" is busy in class "k4" everywhere in "p" except Monday's first lesson, so the
// card "s" (t2 with k1) can only start there; the cells that other classes hold keep it so
// whatever the repairs move.
class BatchRepairsTest : public ::testing::Test {
 protected:
  // "s" is added but never placed, as it is the card the repairs must bring in. Blocking t2
  // through k4 instead of k1 keeps k1's own cells open, so cards of k1 can still be moved around.
  BatchRepairsTest() {
    put(school.project.teachers, Teacher{.id = "t3", .name = "T3"});
    for (const char* id : {"k3", "k4"}) {
      school.add_class(id);
      school.project.classes.mutable_at(id).site_id = "s1";
    }
    school.add_card("s", {.teacher = "t2"});
    fill_except("t2", "k4", {{1, 1}});
  }

  // Busy cards of the teacher in the class in every cell of "p" but the given (day, lesson) ones.
  void fill_except(const QString& teacher, const QString& class_id, const std::set<std::pair<int, int>>& free) {
    // Five days of six lessons make 30 cells; with only {1, 1} free, 29 busy cards are placed.
    for (int day = 1; day <= 5; ++day) {
      for (int lesson = 1; lesson <= 6; ++lesson) {
        if (free.contains({day, lesson})) continue;
        // The id holds the teacher but not the class, so call this once per teacher in a test.
        const QString id = QStringLiteral("busy-%1-%2-%3").arg(teacher).arg(day).arg(lesson);
        school.add_card(id, {.teacher = teacher, .class_id = class_id});
        school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
      }
    }
  }

  GridCell cell(int day, const QString& lesson) const {
    return GridCell{.row = *timetable_row_for_period(school.project, "p", lesson), .column = day - 1};
  }
  // An empty connection marks a card that stands alone; a filled one makes it part of a linked
  // unit, which the repairs must leave in place.
  BatchPlacementItem item(const QString& id, GridCell target, const QString& connection = {}) const {
    return {.lesson_id = id, .profile_id = "p", .target = target, .status = "allowed", .message = "kész",
            .connection_id = connection};
  }
  QString at(const PlanningWorkspace& detached, const QString& id) const {
    const Placement& placement = detached.project().placements.at(id);
    return placement.teaching_day_id + u'/' + placement.bell_period_id;
  }

  BatchSchool school;
};

TEST_F(BatchRepairsTest, OneMoveOfTheCardPlacedBeforeFreesTheOnlyTarget) {
  school.add_card("m", {.teacher = "t1"});
  school.place("m", "d1", "l1");
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  // Built from the workspace's project before any repair runs, and handed to the repairs along
  // with it.
  const TimetablePrinciplesEvaluator principles(detached.project());
  // "m" is t1's lesson in k1, so it blocks "s" through the shared class, not the teacher. Listing
  // it here is what permits the repair to move it.
  const std::vector<BatchPlacementItem> items{item("m", cell(1, "l1"))};

  const auto repair = try_batch_single_repair(detached, "s", "p", items, principles);
  ASSERT_TRUE(repair.has_value());
  EXPECT_EQ(repair->incoming.lesson_id, "s");
  EXPECT_EQ(repair->incoming.target, cell(1, "l1"));
  EXPECT_TRUE(repair->incoming.connection_id.isEmpty());
  // The period id must match the placement of "s" in the repaired workspace, so result and
  // timetable cannot drift apart.
  EXPECT_EQ(repair->incoming.teaching_period_id, detached.project().placements.at("s").teaching_period_id);
  EXPECT_TRUE(repair->incoming.message.startsWith("Egylépéses előnézeti helycsere"))
      << repair->incoming.message.toStdString();
  EXPECT_EQ(repair->moved.lesson_id, "m");
  EXPECT_NE(repair->moved.target, cell(1, "l1")) << "a moved card never stays where it was";
  EXPECT_TRUE(repair->moved.message.startsWith("Egylépéses előnézeti helycsere"));
  EXPECT_EQ(at(detached, "s"), "d1/l1");
  const Placement& moved = detached.project().placements.at("m");
  // Turns the stored placement back into a cell: day "d3" becomes 3 and then column 2. The test
  // leaves the new place of "m" open and only requires both records to agree.
  EXPECT_EQ(cell(moved.teaching_day_id.mid(1).toInt(), moved.bell_period_id), repair->moved.target)
      << "the item describes the repaired state";
}

TEST_F(BatchRepairsTest, ABlockerThePlanMayNotMoveStaysAndTheStateIsKept) {
  school.add_card("m", {.teacher = "t1"});
  school.place("m", "d1", "l1");
  school.add_card("other", {.teacher = "t1", .class_id = "k3"});
  struct Case {
    const char* label;
    std::vector<BatchPlacementItem> items;
  };
  // In each case "m" stands in the only cell "s" can use, but the items do not allow it to move:
  // it is absent, linked, or listed under profile "q".
  const std::vector<Case> cases{
      {"an existing placement of the project", {}},
      {"a member of a linked unit", {item("m", cell(1, "l1"), "unit-1")}},
      {"an item of another profile", {BatchPlacementItem{.lesson_id = "m", .profile_id = "q"}}},
  };
  // A fresh workspace per case keeps one case's trials from affecting the next.
  for (const Case& entry : cases) {
    PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
    const TimetablePrinciplesEvaluator principles(detached.project());
    // A movable card elsewhere that frees nothing must not be taken for a way out either.
    ASSERT_TRUE(detached.move_lesson("other", cell(3, "l3"), "p", QString("year")));
    std::vector<BatchPlacementItem> items = entry.items;
    items.push_back(item("other", cell(3, "l3")));
    // Taken after "other" is placed, so the copy is the exact state each failed repair has to
    // restore.
    const OrderedMap<QString, Placement> before = detached.placements();

    EXPECT_FALSE(try_batch_single_repair(detached, "s", "p", items, principles).has_value()) << entry.label;
    EXPECT_EQ(detached.placements(), before) << entry.label;
    // Runs on the same workspace as the single repair; the check just above ensures that it starts
    // from an unchanged state.
    EXPECT_FALSE(try_batch_two_step_repair(detached, "s", "p", items, principles).has_value()) << entry.label;
    EXPECT_EQ(detached.placements(), before) << entry.label;
    // The feasibility index keeps its own record of each placement, so it must be rolled back as
    // well as the placement map.
    EXPECT_EQ(detached.feasibility_index().fact_of("m")->placement, before.at("m")) << entry.label;
  }
}

// "m" blocks the only target of "s" and can only go where "n" starts: one move is not
// enough, moving "n" away as well is.
TEST_F(BatchRepairsTest, TwoMovesFreeWhatOneCannot) {
  school.add_card("m", {.teacher = "t1"});
  school.add_card("n", {.teacher = "t3"});
  // t1 is now free only in Monday's first two lessons, so "m" has l2 as its one alternative to l1.
  fill_except("t1", "k3", {{1, 1}, {1, 2}});
  school.place("m", "d1", "l1");
  school.place("n", "d1", "l2");
  PlanningWorkspace detached(school.valid_project(), PlanningView{.profile_id = "p"});
  const TimetablePrinciplesEvaluator principles(detached.project());
  // The list order stands for the order of placing, so "n" counts as the latest card.
  const std::vector<BatchPlacementItem> items{item("m", cell(1, "l1")), item("n", cell(1, "l2"))};
  const OrderedMap<QString, Placement> before = detached.placements();

  // Moving "m" alone fails because "n" holds l2 in the same class, and moving "n" alone leaves "m"
  // in l1.
  EXPECT_FALSE(try_batch_single_repair(detached, "s", "p", items, principles).has_value());
  EXPECT_EQ(detached.placements(), before);

  const auto repair = try_batch_two_step_repair(detached, "s", "p", items, principles);
  ASSERT_TRUE(repair.has_value());
  // The most recently placed card comes first.
  EXPECT_EQ(repair->first_moved.lesson_id, "n");
  EXPECT_EQ(repair->second_moved.lesson_id, "m");
  EXPECT_EQ(repair->incoming.lesson_id, "s");
  EXPECT_EQ(repair->incoming.target, cell(1, "l1"));
  // This target is forced, while that of "n" is left open: it may go anywhere except l1, needed by
  // "s", and l2, needed by "m".
  EXPECT_EQ(repair->second_moved.target, cell(1, "l2"));
  EXPECT_NE(repair->first_moved.target, cell(1, "l1"));
  EXPECT_NE(repair->first_moved.target, cell(1, "l2"));
  // All three items carry the two-step wording, which differs from the single repair's, so the
  // message shows which repair produced the change.
  for (const BatchPlacementItem* moved : {&repair->first_moved, &repair->second_moved, &repair->incoming}) {
    EXPECT_TRUE(moved->message.startsWith("Kétlépéses előnézeti visszakeresés")) << moved->message.toStdString();
  }
  // Reads the workspace itself, since correct items alone would not prove that the moves were
  // carried out.
  EXPECT_EQ(at(detached, "s"), "d1/l1");
  EXPECT_EQ(at(detached, "m"), "d1/l2");
}

}  // namespace
}  // namespace zorvek
