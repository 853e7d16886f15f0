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

// Which name a case spells in the weekly timetable's second lesson and in the teaching
// assignment's row; the other name is written as the project has it.
enum class Spelled { Teacher, Subject };

// The weekly timetable and the teaching assignment read the case's spelling as one teacher (or
// subject) where it is the same, the timetable warns with `warning` (the spelling for %1)
// where it still differs after tidying, and the assignment adds a record only for another name.
void expect_timetable_and_assignment_read(const test::Files& files, const Spelling& c, Spelled spelled,
                                          const QString& warning) {
  const bool teacher_spelled = spelled == Spelled::Teacher;
  const QString teacher = teacher_spelled ? c.text : TEACHER;
  const QString subject = teacher_spelled ? SUBJECT : c.text;
  const KretaTimetablePreview preview = timetable(files, teacher, subject);
  EXPECT_EQ(teacher_spelled ? preview.teacher_count() : preview.subject_count(), c.same ? 1 : 2) << "weekly timetable";
  EXPECT_EQ(preview.warnings.contains(warning.arg(c.text)), c.still_differs)
      << preview.warnings.join(u'\n').toStdString();
  const auto [teachers_added, subjects_added] = assignment_additions(files, teacher, subject);
  EXPECT_EQ(teacher_spelled ? teachers_added : subjects_added, c.same ? 0 : 1) << "teaching assignment";
}

TEST(NameSpellingsAcrossImports, EverySpellingOfOneTeacherIsThatTeacherInEveryImport) {
  const QString warning = QStringLiteral(
      "1 tanár több írásmóddal is szerepel a fájlban, ezért mindegyikből egy tanár lett, a zárójel előtti néven: "
      "„Kiss Ágnes” („%1”). Ha valamelyik külön tanár, javítsd a forrásfájlban, és importáld újra.");
  for (const Spelling& c : TEACHER_SPELLINGS) {
    SCOPED_TRACE(c.title);
    const test::Files files;
    expect_timetable_and_assignment_read(files, c, Spelled::Teacher, warning);
    EXPECT_EQ(master_data_offers_the_teacher(files, c.text), c.same) << "master data";
  }
}

TEST(NameSpellingsAcrossImports, EverySpellingOfOneSubjectIsThatSubjectInTheTimetableAndTheAssignment) {
  const QString warning = QStringLiteral(
      "1 tantárgy több írásmóddal is szerepel a fájlban, ezért mindegyikből egy tantárgy lett, a zárójel előtti "
      "néven: „Ének-zene” („%1”). Ha valamelyik külön tantárgy, javítsd a forrásfájlban, és importáld újra.");
  const Spelling cases[] = {
      {"a doubled space", QStringLiteral("Ének-zene "), true, false},
      {"the accent as a combining mark", QStringLiteral("E\u0301nek-zene"), true, false},
      {"without the accent", QStringLiteral("Enek-zene"), true, true},
      {"in capitals", QStringLiteral("ÉNEK-ZENE"), true, true},
      {"another subject", QStringLiteral("Ének"), false, false},
  };
  for (const Spelling& c : cases) {
    SCOPED_TRACE(c.title);
    expect_timetable_and_assignment_read(test::Files(), c, Spelled::Subject, warning);
  }
}

}  // namespace
}  // namespace zorvek
