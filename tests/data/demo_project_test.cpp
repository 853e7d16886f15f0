/*
 * Pins the content of the built-in sample timetable at three levels: the raw lessons and grid
 * cells, the project assembled from them, and the fingerprint of that project. The ids of the raw
 * lessons return as the keys of lesson cards and placements, so a change in the sample data shows
 * up in more than one test. Repeated builds must agree on the ids of subjects, teachers, classes,
 * rooms, cards and placements, but not on the project id or the profile and bell period ids.
 */
#include "data/demo_project.h"

#include "fingerprints/semantic_project_fingerprint.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvek {
namespace {

TEST(DemoData, HoldsThirtyFiveLessonsOfWhichTwentyNineArePlaced) {
  const std::vector<Lesson>& lessons = demo_lessons();
  ASSERT_EQ(lessons.size(), 35u);
  std::map<QString, int> per_class;
  std::set<QString> subjects, teachers, rooms, ids;
  std::map<std::pair<QString, QString>, std::set<QString>> teachers_of;  // (subject, class)
  for (const Lesson& lesson : lessons) {
    EXPECT_FALSE(lesson.teacher.isEmpty()) << lesson.id.toStdString();
    ++per_class[lesson.group];
    subjects.insert(lesson.subject);
    teachers.insert(lesson.teacher);
    rooms.insert(lesson.room);
    ids.insert(lesson.id);
    teachers_of[{lesson.subject, lesson.group}].insert(lesson.teacher);
  }
  EXPECT_EQ(ids.size(), 35u);
  EXPECT_EQ(per_class, (std::map<QString, int>{{"10.B", 8}, {"9.A", 27}}));
  EXPECT_EQ(subjects.size(), 14u);
  EXPECT_EQ(teachers.size(), 13u);
  EXPECT_EQ(rooms, (std::set<QString>{"F1", "K1", "K2", "K3", "K4", "PC2", "T1", "T2", "Z1"}));
  // One teacher per subject and class. The helper below relies on it, as it takes the first name
  // of the set for the only one.
  for (const auto& [key, names] : teachers_of) EXPECT_EQ(names.size(), 1u) << key.first.toStdString();
  // at() throws for a pair that does not occur, so a misspelt subject or class fails the test
  // instead of comparing empty names.
  const auto teacher = [&](const char* subject, const char* school_class) {
    return *teachers_of.at({QString::fromUtf8(subject), QString::fromUtf8(school_class)}).begin();
  };
  EXPECT_NE(teacher("Matematika", "9.A"), teacher("Matematika", "10.B"));
  EXPECT_NE(teacher("Angol nyelv", "9.A"), teacher("Angol nyelv", "10.B"));
  EXPECT_EQ(teacher("Fizika", "9.A"), teacher("Fizika", "10.B"));
  EXPECT_EQ(teacher("Magyar irodalom", "10.B"), teacher("Projektóra", "9.A"));
  EXPECT_EQ(teacher("Kémia", "9.A"), teacher("Szakkör", "9.A"));

  const std::vector<DemoGridCell>& grid = demo_grid();
  // There is one cell fewer than placed lessons, since a cell can hold several: row 1, column 2 is
  // shared by two classes.
  EXPECT_EQ(grid.size(), 28u);
  int placed = 0;
  for (const DemoGridCell& cell : grid) {
    placed += static_cast<int>(cell.lesson_ids.size());
    // Row 3 stays free of lessons. The bell periods of a blank project leave out the same
    // timetable row.
    EXPECT_NE(cell.row, 3);
    EXPECT_FALSE(cell.row == 6 && (cell.column == 2 || cell.column == 4));
    for (qsizetype i = 0; i < cell.lesson_ids.size(); ++i) {
      // An id spells out its place: "grid-1-2-1" is row 1, column 2, second lesson in the cell,
      // all counted from 0. Moving a lesson in the grid therefore changes its id.
      EXPECT_EQ(cell.lesson_ids[i], QStringLiteral("grid-%1-%2-%3").arg(cell.row).arg(cell.column).arg(i));
    }
  }
  EXPECT_EQ(placed, 29);
  // These six and the 29 placed lessons add up to the 35 checked above.
  const QStringList unplaced = {"m2", "hu2", "en2", "hi2", "ph2", "bi2"};
  for (const Lesson& lesson : lessons) {
    if (unplaced.contains(lesson.id)) {
      EXPECT_EQ(lesson.group, "10.B");
    }
  }
}

TEST(DemoProject, PassesValidationWithStableEntityIds) {
  const ProjectAggregate first = demo_project();
  const ProjectAggregate second = demo_project();
  EXPECT_NO_THROW(first.validate());
  EXPECT_EQ(first.lesson_cards.size(), 35u);
  EXPECT_EQ(first.placements.size(), 29u);
  EXPECT_EQ(first.subjects.keys(), second.subjects.keys());
  EXPECT_EQ(first.teachers.keys(), second.teachers.keys());
  EXPECT_EQ(first.classes.keys(), second.classes.keys());
  EXPECT_EQ(first.rooms.keys(), second.rooms.keys());
  EXPECT_EQ(first.lesson_cards.keys(), second.lesson_cards.keys());
  // Placements are keyed by lesson card id, so the same card can be looked up in both projects to
  // compare the placement's own id.
  for (const auto& [card_id, placement] : first.placements) {
    EXPECT_EQ(placement.id, second.placements.at(card_id).id);
  }
  EXPECT_NE(first.metadata.id, second.metadata.id);
  EXPECT_NE(first.selected_schedule_profile_id, second.selected_schedule_profile_id);
  EXPECT_NE(first.bell_periods.keys(), second.bell_periods.keys());

  EXPECT_EQ(first.metadata.school_year, "2026/2027");
  EXPECT_EQ(first.metadata.display_name, QString::fromUtf8("ZORVEK mintaórarend"));
  // Classes follow text order, in which "10.B" comes before "9.A" because '1' sorts before '9'.
  // The lookups by position further down depend on it.
  EXPECT_EQ(first.classes.nth(0).second.name, "10.B");
  EXPECT_EQ(first.classes.nth(0).second.sort_order, 0);
  EXPECT_EQ(first.classes.nth(1).second.name, "9.A");
  // The last of the 14 subjects: É comes after all the ASCII letters by code point, although a
  // Hungarian dictionary would list it near E.
  EXPECT_EQ(first.subjects.nth(13).second.name, QString::fromUtf8("Ének-zene"));
  // The code is the name cut to 12 characters, here "Magyar iroda".
  EXPECT_EQ(first.subjects.nth(6).second.code, QString::fromUtf8("Magyar irodalom").left(12));

  // The shared cell of Wednesday's second row: a 9.A lesson, then English of 10.B.
  const Placement& english = first.placements.at("grid-1-2-1");
  EXPECT_EQ(english.stack_order, 1);
  EXPECT_EQ(first.lesson_cards.at("grid-1-2-1").class_id, first.classes.nth(0).first);
  // Grid columns count from 0 and weekday keys from 1, so column 2 becomes key 3. Rows need no
  // such shift.
  EXPECT_EQ(first.teaching_days.at(english.teaching_day_id).weekday_key, 3);
  EXPECT_EQ(first.bell_periods.at(english.bell_period_id).timetable_row, 1);
  // An unplaced lesson still has its card; it merely has no placement.
  EXPECT_FALSE(first.placements.contains("m2"));
}

TEST(DemoProject, ItsFingerprintIsStableAndIgnoresChangeTimes) {
  const ProjectAggregate demo = demo_project();
  const QString fingerprint = semantic_project_fingerprint(demo);
  EXPECT_EQ(semantic_project_fingerprint(demo), fingerprint);
  ProjectAggregate copy = demo;
  EXPECT_EQ(semantic_project_fingerprint(copy), fingerprint);
  // Change times are altered both in the header and on a single card, because the fingerprint has
  // to skip them at every level and not just at the top.
  copy.metadata.updated_at = "2030-01-01T00:00:00+00:00";
  copy.lesson_cards.mutable_at("m2").updated_at = "2030-01-01T00:00:00+00:00";
  EXPECT_EQ(semantic_project_fingerprint(copy), fingerprint);
  // A counter-check: without a change that does alter the fingerprint, a function returning a
  // constant would pass the lines above.
  copy.placements.mutable_at("grid-0-0-0").stack_order = 3;
  EXPECT_NE(semantic_project_fingerprint(copy), fingerprint);
  // Every construction is a new project (fresh project id and import secret).
  EXPECT_NE(semantic_project_fingerprint(demo_project()), fingerprint);
}

}  // namespace
}  // namespace zorvek
