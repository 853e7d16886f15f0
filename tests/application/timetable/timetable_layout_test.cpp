/*
 * Checks how the bell periods of a profile become timetable rows counted from 0, how rows and
 * periods translate into each other, and whether one lesson start directly follows an earlier end.
 * A jump in the stored row numbers becomes one synthetic break row, which shifts the rows after
 * it. The helpers build small projects from hand-made periods of profile "p" and print rows as
 * short texts for comparison. An unreadable time in an active period of the profile takes away the
 * answers of all these functions at once.
 */
#include "application/timetable/timetable_layout.h"

#include "data/project_factory.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Lesson number and period index come from sort_order and not from the row, and stay empty for
// other slot types. A lesson in row 4 with sort order 3 is therefore lesson 3.
BellPeriod slot(const char* id, const char* type, std::optional<int> row, const char* start,
                const char* end, int sort_order) {
  const bool is_lesson = QString::fromLatin1(type) == u"lesson";
  return {.id = id, .schedule_profile_id = "p", .slot_type = type,
          .lesson_number = is_lesson ? std::optional<int>(sort_order) : std::nullopt,
          .period_index = is_lesson ? std::optional<int>(sort_order) : std::nullopt,
          .timetable_row = row, .label = id, .start_time = start, .end_time = end,
          .sort_order = sort_order};
}

// Keyed by period id, so a repeated id would replace the earlier period without notice.
ProjectAggregate project_of(std::initializer_list<BellPeriod> periods) {
  ProjectAggregate project;
  for (const BellPeriod& period : periods) project.bell_periods.insert_or_assign(period.id, period);
  return project;
}

// Gives "index:id:start-end" for each row, with the label in place of a missing period id and a
// star after a synthetic row, as in "2:Szünet:09:40-10:00*". Absent rows print as "unordered", so
// they differ from an empty list.
std::string describe(const std::optional<std::vector<TimetableRow>>& rows) {
  if (!rows) return "unordered";
  QStringList parts;
  for (const TimetableRow& row : *rows) {
    parts << QStringLiteral("%1:%2:%3-%4%5")
                 .arg(row.index)
                 .arg(row.period_id.value_or(row.label), row.start_time, row.end_time,
                      row.synthetic ? QStringLiteral("*") : QString());
  }
  return parts.join(u' ').toStdString();
}

TEST(TimetableRows, InsertOneBreakRowWhereStoredRowsLeaveAGap) {
  // Rows 1 and 2 are adjacent, so the ten free minutes after 08:45 add nothing. Row 3 is missing
  // between 2 and 4, so a break is inserted from the end of l2 (09:40) to the start of l4 (10:00).
  const ProjectAggregate gap = project_of({slot("l1", "lesson", 1, "08:00", "08:45", 1),
                                           slot("l2", "lesson", 2, "08:55", "09:40", 2),
                                           slot("l4", "lesson", 4, "10:00", "10:45", 3)});
  const std::vector<TimetableRow> rows = profile_timetable_rows(gap, "p").value();
  EXPECT_EQ(describe(rows), "0:l1:08:00-08:45 1:l2:08:55-09:40 2:Szünet:09:40-10:00* 3:l4:10:00-10:45");
  EXPECT_EQ(rows[2].slot_type, "break");
  EXPECT_FALSE(rows[2].lesson_number.has_value());
  EXPECT_FALSE(rows[2].accepts_lessons());
  EXPECT_TRUE(rows[3].accepts_lessons());
  // The number given by the period, not its stored row 4 nor its position 3 plus one.
  EXPECT_EQ(rows[3].lesson_number, 3);

  // Rows 2, 3 and 4 are all missing, yet one break covers the whole time from 08:45 to 11:00.
  const ProjectAggregate wide = project_of({slot("l1", "lesson", 1, "08:00", "08:45", 1),
                                            slot("l5", "lesson", 5, "11:00", "11:45", 2)});
  EXPECT_EQ(describe(profile_timetable_rows(wide, "p")), "0:l1:08:00-08:45 1:Szünet:08:45-11:00* 2:l5:11:00-11:45");

  // The stored break takes row 3, so there is nothing to insert. Indexes start at 0 even though
  // the first stored row is 2.
  const ProjectAggregate stored_break = project_of({slot("l2", "lesson", 2, "08:55", "09:40", 1),
                                                    slot("br", "break", 3, "09:40", "10:00", 2),
                                                    slot("l4", "lesson", 4, "10:00", "10:45", 3)});
  EXPECT_EQ(describe(profile_timetable_rows(stored_break, "p")), "0:l2:08:55-09:40 1:br:09:40-10:00 2:l4:10:00-10:45");

  // Without a stored row number on l1 no jump can be measured, so the free time from 08:45 to
  // 10:00 stays without a row.
  const ProjectAggregate no_row = project_of({slot("l1", "lesson", std::nullopt, "08:00", "08:45", 1),
                                              slot("l4", "lesson", 4, "10:00", "10:45", 2)});
  EXPECT_EQ(describe(profile_timetable_rows(no_row, "p")), "0:l1:08:00-08:45 1:l4:10:00-10:45");
}

