/*
 * Checks the view state of a session's grid: which profile, teaching period, week and filters are
 * in force, and which cards show under them. The tests drive session().grid() and read back its
 * view, shelf and projection, and some also count the session's changed signals to tell a real
 * change from a value that was already set. Data beyond the common school goes into `school`
 * before fixture.open().
 */
#include "tests/editing_session/session_school_test.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

class SessionViewTest : public testing::SessionSchoolTest {
 protected:
  void SetUp() override { fixture.add_second_profile(); }
};

TEST_F(SessionViewTest, StartsOnTheSelectedProfileInTheFirstWeekOfTheSchoolYear) {
  fixture.open();
  EXPECT_EQ(session().grid().view(), (SessionView{.schedule_profile_id = "p", .teaching_period_id = "year",
                                           .week_scope = "all", .week_start = QDate(2025, 9, 1)}));
}

TEST_F(SessionViewTest, AWeekStartIsStoredAsItsMondayAndTheViewedWeekChangesNothing) {
  fixture.open();
  // The spy is made after open(), so signals from the opening itself are not counted.
  QSignalSpy changed(&session().events(), &SessionEvents::changed);
  EXPECT_TRUE(session().grid().set_view_week_start(QDate(2025, 9, 17)));  // a Wednesday
  EXPECT_EQ(session().grid().view().week_start, QDate(2025, 9, 15));
  // 21 September also falls back to Monday the 15th, which is already stored, so the call succeeds
  // without a second signal.
  EXPECT_TRUE(session().grid().set_view_week_start(QDate(2025, 9, 21)));  // the Sunday of that week
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(SessionViewTest, RefusedValuesChangeNothingAndTheCurrentOnesRebuildNothing) {
  fixture.open();
  QSignalSpy changed(&session().events(), &SessionEvents::changed);
  EXPECT_FALSE(session().grid().set_view_profile("nope"));
  // The view is still on "p", so a period that exists only under "q" is refused.
  EXPECT_FALSE(session().grid().set_view_teaching_period("qyear"));  // a period of the other profile
  EXPECT_FALSE(session().grid().set_view_week_scope("C"));
  // True means accepted, not changed: these values are already in force, and the call without
  // arguments leaves all filters as they are.
  EXPECT_TRUE(session().grid().set_view_profile("p"));
  EXPECT_TRUE(session().grid().set_view_week_scope("all"));
  EXPECT_TRUE(session().grid().set_view_filters());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(SessionViewTest, AnABProfileCountsItsWeeksFromTheFirstWeekType) {
  ScheduleProfile& profile = school.project.schedule_profiles.mutable_at("p");
  profile.week_cycle_mode = "AB";
  profile.first_week_type = "B";
  fixture.open();
  // The week of 1 September is the first one and takes the first week type, "B"; 8 September is
  // one week on, so the type turns to "A".
  EXPECT_EQ(session().grid().effective_view_week_type(), "B");
  session().grid().set_view_week_start(QDate(2025, 9, 8));
  EXPECT_EQ(session().grid().effective_view_week_type(), "A");
  session().grid().set_view_profile("q");
  EXPECT_EQ(session().grid().effective_view_week_type(), "every");
}

TEST_F(SessionViewTest, FiltersFollowAProfileSwitch) {
  struct Case {
    const char* name;
    TimetableViewFilters before;
    TimetableViewFilters after;
  };
  const std::vector<Case> cases{
      // t1 teaches nothing in "q": its only teacher takes the filter over.
      {"lost teacher replaced", {.teacher_id = "t1"}, {.teacher_id = "t2"}},
      {"lost class replaced", {.class_id = "k1"}, {.class_id = "k2"}},
      {"lost group not replaced", {.group_id = "g1"}, {}},
      {"no-room filter kept", {.room_id = QString("__none__")}, {.room_id = QString("__none__")}},
      {"of two, the lost one goes off", {.class_id = "k1", .subject_id = "math"}, {.subject_id = "math"}},
  };
  school.add_group("g1", "Csoport");
  for (const Case& test : cases) {
    // Each case opens again because the one before ended on "q" with its own filters, and the
    // switch has to start from "p".
    fixture.open();
    // The arguments go by position: class, teacher, room, group, subject.
    ASSERT_TRUE(session().grid().set_view_filters(test.before.class_id, test.before.teacher_id, test.before.room_id,
                                           test.before.group_id, test.before.subject_id));
    ASSERT_TRUE(session().grid().set_view_profile("q"));
    EXPECT_EQ(session().grid().view().filters, test.after) << test.name;
    EXPECT_EQ(session().grid().view().teaching_period_id, "qyear") << test.name;
  }
}

TEST_F(SessionViewTest, AFilterLeftOutIsKeptAndAnEmptyOneSwitchesOff) {
  fixture.open();
  session().grid().set_view_filters(QString("k1"), QString("t1"));
  // The nullopt keeps the class "k1", while the empty string takes the teacher "t1" off.
  session().grid().set_view_filters(std::nullopt, QString());
  EXPECT_EQ(session().grid().view().filters, (TimetableViewFilters{.class_id = "k1"}));
  session().grid().clear_view_filters();
  EXPECT_EQ(session().grid().view().filters, TimetableViewFilters{});
}

TEST_F(SessionViewTest, APendingCardIsOnTheShelfInEveryWeekScopeAndNeverOnTheGrid) {
  school.add_card("pending", {.week_mode = "pending"});
  school.add_card("a-week", {.teacher = "t2", .week_mode = "A"});
  school.place("a-week", "d1", "l1");
  fixture.open();
  for (const char* scope : {"A", "B", "every", "all", "auto"}) {
    ASSERT_TRUE(session().grid().set_view_week_scope(scope));
    EXPECT_TRUE(session().grid().visible_unplaced().contains("pending")) << scope;
    EXPECT_FALSE(session().grid().card_is_visible("pending", false)) << scope;
  }
  // In scope "B" the A-week card at d1/l1 leaves the visible cell {0, 0}, but all_grid_starts
  // still knows that a card starts there.
  session().grid().set_view_week_scope("B");
  EXPECT_FALSE(session().grid().projection().grid.contains({0, 0}));
  EXPECT_TRUE(session().grid().projection().all_grid_starts.contains({0, 0}));
}

TEST_F(SessionViewTest, ACardOfAClassWithoutBranchShowsInEveryProfile) {
  school.add_class("k9", "");
  // With the entry erased, the class has no branch assignment at all, not merely an empty one.
  school.project.class_branch_assignments.erase("k9");
  school.add_card("free", {.class_id = "k9"});
  fixture.open();
  EXPECT_TRUE(session().grid().card_is_visible("free", false));
  session().grid().set_view_profile("q");
  EXPECT_TRUE(session().grid().card_is_visible("free", false));
  EXPECT_FALSE(session().grid().card_is_visible("c-of-k1-does-not-exist", true));
}

TEST_F(SessionViewTest, NothingIsVisibleInAWeekOutsideTheTeachingPeriod) {
  school.add_card("c", {});
  fixture.open();
  // Shows that "c" is on the shelf in a week of the period, so the empty shelf below comes from
  // the week alone.
  ASSERT_TRUE(session().grid().visible_unplaced().contains("c"));
  session().grid().set_view_week_start(QDate(2026, 7, 6));
  EXPECT_TRUE(session().grid().visible_unplaced().isEmpty());
}

}  // namespace
}  // namespace zorvek
