/*
 * Pins down what a timetable view shows for a date, profile, teaching period or set of filters.
 * The first tests work from dates and a bare `ScheduleProfile`. The later ones share
 * `ViewProjectTest`, whose `SetUp` builds a small project with two branches leading to two
 * profiles before each test. Expected sets and orders are worked out from that data, so a card,
 * class or period added there can change the results of several tests at once.
 */
#include "application/timetable/timetable_view_state.h"

#include "domain/school_year.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

ScheduleProfile ab_profile(std::optional<QString> first_week) {
  return {.id = "p", .week_cycle_mode = "AB", .first_week_type = std::move(first_week)};
}

// The result is the first Monday on or after 1 September: in 2026 that day is a Tuesday, so the
// answer moves on to the 7th. Blanks around the text are ignored.
TEST(TimetableViewState, FindsTheFirstMondayOfTheSchoolYear) {
  EXPECT_EQ(school_year_first_monday("2024/2025"), QDate(2024, 9, 2));  // 1 September is a Sunday
  EXPECT_EQ(school_year_first_monday(" 2025/2026 "), QDate(2025, 9, 1));  // a Monday
  EXPECT_EQ(school_year_first_monday("2026/2027"), QDate(2026, 9, 7));
  // Text without a usable year falls back to the current one, so the expectation is read from the
  // clock. The list has empty text, a word, a number too large for a 32-bit int and year 0, which
  // `QDate` does not have.
  const int this_year = QDate::currentDate().year();
  for (const char* unreadable : {"", "tanév", "99999999999/1", "0/1"}) {
    const QDate monday = school_year_first_monday(unreadable);
    EXPECT_EQ(monday.year(), this_year) << unreadable;
    EXPECT_EQ(monday.dayOfWeek(), 1);
  }
}

