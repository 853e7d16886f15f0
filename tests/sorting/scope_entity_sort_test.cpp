/*
 * Checks how records of a timetable scope are ordered: classes by grade first, other scopes by
 * natural name, with code, sort order and id as later tie-breakers. Small row types take the place
 * of the domain records, which shows that the sort works on whichever of these fields a type has.
 * Results are compared as one string of names and ids, or by pointer where the identity of the
 * record matters.
 */
#include "sorting/scope_entity_sort.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Has every field the sort can read, so the same row type also serves as a room and as a teacher
// below.
struct ClassRow {
  QString id;
  QString name;
  QString code;
  QString grade_label;
  int sort_order = 0;
};

struct TeacherRow {  // no code and no grade label, like a teacher record
  QString id;
  QString name;
  int sort_order = 0;
};

// The id is appended because several rows share a name or differ only in case; 9.A#4 and 9.a#7 can
// then be told apart in the expected text.
std::string names_of(const std::vector<ClassRow>& rows) {
  QStringList names;
  for (const ClassRow& row : rows) names << row.name + u'#' + row.id;
  return names.join(u", ").toStdString();
}

// Code stays empty and sort order 0, so rows made here can differ only by name, grade label and
// id.
ClassRow cls(const char* id, const char* name, const char* grade_label = "") {
  return {QString::fromUtf8(id), QString::fromUtf8(name), {}, QString::fromUtf8(grade_label), 0};
}

TEST(ScopeEntitySort, ClassesGoByGradeThenPlainEntryThenSuffix) {
  const std::vector<ClassRow> classes = {
      cls("1", "10.A"),         cls("2", "9.B"),    cls("3", "Kisgimnázium"),
      cls("4", "9.A"),          cls("5", "9. évfolyam"), cls("6", "A", "9"),
      cls("7", "9.a"),          cls("8", "Alsó tagozat"),
      cls("9", "123456789012345678901234567890.C"), cls("10", " 11 / osztály"),
      cls("11", "9-Ny")};
  // The row named A has no number in its name and joins grade 9 through its label. 9.A and 9.a tie
  // and go by id, 4 before 7. The leading blank does not hide grade 11, the 30-digit grade still
  // compares by value, and names without a grade come last.
  EXPECT_EQ(names_of(sorted_scope_entities(TimetableScope::Classes, classes)),
            "A#6, 9. évfolyam#5, 9.A#4, 9.a#7, 9.B#2, 9-Ny#11, 10.A#1,  11 / osztály#10, "
            "123456789012345678901234567890.C#9, Alsó tagozat#8, Kisgimnázium#3");
}

TEST(ScopeEntitySort, EqualClassesFallBackToTheIdAndOtherScopesIgnoreGrades) {
  // The two checks swap the spelling between the ids: a comes before b both times, so case has no
  // say.
  EXPECT_LT(scope_entity_sort_key(TimetableScope::Classes, cls("a", "9.a")),
            scope_entity_sort_key(TimetableScope::Classes, cls("b", "9.A")));
  EXPECT_GT(scope_entity_sort_key(TimetableScope::Classes, cls("b", "9.a")),
            scope_entity_sort_key(TimetableScope::Classes, cls("a", "9.A")));
  // Outside the classes scope names sort naturally: "10.A" after "9.B", and the letter
  // after "9." comes before the blank of "9. évfolyam".
  const std::vector<ClassRow> rooms = {cls("1", "10.A"), cls("2", "9.B"), cls("3", "Kis"),
                                       cls("4", "9. évfolyam")};
  // In the classes scope above, 9. évfolyam comes before 9.B; here the order is reversed.
  EXPECT_EQ(names_of(sorted_scope_entities(TimetableScope::Rooms, rooms)),
            "9.B#2, 9. évfolyam#4, 10.A#1, Kis#3");
}

TEST(ScopeEntitySort, TeachersWithEqualNamesGoByCodeSortOrderAndId) {
  // The name decides first, then the code: z has the lowest sort order but code KA2, so it follows
  // the KA1 rows. Among those, w leads with sort order 1, and x and y, both at 5, go by id.
  const std::vector<ClassRow> rows = {{"z", "Kiss Anna", "KA2", "", 0},
                                      {"y", "Kiss Anna", "KA1", "", 5},
                                      {"x", "Kiss Anna", "KA1", "", 5},
                                      {"w", "Kiss Anna", "KA1", "", 1},
                                      {"v", "Kis Anna", "ZZ", "", 9}};
  EXPECT_EQ(names_of(sorted_scope_entities(TimetableScope::Teachers, rows)),
            // A letter sorts before a blank, so "Kiss" comes before "Kis Anna".
            "Kiss Anna#w, Kiss Anna#x, Kiss Anna#y, Kiss Anna#z, Kis Anna#v");
}

TEST(ScopeEntitySort, ReadsOnlyTheFieldsARecordHasAndKeepsTiesInGivenOrder) {
  const TeacherRow first{"same", QString::fromUtf8("Ódor"), 0};
  const TeacherRow second{"same", QString::fromUtf8("Ódor"), 0};
  // Given last but expected first: plain O precedes Ó, even though d comes before l in the next
  // letter.
  const TeacherRow earlier{"b", QString::fromUtf8("Oláh"), 3};
  const std::vector<const TeacherRow*> pointers = {&first, &second, &earlier};
  // The sort also takes pointers and hands the same pointers back, so the rows must outlive the
  // result.
  const std::vector<const TeacherRow*> sorted =
      sorted_scope_entities(TimetableScope::Teachers, pointers);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0], &earlier);
  // First and second agree in every field, so only a stable sort keeps them in this order.
  EXPECT_EQ(sorted[1], &first);
  EXPECT_EQ(sorted[2], &second);
}

}  // namespace
}  // namespace zorvek
