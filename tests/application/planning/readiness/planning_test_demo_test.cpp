// A RED finding of the readiness test claims that no complete timetable exists. Every
// demonstration school comes with one, so over its cards, or over one teacher's cards with
// the rest of the timetable held fixed, the test must never claim so: this catches checks
// that prove too much (fixed lessons counted twice, a unit blocking itself, stretches that
// overlap where the lessons do not).

#include "application/planning/readiness/planning_test_analysis.h"
#include "application/project/demo_catalog.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

std::string red_titles(const PlanningTestReport& report) {
  std::string titles;
  for (const PlanningTestFinding& finding : report.findings) {
    if (finding.level == PlanningTestLevel::Red) titles += finding.title_hu.toStdString() + "; ";
  }
  return titles;
}

TEST(PlanningTestDemoTest, NoDemonstrationSchoolIsProvenUnplannableWholeOrTeacherByTeacher) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    const ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
    const PlanningTestReport whole = analyze_planning_test(project);
    EXPECT_EQ(whole.red_count(), 0) << red_titles(whole);
    EXPECT_FALSE(whole.selected_card_ids.isEmpty());

    // The placed cards of each teacher, one teacher at a time, with everything else fixed
    // where it stands; the exact test is included for the first few.
    std::map<QString, QStringList> placed_by_teacher;
    for (const auto& [id, placement] : project.placements) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card && card->planning_enabled) placed_by_teacher[card->teacher_id].push_back(id);
    }
    int tested = 0;
    for (const auto& [teacher, cards] : placed_by_teacher) {
      SCOPED_TRACE(teacher.toStdString());
      const bool exact = tested++ < 4;
      const PlanningTestReport report = analyze_planning_test(project, cards, {.include_exact_resource_test = exact});
      EXPECT_EQ(report.exact_resource_test_performed, exact) << red_titles(report);
      EXPECT_EQ(report.red_count(), 0) << red_titles(report);
    }
  }
}

}  // namespace
}  // namespace zorvek
