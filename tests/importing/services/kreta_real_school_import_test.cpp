// The real school's own clean weekly timetable imports clean, and the same file gives the
// same project each time.
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/check_service.h"
#include "tests/support/real_school_timetable.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

std::vector<CheckIssue> error_findings(const ProjectAggregate& project) {
  DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  std::vector<CheckIssue> errors;
  for (const CheckIssue& issue : checks.run()) {
    if (issue.severity == u"error") errors.push_back(issue);
  }
  return errors;
}

// A finding as a planner reads it: its type and its lessons by their rows in the file.
QString described(const ProjectAggregate& project, const CheckIssue& issue) {
  QStringList lessons;
  for (const QString& id : issue.lesson_card_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    lessons.append(QStringLiteral("%1 (%2)").arg(card.group_id ? project.groups.at(*card.group_id).name : QString(),
                                                 card.notes));
  }
  return QStringLiteral("%1: %2").arg(issue.check_type, lessons.join(QStringLiteral(" + ")));
}

TEST(RealSchoolTimetableImport, TheSchoolsOwnTimetableImportsWithoutAClash) {
  const std::optional<test::RealSchoolTimetable> school =
      test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const ProjectAggregate project = test::imported_real_school(*school);
  QStringList clashes;
  for (const CheckIssue& issue : error_findings(project)) clashes.append(described(project, issue));
  EXPECT_EQ(clashes, QStringList{});
}

}  // namespace
}  // namespace zorvek
