/*
 * Tests the index that counts, per day, the loads and occupied rows of classes, subjects and
 * teachers, and from them ranks a target cell for a card. The index can be built from the
 * project's placements or from given start cells, and can then be extended one card at a time. The
 * tests compare these routes with each other and check single entries of the ranking key by
 * position.
 */
#include "application/planning/workspace/profile_load_index.h"

#include "application/timetable/timetable_layout.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvek {
namespace {

using testing::CheckProject;

// Class k1 on Monday: "a" (math, t1) in the first lesson and "b" (art, t2) in the fourth.
class ProfileLoadIndexTest : public ::testing::Test {
 protected:
  ProfileLoadIndexTest() {
    school.add_card("a", {.teacher = "t1", .subject = "math"});
    school.add_card("b", {.teacher = "t2", .subject = "art"});
    // Left unplaced: it is the card whose targets are ranked, and it shares its teacher and
    // subject with a.
    school.add_card("c", {.teacher = "t1", .subject = "math"});
    school.place("a", "d1", "l1");
    school.place("b", "d1", "l4");
  }

  // The period has to have a row in profile p, as the lookup result is dereferenced unchecked.
  int row_of(const QString& period) const { return *timetable_row_for_period(school.project, "p", period); }
  const LessonCard& card(const QString& id) const { return school.project.lesson_cards.at(id); }

