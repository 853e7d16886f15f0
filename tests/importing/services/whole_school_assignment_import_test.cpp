// The teaching-assignment import on a whole school's export: hundreds of columns, shared
// grade groups repeated under every class of the grade, and a totals row.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/whole_school_teaching_assignment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// Follows one generated workbook from review through plan to commit, and compares each stage with
// the numbers the generator reports.
TEST(WholeSchoolTeachingAssignment, ImportsEveryLessonOnceAndEveryTeacher) {
  const test::WholeSchoolTeachingAssignment school = test::whole_school_teaching_assignment();
  // The shape a real school's export has.
  ASSERT_EQ(school.columns.size(), 400u);
  ASSERT_EQ(school.class_count, 25);
  ASSERT_EQ(school.teacher_count, 80);
  // 775 + 375 + 200 = 1350 lessons. The last term counts the 50 shared groups once each, at four
  // lessons.
  ASSERT_EQ(school.weekly_lessons, 25 * 31 + 25 * 15 + 5 * 10 * 4);
  // 350 + 125 + 250 = 725 cells. Here the shared groups count once under each class: 50 groups
  // under five classes make 250 cells, though they add only 200 lessons above.
  ASSERT_EQ(school.filled_cells, 25 * 14 + 25 * 5 + 25 * 10);

  test::Files files;
  const QString path = files.path(QStringLiteral("tantargyfelosztas.xlsx"));
  test::write_whole_school_teaching_assignment(path, school);
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService projects(repository, std::make_shared<RecoveryStore>(repository, files.path(QStringLiteral("recovery"))),
                          test::school_project());

  const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, projects.project());
  // The totals row is recognised and passed over, so it adds neither cells nor a teacher to the
  // counts below.
  EXPECT_EQ(session.parse_result().skipped_total_rows, 1);
  // Counts cells, so the repeats of a shared group are still in it; they are merged only in the
  // groups and cards.
  EXPECT_EQ(session.total_count(), school.filled_cells);
  EXPECT_EQ(session.outcome().review_required_count(), 0);
  EXPECT_EQ(session.outcome().error_count(), 0);
  const MasterCreateCounts creates = session.master_data().create_counts();
  EXPECT_EQ(creates.teacher, school.teacher_count);
  EXPECT_EQ(creates.school_class, school.class_count);
  // 125 groups within classes and 50 shared ones make 175. Had each repeat become a group of its
  // own, the second term would be 250.
  EXPECT_EQ(creates.group, 25 * 5 + 5 * 10);

  const LessonCardImportPlan plan = session.build_card_plan(QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc()));
  TeachingAssignmentImportCommitAdapter adapter(projects, session);
  const TeachingAssignmentCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
  const ProjectAggregate& project = projects.project();
  // One card per weekly lesson, 1350 in all; a shared group imported under each of its classes
  // would push this up.
  EXPECT_EQ(summary.cards_created, school.weekly_lessons);
  EXPECT_EQ(static_cast<int>(project.lesson_cards.size()), school.weekly_lessons);
  // Weights are kept in half lessons, so a full lesson weighs 2 and the sum must be 2700. A card
  // without a weight adds 0 and shows up as a shortfall.
  qint64 half_lessons = 0;
  for (const auto& [id, card] : project.lesson_cards) half_lessons += card.weekly_weight_half_units.value_or(0);
  EXPECT_EQ(half_lessons, 2 * school.weekly_lessons);
  EXPECT_EQ(static_cast<int>(project.teachers.size()), school.teacher_count);
  // "Összesen" is the label of the totals row, which must not turn into a teacher.
  for (const auto& [id, teacher] : project.teachers) EXPECT_NE(teacher.name, QStringLiteral("Összesen"));
  // The language-preparatory class is one class, and its groups are its own.
  int preparatory_groups = 0;
  for (const auto& [id, school_class] : project.classes) {
    if (school_class.name != QStringLiteral("9.NY")) continue;
    for (const auto& [group_id, group] : project.groups) {
      // Both the owning class and the name must agree. A group named after 9.NY but hung on
      // another class is not counted, and the total then misses 5.
      if (group.class_id == id && group.name.startsWith(QStringLiteral("9.NY "))) ++preparatory_groups;
    }
  }
  EXPECT_EQ(preparatory_groups, 5);
  // Checks the imported project as a whole, beyond the counts above.
  EXPECT_NO_THROW(project.validate());
}

}  // namespace
}  // namespace zorvek
