// One class however the teaching-assignment workbook spells it: a class header written
// otherwise than the master data's class ("7/A", "7. B", "8.a" beside "7.A") is that class, and
// the review says so; where the project itself has two classes of one spelling, each cell is
// asked; never a new class beside the one that is there.
#include "importing/services/teaching_assignment_review_session.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvek {
namespace {

using test::MatrixRow;
using test::MatrixTarget;

// One target column per header, each teacher teaching every column.
void write_matrix(const QString& path, const QStringList& headers) {
  std::vector<MatrixTarget> targets;
  for (const QString& header : headers) targets.push_back({header, {}});
  std::vector<MatrixRow> rows;
  for (int index = 1; index <= 10; ++index) {
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index),
                    QStringList(headers.size(), QStringLiteral("1"))});
  }
  test::write_assignment_workbook(path, {test::class_column_matrix(targets, rows)});
}

// The names of the classes that the resolved assignments teach, distinct, sorted.
std::set<QString> taught_classes(const TeachingAssignmentReviewSession& session) {
  std::set<QString> names;
  for (const auto& assignment : session.outcome().resolution().assignments) {
    names.insert(session.planning_project().classes.at(assignment.class_id).name);
  }
  return names;
}

TEST(TeachingAssignmentClassSpellings, EverySpellingOfAMasterDataClassIsThatClass) {
  struct Case {
    const char* title;
    QStringList project_classes;
    QStringList headers;
    std::set<QString> taught;
    qint64 new_classes;
    QString warning;  // a part of the warning that names the spellings
  };
  const Case cases[] = {
      {"the master data's spellings, one per header",
       {QStringLiteral("7.A"), QStringLiteral("7.B"), QStringLiteral("8.A"), QStringLiteral("8.B")},
       {QStringLiteral("7/A"), QStringLiteral("7. B"), QStringLiteral("8.a"), QStringLiteral("8/B")},
       {QStringLiteral("7.A"), QStringLiteral("7.B"), QStringLiteral("8.A"), QStringLiteral("8.B")},
       0,
       QStringLiteral("„7.A” („7/A”), „7.B” („7. B”), „8.A” („8.a”), „8.B” („8/B”)")},
      {"two spellings of one class beside each other",
       {QStringLiteral("7.A")},
       {QStringLiteral("7.A"), QStringLiteral("7/a")},
       {QStringLiteral("7.A")},
       0,
       QStringLiteral("„7.A” („7/a”)")},
      {"a class the project lacks, spelled two ways",
       {},
       {QStringLiteral("9.C"), QStringLiteral("9 / c")},
       {QStringLiteral("9.C")},
       1,
       QStringLiteral("„9.C” („9 / c”)")},
      {"the same spelling as the master data",
       {QStringLiteral("7.A"), QStringLiteral("7.B")},
       {QStringLiteral("7.A"), QStringLiteral("7.B")},
       {QStringLiteral("7.A"), QStringLiteral("7.B")},
       0,
       QString()},
  };
  for (const Case& c : cases) {
    const test::Files files;
    ProjectAggregate project = test::school_project();
    for (const QString& name : c.project_classes) test::add_class(project, name, name, QStringLiteral("7. évfolyam"));
    const QString path = files.path(QStringLiteral("ttf.xlsx"));
    write_matrix(path, c.headers);
    const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, project);
    EXPECT_EQ(session.outcome().review_required_count(), 0) << c.title;
    EXPECT_EQ(session.master_data().create_counts().school_class, c.new_classes) << c.title;
    EXPECT_EQ(taught_classes(session), c.taught) << c.title;
    const QString warning = session.joined_class_spellings_warning();
    if (c.warning.isEmpty()) {
      EXPECT_EQ(warning, QString()) << c.title;
    } else {
      EXPECT_TRUE(warning.contains(c.warning)) << c.title << ": " << warning.toStdString();
    }
  }
}

// Two classes of the project that are one class by their spelling: the review cannot tell
// which one a header means, so it asks for every cell of that header and joins nothing.
TEST(TeachingAssignmentClassSpellings, TwoProjectClassesOfOneSpellingAreAskedCellByCell) {
  const test::Files files;
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("7.A"), QStringLiteral("7A1"));
  test::add_class(project, QStringLiteral("7/A"), QStringLiteral("7A2"));
  const QString path = files.path(QStringLiteral("ttf.xlsx"));
  write_matrix(path, {QStringLiteral("7. a")});
  const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, project);
  EXPECT_EQ(session.outcome().review_required_count(), 10);
  EXPECT_EQ(session.master_data().create_counts().school_class, 0);
  EXPECT_TRUE(session.outcome().resolution().assignments.empty());
  const auto issues = session.outcome().issues_for(QStringLiteral("S1!D4"));
  ASSERT_EQ(issues.size(), 1U);
  EXPECT_EQ(issues.front().code, QStringLiteral("assignment_name_suggestion"));
  EXPECT_EQ(issues.front().suggested_target_ids.size(), 2);
}

}  // namespace
}  // namespace zorvek
