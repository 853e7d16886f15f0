// One rule of class identity for the three imports: each spelling that KRÉTA's files and the
// people who edit them give one class ("9/A", "9. A", "9.a", …) beside "9.A" is that one class in
// the weekly timetable, the teaching assignment and the master data alike, and a spelling of
// another class stays another class; never two classes of one, silently.
#include "importing/services/kreta_timetable_import_service.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/master_data_link_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// How many classes the weekly timetable makes of a lesson of 9.A and one of the spelling.
qsizetype timetable_classes(const test::Files& files, const QString& spelling) {
  const auto row = [](int lesson, const QString& class_name, const QString& teacher) {
    return QStringList{QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QString::number(lesson), class_name, {},
                       QStringLiteral("Matematika"), teacher, QStringLiteral("12")};
  };
  const QString path = test::write_kreta_weekly_workbook(
      files.path(QStringLiteral("orarend.xlsx")),
      {row(1, QStringLiteral("9.A"), QStringLiteral("Tanár Egy")), row(2, spelling, QStringLiteral("Tanár Kettő"))});
  return KretaTimetableImportService().preview(path).class_count();
}

// How many classes the project has once the teaching assignment with the spelling's column is
// reviewed over a project whose master data has 9.A: 1 when the column is that class.
qsizetype assignment_classes(const test::Files& files, const QString& spelling) {
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  std::vector<test::MatrixRow> rows;
  for (int index = 1; index <= 10; ++index) {
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index), {QStringLiteral("1")}});
  }
  const QString path = files.path(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(path, {test::class_column_matrix({{spelling, {}}}, rows)});
  return TeachingAssignmentReviewSession::from_file(path, project).planning_project().classes.size();
}

// Whether the master-data row of the spelling is offered as the project's 9.A.
bool master_data_offers_the_class(const test::Files& files, const QString& spelling) {
  ProjectAggregate project = test::school_project();
  const QString existing = test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  return test::master_data_links_the_row(files, project, existing,
                                         {QStringLiteral("Osztályok"),
                                          {{QStringLiteral("Osztály neve"), QStringLiteral("Évfolyam")},
                                           {spelling, QStringLiteral("9. évfolyam")}}});
}

TEST(ClassSpellingsAcrossImports, EverySpellingOfOneClassIsThatClassInEveryImport) {
  const struct {
    const char* spelling;
    bool same_class;
  } cases[] = {
      {"9.A", true},  {"9/A", true},  {"9. A", true}, {"9.a", true}, {"9 / a", true}, {"9-A", true},
      {" 9.A ", true}, {"9.Á", true}, {"9.B", false}, {"19.A", false}, {"9.AB", false},
  };
  for (const auto& c : cases) {
    const test::Files files;
    const QString spelling = QString::fromUtf8(c.spelling);
    const qsizetype expected = c.same_class ? 1 : 2;
    EXPECT_EQ(timetable_classes(files, spelling), expected) << "weekly timetable, " << c.spelling;
    EXPECT_EQ(assignment_classes(files, spelling), expected) << "teaching assignment, " << c.spelling;
    EXPECT_EQ(master_data_offers_the_class(files, spelling), c.same_class) << "master data, " << c.spelling;
  }
}

}  // namespace
}  // namespace zorvek
