/*
 * Builds timetables in memory, runs build_timetable_quality_report on them and compares the
 * Hungarian rating, summary and section texts as exact strings. The early tests each shape one
 * situation: a complete plan, unplaced cards, and a mix of gaps, a late start and a room change. A
 * table-driven test then probes the limit between two ratings, and the last test loads the
 * catalog's demos through the repository. Sections are mostly fetched by code through section(),
 * while the demo test also fixes their order. A fixture must be fully set up before the report is
 * built, because the expectations read that finished result.
 */
#include "application/checks/timetable_quality_report.h"
#include "application/project/demo_catalog.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/checks/principles_fixture.h"
#include "tests/support/built_demo_folder.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::built_demo_file;
using testing::PrinciplesProject;
using testing::put;

// Returns a reference into the report, so the report has to outlive it; callers keep the report in
// a named local for that reason. The first item with the code wins, and a missing code throws,
// which fails the test instead of handing back a dummy section.
const TimetableQualityReportItem& section(const TimetableQualityReport& report, const char* code) {
  for (const TimetableQualityReportItem& item : report.items) {
    if (item.code == QLatin1String(code)) return item;
  }
  throw std::logic_error("no such section");
}

// Class k1 has a full, compact Monday morning with a different teacher and subject per lesson.
void compact_monday(PrinciplesProject& school, int lessons) {
  // Lesson numbers start at 1 and drive both the id and the slot: lesson 2 becomes card c2 with
  // teacher tc2 and subject sc2, placed at l2. Because each teacher holds a single lesson, no
  // teacher can have a gap between two lessons.
  for (int lesson = 1; lesson <= lessons; ++lesson) {
    const QString id = QStringLiteral("c%1").arg(lesson);
    put(school.project.teachers, Teacher{.id = "t" + id, .name = "Tanár " + id});
    school.add_subject("s" + id);
    school.add_card(id, {.teacher = "t" + id, .subject = "s" + id, .week_mode = "A"});
    school.place(id, "d1", QStringLiteral("l%1").arg(lesson));
  }
}

TEST(TimetableQualityReport, ACompactCompletePlanIsExcellent) {
  PrinciplesProject school;
  // Of d1 to d5 only d1 stays active, so a class taught on Monday alone is judged against a
  // one-day week.
  for (int day = 2; day <= 5; ++day) school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
  compact_monday(school, 4);
  // Cards kept out of planning are not required, so they do not hold the rating back.
  school.add_card("kept-out", {}).planning_enabled = false;
  const TimetableQualityReport report = build_timetable_quality_report(school.project);

  EXPECT_EQ(report.rating_hu, "Kiváló");
  EXPECT_EQ(report.summary_hu, "A vizsgált minőségi szempontok szerint nincs eltérés.");
  // Stops here on a wrong count; with an empty list the loop below would pass without checking
  // anything.
  ASSERT_EQ(report.items.size(), 4);
  for (const TimetableQualityReportItem& item : report.items) EXPECT_EQ(item.status_hu, "Rendben") << item.code.toStdString();
  EXPECT_EQ(section(report, "mandatory").headline_hu, "Minden óra el van helyezve, és nincs kötelező ütközés.");
  EXPECT_TRUE(section(report, "mandatory").card_ids.isEmpty());
  EXPECT_EQ(section(report, "students").headline_hu,
            "Nem találtunk tanulói lyukasórát, késői napot vagy elosztási problémát.");
  EXPECT_EQ(section(report, "teachers").headline_hu, "Nem találtunk tanári belső lyukasórát.");
  EXPECT_EQ(section(report, "rooms").headline_hu, "Nem találtunk egymást követő órák közötti teremváltást.");
  EXPECT_EQ(report.quality.unplaced_required_lessons, 0);
}

