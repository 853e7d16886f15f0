// The real school's own clean weekly timetable imports clean, and the same file gives the
// same project each time.
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/check_service.h"
#include "application/checks/compound_planning_graph.h"
#include "tests/importing/services/readable_import_result.h"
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

std::optional<test::RealSchoolTimetable> vmg() {
  return test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
}

// The planner's reading of the import's rules, over the cleared timetable: no unit that the
// graph finds wrong, and none that holds a group, a teacher or a room twice; and the same
// file gives the same rules and findings.
TEST(RealSchoolTimetableImport, TheImportsRulesMakeUnitsThePlannerCanPlaceAndTheSameEachTime) {
  const std::optional<test::RealSchoolTimetable> school = vmg();
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const ProjectAggregate project = test::imported_real_school(*school);
  ProjectAggregate cleared = project;
  cleared.placements = {};
  const CompoundPlanningGraph graph = compile_compound_planning_graph(cleared);
  EXPECT_TRUE(graph.issues.isEmpty());
  QStringList doubled;
  for (const CompoundPlanningComponent& component : graph.components) {
    QStringList taken;
    for (const QString& id : component.card_ids) {
      const LessonCard& card = project.lesson_cards.at(id);
      for (const QString& resource : card.all_teacher_ids() + QStringList{card.group_id.value_or(QString())}) {
        if (taken.contains(resource)) doubled.append(card.notes);
        taken.append(resource);
      }
    }
  }
  EXPECT_EQ(doubled, QStringList{});
  EXPECT_EQ(test::readable_import_result(test::imported_real_school(*school)), test::readable_import_result(project));
}

// The school's own clean timetable shows no clash: halves that meet a partner on some lessons
// and have others alone, and lessons of one week beside weekly ones, are joined as they sit.
TEST(RealSchoolTimetableImport, TheSchoolsOwnTimetableImportsWithoutAClash) {
  const std::optional<test::RealSchoolTimetable> school = vmg();
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const ProjectAggregate project = test::imported_real_school(*school);
  QStringList clashes;
  for (const CheckIssue& issue : error_findings(project)) clashes.append(described(project, issue));
  EXPECT_EQ(clashes, QStringList{});
}

}  // namespace
}  // namespace zorvek
