/*
 * Loads the demo projects of the catalogue from their built files and puts them through the
 * checks. One test collects the findings of several check families into a flat list of texts and
 * compares two such lists; the other runs the service's full check and gathers what it reports as
 * errors. Both wrap the project in a detached owner, which the check service reads from, so the
 * owner is declared first and outlives the service.
 */
#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/structure_checks.h"
#include "application/checks/travel_checks.h"
#include "application/project/demo_catalog.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_folder.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::built_demo_file;

// Every check of a project, as fingerprints in the order found.
QStringList all_findings(const ProjectAggregate& project) {
  const DetachedProjectOwner owner(project, 7);
  CheckService checks(owner);
  const std::vector<PlacementFact> facts = placement_facts(owner.project());
  QStringList found;
  const auto add = [&found](const std::vector<CheckIssue>& issues) {
    for (const CheckIssue& issue : issues) found << issue.check_type + u':' + issue.fingerprint;
  };
  add(checks.builtin_checks().builtins(owner.project(), facts));
  add(checks.student_conflict_checks().student_conflict_group_issues(owner.project(), facts));
  add(structure_issues(owner.project()));
  add(travel_issues(owner.project(), facts));
  // A group adds its automation class under its id, so a change in how its scheduling intent is
  // compiled shows up in the list even when no issue is raised.
  for (const auto& [id, group] : owner.project().groups) {
    found << id + u':' + compile_group_scheduling_intent(owner.project(), id).automation_class;
  }
  found << checks.compound_graph(owner.project())->fingerprint;
  return found;
}

TEST(DemoProjectChecksTest, EveryShippedDemoGoesThroughEveryCheckTheSameWayTwice) {
  const SQLiteProjectRepository repository;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const ProjectAggregate project = repository.load(built_demo_file(descriptor));
    QStringList first;
    ASSERT_NO_THROW(first = all_findings(project));
    // The second call builds its own owner, service and facts from the same project. The lists are
    // compared in order, so findings that merely come in another order also fail.
    EXPECT_EQ(all_findings(project), first);
  }
}

// A shipped school opens clean: its unplaced lessons are work left for the planner, and not one
// finding of the full check stands in the way of trying it.
TEST(DemoProjectChecksTest, EveryShippedDemoPassesTheFullCheckWithoutAnError) {
  const SQLiteProjectRepository repository;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const DetachedProjectOwner owner(repository.load(built_demo_file(descriptor)), 7);
    CheckService checks(owner);
    QStringList errors;
    for (const CheckIssue& issue : checks.run()) {
      // Warnings do not count here; a demo may have them and still pass.
      if (issue.severity == u"error") errors << issue.check_type + QStringLiteral(": ") + issue.description;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " errors, the first: " << qPrintable(errors.value(0));
  }
}

}  // namespace
}  // namespace zorvek