TEST(TimetableViewState, TakesADateBackToTheMondayOfItsWeek) {
  const struct {
    QDate date;
    QDate monday;
  } cases[] = {
      {QDate(2024, 9, 2), QDate(2024, 9, 2)},    // a Monday is its own
      {QDate(2024, 9, 4), QDate(2024, 9, 2)},    // midweek
      {QDate(2024, 9, 8), QDate(2024, 9, 2)},    // Sunday ends the week, it does not start one
      {QDate(2025, 1, 1), QDate(2024, 12, 30)},  // across the turn of the year
      {QDate(), QDate()},                        // an unreadable date stays unreadable
  };
  for (const auto& c : cases) EXPECT_EQ(monday_of_date(c.date), c.monday) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(TimetableViewState, CountsAAndBWeeksFromTheFirstMonday) {
  const ScheduleProfile starts_with_b = ab_profile("B");
  // Weeks are counted from Monday 1 September 2025, week 0, which is B here; even distances are B
  // and odd ones A. 18 June 2026 lies in the week of 15 June, 287 days or 41 weeks later, hence A.
  // August dates give negative distances: 25 August is week -1 and must be A, which a test for `%
  // 2 == 1` would miss, as C++ yields -1.
  const std::pair<QDate, const char*> weeks[] = {
      {QDate(2025, 9, 3), "B"},  {QDate(2025, 9, 8), "A"},   {QDate(2025, 9, 15), "B"},
      {QDate(2025, 8, 25), "A"}, {QDate(2025, 8, 31), "A"},  {QDate(2025, 8, 18), "B"},
      {QDate(2025, 9, 14), "A"}, {QDate(2026, 6, 18), "A"}};
  for (const auto& [date, expected] : weeks) {
    EXPECT_EQ(week_type_for_date(&starts_with_b, date, "2025/2026"), expected) << date.toString().toStdString();
  }
  // An AB profile with no first week type starts with A. A profile without the AB mode, or no
  // profile at all, does not alternate and gives "every".
  const ScheduleProfile unset = ab_profile(std::nullopt);
  EXPECT_EQ(week_type_for_date(&unset, QDate(2025, 9, 3), "2025/2026"), "A");
  const ScheduleProfile single{.id = "p"};
  EXPECT_EQ(week_type_for_date(&single, QDate(2025, 9, 3), "2025/2026"), "every");
  EXPECT_EQ(week_type_for_date(nullptr, QDate(2025, 9, 3), "2025/2026"), "every");
}

TEST(TimetableViewState, ShowsTheWeekModesOfAScope) {
  const ScheduleProfile ab = ab_profile("A");
  const ScheduleProfile single{.id = "p"};
  // With A as the first week, 8 September 2025 is week 1 and so a B week. Only "auto" on an AB
  // profile depends on this date; an explicit "A" or "B" holds even for a profile that does not
  // alternate.
  const QDate week_b(2025, 9, 8);
  using Modes = QSet<QString>;
  EXPECT_EQ(visible_week_modes("A", &single, week_b, "2025/2026"), Modes({"every", "A"}));
  EXPECT_EQ(visible_week_modes("B", nullptr, week_b, "2025/2026"), Modes({"every", "B"}));
  EXPECT_EQ(visible_week_modes("every", &ab, week_b, "2025/2026"), Modes({"every"}));
  EXPECT_EQ(visible_week_modes("auto", &ab, week_b, "2025/2026"), Modes({"every", "B"}));
  // Without an AB cycle "auto" has no week to choose, so it shows all three modes, just as "all"
  // does.
  EXPECT_EQ(visible_week_modes("auto", &single, week_b, "2025/2026"), Modes({"A", "B", "every"}));
  EXPECT_EQ(visible_week_modes("all", &ab, week_b, "2025/2026"), Modes({"A", "B", "every"}));
}

// Classes reach a profile through their branch: k1 and k2 go by b1 to p1, k3 goes by b2 to p2.
// Card c1 is plain, c2 pairs class k3 with a group drawn from k1 and k2, and c3 has a group
// without source classes.
class ViewProjectTest : public testing::Test {
 protected:
  void SetUp() override {
    project.selected_schedule_profile_id = "p1";
    project.education_branches.insert_or_assign("b1", EducationBranch{.id = "b1", .schedule_profile_id = "p1"});
    project.education_branches.insert_or_assign("b2", EducationBranch{.id = "b2", .schedule_profile_id = "p2"});
    for (const char* id : {"k1", "k2", "k3", "lonely"}) {
      project.classes.insert_or_assign(id, NamedEntity{.id = id, .name = id, .code = id});
    }
    project.class_branch_assignments.insert_or_assign("k1", "b1");
    project.class_branch_assignments.insert_or_assign("k2", "b1");
    project.class_branch_assignments.insert_or_assign("k3", "b2");
    // The assignment exists but its branch does not, so looking up the profile of this class has
    // to end in an empty id.
    project.class_branch_assignments.insert_or_assign("lonely", "missing-branch");
    project.rooms.insert_or_assign("home", Room{.id = "home", .home_class_id = "k1"});
    project.rooms.insert_or_assign("far", Room{.id = "far", .home_class_id = "k3"});
    project.groups.insert_or_assign("g", Group{.id = "g", .class_id = "k1", .source_class_ids = {"k1", "k2"}});
    project.groups.insert_or_assign("solo", Group{.id = "solo", .class_id = "k2"});
    add_card(make_lesson_card({.id = "c1", .subject_id = "s1", .teacher_id = "t1", .class_id = "k1",
                               .room_id = "r1", .teacher_ids = {"t1", "t2"}}));
    add_card(make_lesson_card({.id = "c2", .subject_id = "s2", .teacher_id = "t3", .class_id = "k3",
                               .group_id = "g"}));
    add_card(make_lesson_card({.id = "c3", .subject_id = "s3", .teacher_id = "t4", .class_id = "k2",
                               .group_id = "solo"}));
    add_period("tp-b", "p1", 1, "Második", "2025-09-01", "2025-12-31");
    add_period("tp-a", "p1", 1, "első", "2026-01-01", std::nullopt);
    add_period("tp-first", "p1", 0, "Zárás", std::nullopt, std::nullopt);
    // The empty profile id makes this period belong to no profile by name; the ordering test
    // expects it under p1, the selected profile.
    add_period("tp-legacy", "", 5, "Régi", std::nullopt, std::nullopt);
    add_period("tp-other", "p2", 0, "Más", "2025-09-01", "2025-09-07");
    // Month 13 cannot be parsed, which gives the overlap test a period with an unreadable start.
    add_period("tp-bad", "p2", 1, "Hibás", "2025-13-01", std::nullopt);
  }

  void add_card(const LessonCard& card) { project.lesson_cards.insert_or_assign(card.id, card); }
  // A date given as `std::nullopt` leaves that side of the period open.
  void add_period(const char* id, const char* profile, int sort_order, const char* name,
                  std::optional<QString> start, std::optional<QString> end) {
    project.teaching_periods.insert_or_assign(
        id, TeachingPeriod{.id = id, .name = QString::fromUtf8(name), .schedule_profile_id = profile,
                           .start_date = std::move(start), .end_date = std::move(end),
                           .sort_order = sort_order});
  }
  const LessonCard& card(const char* id) const { return project.lesson_cards.at(id); }

  ProjectAggregate project;
};

TEST_F(ViewProjectTest, ResolvesProfilesThroughTheClassBranch) {
  EXPECT_EQ(card_profile_id(project, card("c1")), "p1");
  EXPECT_EQ(card_profile_id(project, card("c2")), "p2");  // the primary class decides, not the group
  EXPECT_EQ(class_profile_id(project, "lonely"), "");
  EXPECT_EQ(class_profile_id(project, "nobody"), "");

  const TimetableProfileScope scope = timetable_profile_scope(project, "p1");
  EXPECT_EQ(scope.class_ids, QSet<QString>({"k1", "k2"}));
  // Rooms come from two sources: "home" through its home class k1, and r1 through card c1,
  // although r1 is not in the project's room table.
  EXPECT_EQ(scope.room_ids, QSet<QString>({"home", "r1"}));
  EXPECT_EQ(scope.teacher_ids, QSet<QString>({"t1", "t2", "t4"}));
  EXPECT_EQ(scope.subject_ids, QSet<QString>({"s1", "s3"}));
  // Group g is left out although its class k1 belongs to p1: the one card that uses it, c2,
  // belongs to p2.
  EXPECT_EQ(scope.group_ids, QSet<QString>({"solo"}));
  // An empty profile id must select nothing, or "lonely", whose own profile resolves to an empty
  // id, would match it.
  EXPECT_TRUE(timetable_profile_scope(project, "").class_ids.isEmpty());
}

TEST_F(ViewProjectTest, OrdersTeachingPeriodsAndTestsTheirWeeks) {
  // Sort order comes first, then the name. The two periods with order 1 show that names are not
  // compared by code point, where "M" (77) precedes "e" (101), nor by start date, as tp-b starts
  // earlier.
  EXPECT_EQ(ordered_teaching_period_ids(project, QString("p1")),
            QStringList({"tp-first", "tp-a", "tp-b", "tp-legacy"}));  // "első" before "Második"
  EXPECT_EQ(default_teaching_period_id(project, QString("p2")), "tp-other");
  // An unknown profile has no default period; the one with an empty profile id is not offered as a
  // substitute.
  EXPECT_EQ(default_teaching_period_id(project, QString("p9")), "");
  EXPECT_EQ(ordered_teaching_period_ids(project).size(), 6);

  // A period with neither start nor end overlaps any week, even one years away.
  EXPECT_TRUE(teaching_period_overlaps_week(project, "tp-first", QDate(2030, 1, 7)));
  EXPECT_TRUE(teaching_period_overlaps_week(project, "tp-other", QDate(2025, 9, 1)));
  EXPECT_FALSE(teaching_period_overlaps_week(project, "tp-other", QDate(2025, 9, 8)));  // ended the Sunday before
  // A period that starts on the last day of the displayed week overlaps it.
  EXPECT_TRUE(teaching_period_overlaps_week(project, "tp-a", QDate(2025, 12, 26)));
  // The given date is the first of seven days and is not moved back to a Monday. From 26 August
  // the week runs to 1 September, the first day of tp-other; from 25 August it ends on 31 August,
  // one day short.
  EXPECT_TRUE(teaching_period_overlaps_week(project, "tp-other", QDate(2025, 8, 26)));
  EXPECT_FALSE(teaching_period_overlaps_week(project, "tp-other", QDate(2025, 8, 25)));
  // An unreadable start date counts as no overlap, not as an open start, and an unknown period id
  // also gives false.
  EXPECT_FALSE(teaching_period_overlaps_week(project, "tp-bad", QDate(2025, 9, 1)));
  EXPECT_FALSE(teaching_period_overlaps_week(project, "nope", QDate(2025, 9, 1)));
}

TEST_F(ViewProjectTest, MatchesCardsAndPlacementsToTheSelectedPeriod) {
  // This is a copy, so changing the scope leaves the project's c1 as it was for the checks further
  // down.
  LessonCard any = card("c1");
  any.period_scope_kind = "any_period";
  const Placement in_a{.id = "x", .lesson_card_id = "c1", .teaching_period_id = "tp-a"};
  EXPECT_TRUE(card_matches_teaching_period(project, any, "tp-b"));
  // Once a placement is passed, its own period decides: a card open to any period still fails for
  // tp-b when it is placed in tp-a.
  EXPECT_TRUE(card_matches_teaching_period(project, any, "tp-a", &in_a));
  EXPECT_FALSE(card_matches_teaching_period(project, any, "tp-b", &in_a));
  EXPECT_FALSE(card_matches_teaching_period(project, any, ""));
  EXPECT_TRUE(card_matches_teaching_period(project, card("c1"), "tp-b"));
  LessonCard specific = card("c1");
  specific.period_scope_kind = "specific_period";
  specific.teaching_period_id = "tp-a";
  EXPECT_TRUE(card_matches_teaching_period(project, specific, "tp-a"));
  EXPECT_FALSE(card_matches_teaching_period(project, specific, "tp-b"));
  // An unknown scope kind matches nothing, so a misspelt value hides the card and does not show it
  // everywhere.
  LessonCard odd = card("c1");
  odd.period_scope_kind = "sometimes";
  EXPECT_FALSE(card_matches_teaching_period(project, odd, "tp-a"));

  // A placement with no period of its own fits whichever period is selected.
  EXPECT_TRUE(placement_matches_teaching_period(Placement{}, "tp-a"));
  EXPECT_TRUE(placement_matches_teaching_period(in_a, "tp-a"));
  EXPECT_FALSE(placement_matches_teaching_period(in_a, "tp-b"));
}

TEST_F(ViewProjectTest, FiltersCardsByEveryNonEmptyField) {
  // The designated initialisers at the calls leave the other fields empty, and an empty field does
  // not restrict. Fields that are set must all match.
  const auto passes = [&](const char* id, TimetableViewFilters filters) {
    return card_matches_filters(project, card(id), filters);
  };
  EXPECT_TRUE(passes("c1", {}));
  EXPECT_EQ(TimetableViewFilters{}.active_count(), 0);
  EXPECT_EQ((TimetableViewFilters{.class_id = "k", .room_id = "r"}).active_count(), 2);
  EXPECT_TRUE(passes("c1", {.teacher_id = "t2"}));
  EXPECT_FALSE(passes("c1", {.teacher_id = "t3"}));
  EXPECT_TRUE(passes("c1", {.room_id = "r1"}));
  // "__none__" is a special value that asks for cards without a room: c1 has r1 and fails, c2 has
  // none and passes.
  EXPECT_FALSE(passes("c1", {.room_id = "__none__"}));
  EXPECT_TRUE(passes("c2", {.room_id = "__none__"}));
  EXPECT_TRUE(passes("c1", {.teacher_id = "t1", .subject_id = "s1"}));
  EXPECT_FALSE(passes("c1", {.teacher_id = "t3", .subject_id = "s1"}));
  EXPECT_TRUE(passes("c2", {.group_id = "g"}));
  // A source class of the card's group passes, though the card's own class is another.
  EXPECT_TRUE(passes("c2", {.class_id = "k2"}));
  EXPECT_TRUE(passes("c2", {.class_id = "k3"}));
  // k1 and k2 share a branch and a group, but c1 itself has no group, so k2 does not reach it.
  EXPECT_FALSE(passes("c1", {.class_id = "k2"}));
  EXPECT_TRUE(passes("c3", {.class_id = "k2"}));
}

}  // namespace
}  // namespace zorvek
