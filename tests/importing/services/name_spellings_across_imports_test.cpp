// One folding of person and subject names for the three imports: a spelling of a teacher or a
// subject that differs from "Kiss Ágnes" only in spacing, in the way an accent was typed, in an
// accent or in letter case is that one teacher in the weekly timetable (joined, with a warning
// that names both spellings where they still differ), in the teaching assignment (matched to
// the master data's) and in the master data (offered as the project's); another name stays
// another. Never two teachers of one, silently.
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

const QString TEACHER = QStringLiteral("Kiss Ágnes");
const QString SUBJECT = QStringLiteral("Ének-zene");

// The weekly timetable of two lessons of 9.A, the first given by Kiss Ágnes in Ének-zene, the
// second by the teacher and in the subject given.
KretaTimetablePreview timetable(const test::Files& files, const QString& teacher, const QString& subject) {
  const auto row = [](int lesson, const QString& subject_name, const QString& teacher_name) {
    return QStringList{QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QString::number(lesson), QStringLiteral("9.A"),
                       {}, subject_name, teacher_name, QStringLiteral("12")};
  };
  return KretaTimetableImportService().preview(test::write_kreta_weekly_workbook(
      files.path(QStringLiteral("orarend.xlsx")), {row(1, SUBJECT, TEACHER), row(2, subject, teacher)}));
}

// The teachers and subjects that the teaching assignment's review adds to a project whose
// master data has Kiss Ágnes and Ének-zene, when the file's one row names the spellings.
std::pair<qsizetype, qsizetype> assignment_additions(const test::Files& files, const QString& teacher, const QString& subject) {
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  test::add_teacher(project, TEACHER);
  test::add_subject(project, SUBJECT, QStringLiteral("ENEK"));
  const qsizetype teachers = project.teachers.size();
  const qsizetype subjects = project.subjects.size();
  std::vector<test::MatrixRow> rows{{teacher, subject, {QStringLiteral("1")}}};
  for (int index = 1; index < 10; ++index) {
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index), {QStringLiteral("1")}});
  }
  const QString path = files.path(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(path, {test::class_column_matrix({{QStringLiteral("9.A"), {}}}, rows)});
  const ProjectAggregate planned = TeachingAssignmentReviewSession::from_file(path, project).planning_project();
  // The nine other teachers and subjects are new in any case.
  return {planned.teachers.size() - teachers - 9, planned.subjects.size() - subjects - 9};
}

// Whether the master-data teacher row of the spelling is offered as the project's Kiss Ágnes.
bool master_data_offers_the_teacher(const test::Files& files, const QString& spelling) {
  ProjectAggregate project = test::school_project();
  const QString existing = test::add_teacher(project, TEACHER);
  return test::master_data_links_the_row(files, project, existing,
                                         {QStringLiteral("Tanárok"),
                                          {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                           {spelling, QStringLiteral("7000000001")}}});
}

struct Spelling {
  const char* title;
  QString text;
  bool same;
  bool still_differs;  // after the spaces and the way an accent was typed are tidied
};

const Spelling TEACHER_SPELLINGS[] = {
    {"the same", QStringLiteral("Kiss Ágnes"), true, false},
    {"a doubled space", QStringLiteral("Kiss  Ágnes"), true, false},
    {"a trailing space", QStringLiteral("Kiss Ágnes "), true, false},
    {"the accent as a combining mark", QStringLiteral("Kiss A\u0301gnes"), true, false},
    {"without the accent", QStringLiteral("Kiss Agnes"), true, true},
    {"in capitals", QStringLiteral("KISS ÁGNES"), true, true},
    {"another teacher", QStringLiteral("Kiss Ágota"), false, false},
};

TEST(NameSpellingsAcrossImports, EverySpellingOfOneTeacherIsThatTeacherInEveryImport) {
  for (const Spelling& c : TEACHER_SPELLINGS) {
    SCOPED_TRACE(c.title);
    const test::Files files;
    const KretaTimetablePreview preview = timetable(files, c.text, SUBJECT);
    EXPECT_EQ(preview.teacher_count(), c.same ? 1 : 2) << "weekly timetable";
    const QString warning = QStringLiteral(
        "1 tanár több írásmóddal is szerepel a fájlban, ezért mindegyikből egy tanár lett, a zárójel előtti néven: "
        "„Kiss Ágnes” („%1”). Ha valamelyik külön tanár, javítsd a forrásfájlban, és importáld újra.")
                                .arg(c.text);
    EXPECT_EQ(preview.warnings.contains(warning), c.still_differs) << preview.warnings.join(u'\n').toStdString();
    EXPECT_EQ(assignment_additions(files, c.text, SUBJECT).first, c.same ? 0 : 1) << "teaching assignment";
    EXPECT_EQ(master_data_offers_the_teacher(files, c.text), c.same) << "master data";
  }
}

TEST(NameSpellingsAcrossImports, EverySpellingOfOneSubjectIsThatSubjectInTheTimetableAndTheAssignment) {
  const Spelling cases[] = {
      {"a doubled space", QStringLiteral("Ének-zene "), true, false},
      {"the accent as a combining mark", QStringLiteral("E\u0301nek-zene"), true, false},
      {"without the accent", QStringLiteral("Enek-zene"), true, true},
      {"in capitals", QStringLiteral("ÉNEK-ZENE"), true, true},
      {"another subject", QStringLiteral("Ének"), false, false},
  };
  for (const Spelling& c : cases) {
    SCOPED_TRACE(c.title);
    const test::Files files;
    const KretaTimetablePreview preview = timetable(files, TEACHER, c.text);
    EXPECT_EQ(preview.subject_count(), c.same ? 1 : 2) << "weekly timetable";
    const QString warning = QStringLiteral(
        "1 tantárgy több írásmóddal is szerepel a fájlban, ezért mindegyikből egy tantárgy lett, a zárójel előtti "
        "néven: „Ének-zene” („%1”). Ha valamelyik külön tantárgy, javítsd a forrásfájlban, és importáld újra.")
                                .arg(c.text);
    EXPECT_EQ(preview.warnings.contains(warning), c.still_differs) << preview.warnings.join(u'\n').toStdString();
    EXPECT_EQ(assignment_additions(files, TEACHER, c.text).second, c.same ? 0 : 1) << "teaching assignment";
  }
}

}  // namespace
}  // namespace zorvek