TEST(TimetableQualityReport, UnplacedLessonsComeFirst) {
  PrinciplesProject school;
  // Added but never placed, so each of the three cards counts as a required lesson without a slot.
  for (const char* id : {"u1", "u2", "u3"}) school.add_card(id, {});
  const TimetableQualityReport report = build_timetable_quality_report(school.project);

  const TimetableQualityReportItem& mandatory = section(report, "mandatory");
  EXPECT_EQ(mandatory.value, 3);
  EXPECT_EQ(mandatory.status_hu, "Nem megfelelő");
  EXPECT_EQ(mandatory.headline_hu, "3 elhelyezetlen óra.");
  // QStringList equality is positional, so this fixes the order of the cards as well as which ones
  // are listed.
  EXPECT_EQ(mandatory.card_ids, (QStringList{"u1", "u2", "u3"}));
  EXPECT_EQ(report.rating_hu, "Javítandó");
  EXPECT_EQ(report.summary_hu,
            "A terv még nem teljes vagy kötelező eltérést tartalmaz. Először a Kötelező megfelelőség sort nyisd meg.");
}

TEST(TimetableQualityReport, StudentTeacherAndRoomFindingsAreExplained) {
  PrinciplesProject school;
  school.add_class("k2");
  // The names run against the ids: k2 is called A and k1 is called B. The expected label order A,
  // B below therefore shows sorting by name, where sorting by id would give B, A.
  school.project.classes.mutable_at("k2").name = "A osztály";
  school.project.classes.mutable_at("k1").name = "B osztály";
  school.add_card("k1-first", {.teacher = "t1", .room = "r1", .week_mode = "A"});
  school.add_card("k1-gap", {.teacher = "t2", .room = "r2", .subject = "art", .week_mode = "A"});
  school.add_card("k2-first", {.teacher = "t1", .class_id = "k2", .week_mode = "A"});
  school.place("k1-first", "d1", "l1");
  // Leaves l2 empty between the two k1 lessons on d1, which is the single class gap on a single
  // class day.
  school.place("k1-gap", "d1", "l3");
  school.place("k2-first", "d2", "l1");
  school.add_card("t2-other", {.teacher = "t2", .class_id = "k2", .subject = "art", .week_mode = "A"});
  // One placement feeds two findings. For k2 it is the first lesson on d1, at l5, which makes the
  // late-starting class day; for t2 it leaves l4 free after the l3 lesson, which makes the teacher
  // gap.
  school.place("t2-other", "d1", "l5");
  const TimetableQualityReport report = build_timetable_quality_report(school.project);

  const TimetableQualityReportItem& students = section(report, "students");
  EXPECT_EQ(students.status_hu, "Javítandó");
  EXPECT_EQ(students.headline_hu,
            "1 lyukasóra 1 osztálynapon; 1 későn induló osztálynap; 2 osztálynál javítható a tantárgyi vagy heti "
            "elosztás.");
  EXPECT_EQ(students.target_labels, (QStringList{"A osztály", "B osztály"}));
  EXPECT_EQ(students.card_ids, (QStringList{"k1-first", "k1-gap", "k2-first", "t2-other"}));

  const TimetableQualityReportItem& teachers = section(report, "teachers");
  EXPECT_EQ(teachers.headline_hu, "1 tanári lyukasóra 1 tanári munkanapon.");
  EXPECT_EQ(teachers.value, 1);
  EXPECT_EQ(teachers.target_labels, (QStringList{"T2"}));
  // t1 is absent because its two lessons are on different days, d1 and d2, and time between days
  // is no gap.
  EXPECT_EQ(teachers.card_ids, (QStringList{"k1-gap", "t2-other"}));

  const TimetableQualityReportItem& rooms = section(report, "rooms");
  EXPECT_EQ(rooms.status_hu, "Ellenőrizendő");
  // k1 goes from r1 at l1 to r2 at l3, so lessons count as consecutive even with the empty l2
  // between them.
  EXPECT_EQ(rooms.headline_hu, "1 terem- vagy helyszínváltás van egymást követő órák között.");
  // The list covers the four placed cards, including k2-first, the only lesson on d2, so it is not
  // limited to the cards of the counted change.
  EXPECT_EQ(rooms.card_ids, (QStringList{"k1-first", "k1-gap", "k2-first", "t2-other"}));
}

