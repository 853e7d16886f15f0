/*
 * Runs the full project check with kreta_readiness_findings plugged in as its export probe and
 * looks at the findings that the probe adds. ready_school gives a project with no such findings,
 * and the tests break it step by step. full_run performs the check and outline reduces the issues
 * to short lines that can be compared as a list, order included.
 */
#include "application/checks/placement_feasibility_index.h"
#include "exporting/kreta_readiness.h"

#include "application/checks/check_service.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/application/checks/rule_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

// Each finding as "check type:severity:violation value:cards".
QStringList outline(const std::vector<CheckIssue>& issues) {
  QStringList lines;
  for (const CheckIssue& issue : issues) {
    // The full check also reports issues of other rules. The prefix drops them, so the expected
    // lists stay independent of those rules.
    if (!issue.check_type.startsWith(u"kreta_export_")) continue;
    lines << QStringLiteral("%1:%2:%3:%4")
                 .arg(issue.check_type, issue.severity)
                 .arg(issue.violation_value)
                 .arg(issue.lesson_card_ids.join(u','));
  }
  return lines;
}

std::vector<CheckIssue> full_run(const ProjectAggregate& project) {
  const DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  // The probe has to be set before run(), which is what calls it.
  checks.set_export_readiness_probe(kreta_readiness_findings);
  return checks.run();
}

// The school year in the form "2025/2026" matters: with "2025" alone the check reports a missing
// validity.
CheckProject ready_school() {
  CheckProject school;
  school.project.metadata.school_year = "2025/2026";
  school.add_card("c1", {.room = QStringLiteral("r1")});
  school.place("c1", "d1", "l1");
  return school;
}

TEST(KretaReadinessOfTheFullCheck, AReadyProjectHasNoExportFindingsAndNothingIsWritten) {
  // A file left in the shared temporary folder by something earlier would make the last check
  // fail, so it is removed first.
  QFile::remove(QDir::temp().filePath("zorvek-kreta-check.xlsx"));
  EXPECT_EQ(outline(full_run(ready_school().project)), QStringList());
  EXPECT_FALSE(QFile::exists(QDir::temp().filePath("zorvek-kreta-check.xlsx")));
}

TEST(KretaReadinessOfTheFullCheck, ReportsPendingUnplacedMultiSlotAndValidityFindings) {
  CheckProject school = ready_school();
  // The pending card is never placed either, so it is reported twice: once as pending, and once
  // among the three unplaced cards with u1 and u2.
  school.add_card("pending", {.room = QStringLiteral("r1"), .week_mode = "pending"});
  school.add_card("u1", {.room = QStringLiteral("r1")});
  school.add_card("u2", {.room = QStringLiteral("r1")});
  school.add_card("double", {.room = QStringLiteral("r2"), .duration = 2});
  school.place("double", "d2", "l1");
  EXPECT_EQ(outline(full_run(school.project)),
            QStringList({"kreta_export_pending_cards:error:1:pending",
                         "kreta_export_unplaced_cards:error:3:pending,u1,u2",
                         "kreta_export_kreta_multi_slot_expanded:warning:1:double"}));
  const std::vector<CheckIssue> issues = full_run(school.project);
  const auto unplaced = std::find_if(issues.begin(), issues.end(), [](const CheckIssue& issue) {
    return issue.check_type == u"kreta_export_unplaced_cards";
  });
  ASSERT_NE(unplaced, issues.end());
  EXPECT_EQ(unplaced->description, "3 szükséges órakártya még nincs elhelyezve.");

  school.project.metadata.school_year = "2025";
  // The line ends in a colon because this finding names no cards. contains() is used since the
  // earlier findings are still in the project.
  EXPECT_TRUE(outline(full_run(school.project)).contains("kreta_export_kreta_validity_missing:error:1:"));
}

}  // namespace
}  // namespace zorvek