TEST(TimetableRows, TranslateBetweenRowsAndPeriods) {
  BellPeriod inactive = slot("off", "lesson", 7, "13:00", "13:45", 9);
  inactive.active = false;
  const ProjectAggregate project = project_of({slot("l1", "lesson", 1, "08:00", "08:45", 1),
                                               slot("l3", "lesson", 3, "10:00", "10:45", 2),
                                               slot("lunch", "lunch", 4, "10:45", "11:30", 3),
                                               slot("l5", "lesson", 5, "11:30", "12:15", 4), inactive});
  // Rows: 0 l1, 1 inserted, 2 l3, 3 lunch, 4 l5.
  EXPECT_EQ(timetable_row_for_period(project, "p", "l3"), 2);
  EXPECT_EQ(timetable_row_for_period(project, "p", "l5"), 4);
  // An inactive period has no row, although it belongs to the profile and has a row number.
  EXPECT_EQ(timetable_row_for_period(project, "p", "off"), std::nullopt);
  EXPECT_EQ(timetable_period_for_row(project, "p", 0)->id, "l1");
  EXPECT_EQ(timetable_period_for_row(project, "p", 4)->id, "l5");
  // The values -1 and 5 lie outside the rows, 1 is the inserted break and 3 is lunch. Lunch is a
  // stored period, but a row gives back a period when it holds a lesson.
  for (int row : {-1, 1, 3, 5}) EXPECT_FALSE(timetable_period_for_row(project, "p", row).has_value()) << row;
}

TEST(TimetableRows, AProfileWithAnUnreadableClockTextHasNoRows) {
  struct Case {
    const char* name;
    BellPeriod unreadable;
    std::string rows;
  };
  // This time and the next are just as unreadable, but an inactive period or one of another
  // profile does not count, so the rows of p survive.
  BellPeriod inactive = slot("off", "lesson", 5, "13:xx", "13:45", 5);
  inactive.active = false;
  BellPeriod elsewhere = slot("q1", "lesson", 1, "8", "08:45", 1);
  elsewhere.schedule_profile_id = "q";
  // One bad text removes all rows and not merely its own, and a break counts as much as a lesson.
  const Case cases[] = {
      {"a lesson start without a colon", slot("l3", "lesson", 3, "1000", "10:45", 3), "unordered"},
      {"a lesson end with letters", slot("l3", "lesson", 3, "10:00", "10:4x", 3), "unordered"},
      {"a break", slot("br", "break", std::nullopt, "09:40", "", 3), "unordered"},
      {"an inactive lesson", inactive, "0:l1:08:00-08:45 1:l2:08:55-09:40"},
      {"another profile", elsewhere, "0:l1:08:00-08:45 1:l2:08:55-09:40"},
  };
  for (const Case& c : cases) {
    const ProjectAggregate project = project_of({slot("l1", "lesson", 1, "08:00", "08:45", 1),
                                                 slot("l2", "lesson", 2, "08:55", "09:40", 2), c.unreadable});
    const bool ordered = c.rows != "unordered";
    EXPECT_EQ(describe(profile_timetable_rows(project, "p")), c.rows) << c.name;
    // l2 is the second row whenever rows exist, since the lessons before it have adjacent row
    // numbers.
    EXPECT_EQ(timetable_row_for_period(project, "p", "l2"), ordered ? std::optional<int>(1) : std::nullopt)
        << c.name;
    EXPECT_EQ(timetable_period_for_row(project, "p", 0).has_value(), ordered) << c.name;
    // 08:55 is the next lesson start after 08:45, so the answer is true whenever the times can be
    // read and false, without an exception, when they cannot.
    EXPECT_EQ(lesson_start_immediately_follows(
                  project, {.first_end_time = "08:45", .follower_profile_id = "p", .follower_start_time = "08:55"}),
              ordered)
        << c.name;
  }
}

