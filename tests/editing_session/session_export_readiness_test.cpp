#include "application/checks/check_service.h"
#include "tests/editing_session/session_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

bool has_issue(const std::vector<CheckIssue>& issues, QStringView type) {
  return std::any_of(issues.begin(), issues.end(), [&](const CheckIssue& issue) { return issue.check_type == type; });
}

// The session's full check, which the checks page runs, reports what would stop the KRÉTA
// timetable workbook beside the other findings.
TEST(SessionExportReadiness, TheFullCheckReportsAnExportBlocker) {
  testing::SessionSchool fixture;
  fixture.school.add_card("waiting", {.week_mode = "pending"});
  EditingSession& session = fixture.open();
  const std::vector<CheckIssue> issues = session.commands().check_service().run();
  EXPECT_TRUE(has_issue(issues, u"kreta_export_pending_cards"));
  EXPECT_TRUE(has_issue(issues, u"kreta_export_unplaced_cards"));
}

}  // namespace
}  // namespace zorvek