  CheckProject school;
};

TEST_F(ProfileLoadIndexTest, TargetKeyRanksByGapsLoadsAndTheDayRotation) {
  const ProfileLoadIndex index = ProfileLoadIndex::build_for_project(school.project, "p");
  // a sits in row 0 and b in row 3, so rows 1 and 2 between them are the two gaps.
  EXPECT_EQ(ProfileLoadIndex::gap_count(index.class_rows.at({"k1", 0})), 2);

  const GridCell second{row_of("l2"), 0};
  struct KeyCase {
    const char* label;
    LoadKeyOptions options;
    int cell_count;
    LoadKey expected;
  };
  // The first entry is the change in class gaps: filling the second lesson cuts them from 2 to 1,
  // hence -1. Entry 2 is the class's load of two lessons that day. With a cap of one, a second
  // math lesson sets entry 1. Entry 12 is 3 % 10 = 3 in the first column; a cell count of 0 is
  // treated as 1, so 3 % 1 = 0 and no division by zero occurs.
  const std::vector<KeyCase> cases{
      {"defaults", {}, 10, {-1, 0, 2, 0, 1, 0, 0, 1, 0, 1, 0, 1, 3, 0, second.row}},
      {"daily cap of one, spread first",
       {.subject_daily_cap = 1, .prioritize_subject_spread = true},
       10,
       {-1, 1, 2, 0, 1, 1, 1, 1, 0, 1, 0, 1, 3, 0, second.row}},
      {"no early block", {.prefer_early_class_block = false}, 10, {-1, 0, 2, 0, 0, 0, 0, 1, 0, 1, 0, 1, 3, 0, second.row}},
      {"no cells counts as one", {}, 0, {-1, 0, 2, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, second.row}},
  };
  for (const KeyCase& item : cases) {
    EXPECT_EQ(index.target_key(card("c"), second, 3, item.cell_count, item.options), item.expected) << item.label;
  }

  // Tuesday is empty: no gap, no load, and the rotation moves on by 17 cells.
  const LoadKey tuesday = index.target_key(card("c"), {row_of("l2"), 1}, 3, 10);
  EXPECT_EQ(tuesday[0], 0);
  EXPECT_EQ(tuesday[2], 0);
  EXPECT_EQ(tuesday[3], 1);
  // The column adds 17 before the remainder is taken: 20 % 10 = 0, where the same call on Monday
  // gave 3.
  EXPECT_EQ(tuesday[12], (17 + 3) % 10);
}

TEST_F(ProfileLoadIndexTest, BreakRowsBetweenLessonsAreNoGap) {
  // A break between the second and third lesson takes its own grid row.
  for (int lesson = 3; lesson <= 6; ++lesson) {
    // Moves lessons 3 to 6 down to rows 4 to 7, which frees row 3 for the break.
    school.project.bell_periods.mutable_at(QStringLiteral("l%1").arg(lesson)).timetable_row = lesson + 1;
  }
  testing::put(school.project.bell_periods, BellPeriod{.id = "brk", .schedule_profile_id = "p", .slot_type = "break",
                                              .timetable_row = 3, .label = "Szünet", .start_time = "09:40",
                                              .end_time = "10:00", .sort_order = 3});
  // With b gone and a moved to the second lesson, a is the one lesson on Monday, and the gaps
  // below depend on it alone.
  school.project.placements.erase("b");
  school.place("a", "d1", "l2");
  const ProfileLoadIndex index = ProfileLoadIndex::build_for_project(school.project, "p");
  // Makes sure that the break really lies between the two lessons; otherwise the checks below
  // would prove nothing.
  ASSERT_EQ(row_of("l3"), row_of("l2") + 2);

  // The rows differ by two, yet the gap delta is 0, because gaps are counted in lesson positions.
  const LoadKey after_break = index.target_key(card("c"), {row_of("l3"), 0}, 0, 1);
  EXPECT_EQ(after_break[0], 0);  // class gap delta
  EXPECT_EQ(after_break[8], 0);  // teacher gap delta
  EXPECT_EQ(after_break[11], 2);  // the third lesson position
  // The fourth lesson leaves the third one empty, so here a real gap of one appears.
  const LoadKey one_later = index.target_key(card("c"), {row_of("l4"), 0}, 0, 1);
  EXPECT_EQ(one_later[0], 1);
}

TEST_F(ProfileLoadIndexTest, CardsOutsideTheCoreSetLeaveTheClassDaysAlone) {
  school.add_group("g1", "1. csoport");
  school.add_card("grp", {.teacher = "t2", .subject = "art", .group = "g1", .duration = 2});
  school.place("grp", "d1", "l2");
  // grp is missing from the core set {a, b}, so it must not count towards the class's day, while
  // its subject and teacher still carry it.
  const ProfileLoadIndex index =
      ProfileLoadIndex::build_for_project(school.project, "p", std::nullopt, QSet<QString>{"a", "b"});

  // a and b give 2 lessons in rows 0 and 3; grp's two lessons in between are left out.
  EXPECT_EQ(index.class_day.at({"k1", 0}), 2);
  EXPECT_EQ(index.class_rows.at({"k1", 0}), (std::set<int>{0, 3}));
  // b adds one lesson and the two-lesson grp adds two: 1 + 2 = 3, in rows 1 and 2 for grp and row
  // 3 for b.
  EXPECT_EQ(index.subject_day.at({"k1", "art", 0}), 3);
  EXPECT_EQ(index.subject_rows.at({"k1", "art", 0}), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(index.teacher_day.at({"t2", 0}), 3);
  EXPECT_EQ(index.teacher_rows.at({"t2", 0}), (std::set<int>{1, 2, 3}));
}

TEST_F(ProfileLoadIndexTest, AddKeepsTheIndexInStepWithAFreshBuild) {
  const ProfileLoadIndex before = ProfileLoadIndex::build_for_project(school.project, "p");
  school.place("c", "d1", "l2");
  const ProfileLoadIndex rebuilt = ProfileLoadIndex::build_for_project(school.project, "p");

  ProfileLoadIndex updated = before;
  // The index is given the card and its cell directly and does not look at the placement made
  // above, so its counts must come out the same by another route.
  updated.add(card("c"), {row_of("l2"), 0});
  EXPECT_EQ(updated, rebuilt);
  // Guards against an empty comparison: placing c has to change the index at all.
  EXPECT_NE(before, rebuilt);
}

TEST_F(ProfileLoadIndexTest, StartCellsCountEveryListedIdWhileProjectPlacementsNeedACard) {
  // A placement whose card does not exist. The project build skips it, while the build from start
  // cells counts the id in the cell's stack.
  school.project.placements.insert_or_assign(
      "ghost", Placement{.id = "p-ghost", .lesson_card_id = "ghost", .teaching_day_id = "d1", .bell_period_id = "l1"});
  const ProfileLoadIndex from_project = ProfileLoadIndex::build_for_project(school.project, "p");

  const std::vector<std::pair<GridCell, QStringList>> starts{{{row_of("l1"), 0}, {"a", "ghost"}},
                                                             {{row_of("l4"), 0}, {"b"}}};
  const ProfileLoadIndex from_starts = ProfileLoadIndex::build(school.project, "p", starts);

  EXPECT_EQ(from_project.cell_stack.at({row_of("l1"), 0}), 1);
  EXPECT_EQ(from_starts.cell_stack.at({row_of("l1"), 0}), 2);
  ProfileLoadIndex without_ghost = from_starts;
  // Taking back that one count makes the two indexes equal, so the id without a card has left no
  // trace in any other load.
  without_ghost.cell_stack[{row_of("l1"), 0}] = 1;
  EXPECT_EQ(without_ghost, from_project);
}

TEST_F(ProfileLoadIndexTest, ProjectBuildKeepsOnlyTheProfileAndTeachingPeriod) {
  school.place("c", "d2", "l1");
  // Gives c a period of its own, so that a build for "year" has to drop it while one without a
  // period keeps it.
  school.project.placements.mutable_at("c").teaching_period_id = "autumn";
  const ProfileLoadIndex all = ProfileLoadIndex::build_for_project(school.project, "p");
  const ProfileLoadIndex year = ProfileLoadIndex::build_for_project(school.project, "p", QString("year"));
  const ProfileLoadIndex other = ProfileLoadIndex::build_for_project(school.project, "elsewhere");

  EXPECT_EQ(all.teacher_day.at({"t1", 1}), 1);
  EXPECT_FALSE(year.teacher_day.contains({"t1", 1}));
  EXPECT_EQ(year.teacher_day.at({"t1", 0}), 1);  // "a" names no period and counts in every one
  EXPECT_TRUE(other.cell_stack.empty());
  // With no lesson rows for an unknown profile, the index is empty, not an error.
  EXPECT_TRUE(other.row_positions.empty());
}

}  // namespace
}  // namespace zorvek