// The rating allows a few visible findings per 50 lesson cards, at least five.
TEST(TimetableQualityReport, GoodRatingLimitGrowsWithTheNumberOfCards) {
  struct Case {
    int cards;
    int teacher_gaps;
    const char* rating;
  };
  // The pairs sit on both sides of the limit. 300 cards give 300 / 50 = 6, so 6 gaps pass and 7 do
  // not. 100 cards would give only 2, so the floor of 5 applies: 5 gaps pass and 6 do not.
  const std::vector<Case> cases = {{300, 6, "Jó"}, {300, 7, "Fejleszthető"}, {100, 5, "Jó"}, {100, 6, "Fejleszthető"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.cards << " cards, " << test.teacher_gaps << " gaps");
    PrinciplesProject school;
    // The widest case has 7 gaps and ends at lesson 7 + 2 = 9, so slots up to l9 must exist before
    // the cards are placed.
    school.add_lessons_up_to(9);
    for (int day = 2; day <= 5; ++day) school.project.teaching_days.mutable_at(QStringLiteral("d%1").arg(day)).active = false;
    // Class k1 meets t1 first; k2 has a full morning whose last lesson is t1's second one, so
    // t1 waits `teacher_gaps` lessons in between and nothing else is out of place.
    school.add_class("k2");
    school.project.classes.mutable_at("k2").name = "Második";  // no grade: lessons up to 9 are in time
    school.project.classes.mutable_at("k2").code = "MAS";
    school.add_card("t1-first", {.teacher = "t1", .week_mode = "A"});
    school.place("t1-first", "d1", "l1");
    // t1 teaches at l1 and at l(last), with last - 2 lessons between. For 6 gaps last is 8, and t1
    // waits through l2 to l7.
    const int last = test.teacher_gaps + 2;
    for (int lesson = 1; lesson <= last; ++lesson) {
      const QString id = QStringLiteral("k2-%1").arg(lesson);
      school.add_subject("s" + id);
      // Only the last k2 lesson belongs to t1. The k2 lesson at l1 needs another teacher, since t1
      // is with k1 in that slot.
      school.add_card(id, {.teacher = lesson == last ? QString("t1") : "t-" + id, .class_id = "k2",
                           .subject = "s" + id, .week_mode = "A"});
      school.place(id, "d1", QStringLiteral("l%1").arg(lesson));
    }
    // Counting starts from the cards already present, so the total comes to exactly test.cards.
    // With 6 gaps there are 1 + 8 = 9 real cards, and 291 spares fill up to 300. Spares are
    // outside planning, so they raise the limit without adding unplaced lessons.
    for (int index = static_cast<int>(school.project.lesson_cards.size()); index < test.cards; ++index) {
      school.add_card(QStringLiteral("spare%1").arg(index), {}).planning_enabled = false;
    }
    const TimetableQualityReport report = build_timetable_quality_report(school.project);
    // Confirms that the fixture produced the intended gaps, so that a wrong rating points to the
    // limit and not to the setup.
    EXPECT_EQ(report.quality.teacher_gap_period_count, test.teacher_gaps);
    EXPECT_EQ(report.rating_hu, test.rating);
  }
}

// Checks the shape of the reports and not their findings, so a demo's timetable can change without
// breaking this test as long as the sections, their order and the rating words stay the same.
TEST(TimetableQualityReport, EveryShippedDemoHasAStableReport) {
  const SQLiteProjectRepository repository;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const ProjectAggregate project = repository.load(built_demo_file(descriptor));
    const TimetableQualityReport report = build_timetable_quality_report(project);
    // Must stop the test on failure, because the lines below index items 0 to 3 directly.
    ASSERT_EQ(report.items.size(), 4);
    EXPECT_EQ(report.items[0].code, "mandatory");
    EXPECT_EQ(report.items[1].code, "students");
    EXPECT_EQ(report.items[2].code, "teachers");
    EXPECT_EQ(report.items[3].code, "rooms");
    for (const TimetableQualityReportItem& item : report.items) {
      EXPECT_FALSE(item.status_hu.isEmpty());
      EXPECT_TRUE(item.headline_hu.endsWith(u'.'));
    }
    EXPECT_TRUE(QStringList({"Kiváló", "Jó", "Fejleszthető", "Javítandó"}).contains(report.rating_hu));
    // A second build from the same project must compare equal, so the report may not depend on
    // unstable ordering or on state left by the first call.
    EXPECT_EQ(build_timetable_quality_report(project), report);
  }
}

}  // namespace
}  // namespace zorvek