TEST(ImmediateFollow, TestsTheNextLessonStartOfTheFollowersProfile) {
  const ProjectAggregate project = project_of({slot("l1", "lesson", 1, "08:00", "08:45", 1),
                                               slot("l2", "lesson", 2, "08:45", "09:30", 2),
                                               slot("lunch", "lunch", 3, "09:30", "10:00", 3),
                                               slot("l3", "lesson", 4, "10:00", "10:45", 4)});
  // Leaving out the allowed breaks permits any break in between, while an empty set permits none;
  // the three checks from 09:30 to 10:00 across lunch show the difference.
  const auto follows = [&](const char* end, const char* start,
                           std::optional<QSet<QString>> allowed = std::nullopt) {
    return lesson_start_immediately_follows(
        project, {.first_end_time = end, .follower_profile_id = "p", .follower_start_time = start,
                  .allowed_break_ids = std::move(allowed)});
  };
  EXPECT_TRUE(follows("08:45", "08:45"));
  EXPECT_TRUE(follows("08:40", "08:45"));  // the next lesson start after 08:40
  EXPECT_FALSE(follows("08:00", "08:45"));  // a lesson of the profile starts in between
  EXPECT_FALSE(follows("09:00", "08:45"));  // starts before the first ends
  EXPECT_TRUE(follows("09:30", "10:00"));
  EXPECT_FALSE(follows("09:30", "10:00", QSet<QString>{}));
  EXPECT_TRUE(follows("09:30", "10:00", QSet<QString>{"lunch"}));
  // An end without a colon, or an empty one as below, gives a plain false and no exception.
  EXPECT_FALSE(follows("0930", "10:00"));
  EXPECT_FALSE(follows("", "10:00"));
  EXPECT_FALSE(follows("10:45", "11:00"));  // no lesson left
}

TEST(TimetableRows, TheBlankProfileShowsTheMorningBreakAsARow) {
  const ProjectAggregate blank = blank_project("I", "D", "2026/2027", {.project_id = "p"});
  // value() throws if the rows are absent, so a blank profile with an unreadable time would fail
  // the test here.
  const std::vector<TimetableRow> blank_rows = profile_timetable_rows(blank, blank.selected_schedule_profile_id).value();
  QStringList rows;
  for (const TimetableRow& row : blank_rows) {
    rows << QStringLiteral("%1 %2-%3").arg(row.label, row.start_time, row.end_time);
  }
  // The third lesson ends at 10:35 and the fourth starts at 10:50, and the break between them has
  // a row. The ten-minute breaks elsewhere do not.
  EXPECT_EQ(rows.join(u", ").toStdString(),
            "1. 08:00-08:45, 2. 08:55-09:40, 3. 09:50-10:35, Szünet 10:35-10:50, 4. 10:50-11:35, "
            "5. 11:45-12:30, 6. 12:40-13:25");
  // nth counts from 0, so this is the fourth period. The break takes row 3 and pushes it from
  // index 3 to 4.
  EXPECT_EQ(timetable_row_for_period(blank, blank.selected_schedule_profile_id,
                                     blank.bell_periods.nth(3).first),
            4);
}

}  // namespace
}  // namespace zorvek
