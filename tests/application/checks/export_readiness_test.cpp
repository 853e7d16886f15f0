/*
 * Covers how findings about export readiness become check issues, first by calling the conversion
 * directly and then through a full run of the check service. The service gets such findings from a
 * probe, a callback that receives the project and whether it has unsaved changes. What the probe
 * returns ends up among the run's issues and in the error count of the check state.
 */
#include "application/checks/check_service.h"
#include "application/checks/export_readiness.h"
#include "application/checks/issue_fingerprint.h"
#include "application/checks/placement_feasibility_index.h"
#include "tests/application/checks/rule_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Five findings go in and two come out, in input order. The code decides what is kept, not the
// severity: hard_timetable_conflict is a blocker and is still dropped. A kept blocker becomes an
// error, and a kept warning stays one.
TEST(ExportReadinessIssues, TakeOverTheEightCodesAsErrorsAndWarningsAndDropTheRest) {
  const std::vector<ExportReadinessFinding> findings{
      {.code = "pending_cards", .severity = "blocker", .message = "1 órakártya még A/B hét választására vár.",
       .count = 1, .affected_card_ids = {"c9"}},
      {.code = "kreta_multi_slot_expanded", .severity = "warning", .message = "Bővül.", .count = 2,
       .affected_card_ids = {"c2", "c1"}},
      {.code = "unsaved_snapshot", .severity = "information", .message = "Nem mentett."},
      {.code = "hard_timetable_conflict", .severity = "blocker", .message = "Ütközés.", .count = 2,
       .affected_card_ids = {"c1", "c2"}},
      {.code = "kreta_validity_missing", .severity = "information", .message = "Soha."},
  };
  const std::vector<CheckIssue> issues = kreta_export_issues(findings);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].check_type, "kreta_export_pending_cards");
  EXPECT_EQ(issues[0].severity, "error");
  EXPECT_EQ(issues[0].category, "KRÉTA-export");
  EXPECT_EQ(issues[0].description, "1 órakártya még A/B hét választására vár.");
  EXPECT_EQ(issues[0].lesson_card_ids, QStringList({"c9"}));
  EXPECT_EQ(issues[0].violation_value, 1);
  EXPECT_EQ(issues[1].check_type, "kreta_export_kreta_multi_slot_expanded");
  EXPECT_EQ(issues[1].severity, "warning");
  // The ids went in as c2, c1 and come out sorted, and the fingerprint below is taken over the
  // sorted list.
  EXPECT_EQ(issues[1].affected_ids, QStringList({"c1", "c2"}));
  EXPECT_EQ(issues[1].fingerprint, issue_fingerprint("kreta_export_kreta_multi_slot_expanded",
                                                     {{"affected_ids", CanonicalData(QStringList{"c1", "c2"})}}));
  EXPECT_TRUE(issues[1].placement_ids.isEmpty());
  EXPECT_FALSE(issues[1].rule_id.has_value());
}

TEST(ExportReadinessIssues, JoinTheFullRunThroughTheProbeAndCountAmongItsFindings) {
  const DetachedProjectOwner owner(ProjectAggregate{}, 1);
  CheckService checks(owner);
  EXPECT_TRUE(checks.run().empty());
  // Starts as true so that the last expectation can hold only if the probe was called and handed
  // false.
  bool asked_dirty = true;
  checks.set_export_readiness_probe([&asked_dirty](const ProjectAggregate&, bool dirty) {
    asked_dirty = dirty;
    return std::vector<ExportReadinessFinding>{
        {.code = "project_structure_invalid", .severity = "blocker", .message = "Hiányzik."}};
  });
  const std::vector<CheckIssue> issues = checks.run();
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].check_type, "kreta_export_project_structure_invalid");
  EXPECT_EQ(checks.check_state().last_error_count, 1);
  EXPECT_FALSE(asked_dirty);  // a detached owner has nothing unsaved
}

}  // namespace
}  // namespace zorvek
