/*
 * Tests how the check service works with the project that owns its data: suppressions are written
 * through the owner and raise its revision, refused or empty edits leave it alone, and cached
 * results follow the owner's collections. Each test makes its own ServiceFixture and puts a
 * CheckService on top of it.
 */
#include "application/checks/check_service.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::ServiceFixture;

// Only the severity varies. The issue is built by fact_issue, whose fingerprint is the key under
// which a suppression is later stored and removed.
CheckIssue finding(const QString& severity) {
  return fact_issue({.check_type = "teacher_daily_max", .severity = severity, .category = "c", .description = "d",
                              .affected_ids = {"t1"}});
}

TEST(CheckServiceTest, OnlyWarningsAndSuggestionsCanBeSuppressedWithAReason) {
  ServiceFixture fixture;
  CheckService checks(fixture.service);
  const int revision = fixture.service.domain_revision();
  // The reason given is valid here, so it is the severity alone that gets the call refused.
  for (const char* severity : {"error", "information"}) {
    EXPECT_EQ(validation_message([&] { checks.suppress(finding(severity), "ok"); }),
              "A kötelező hibák nem hagyhatók figyelmen kívül.");
  }
  // Blanks alone count as no reason, so the text must be trimmed before it is tested for being
  // empty.
  EXPECT_EQ(validation_message([&] { checks.suppress(finding("warning"), "   "); }),
            "A figyelmen kívül hagyás indoklása kötelező.");
  // None of the three refused calls may have touched the project, not even its revision.
  EXPECT_EQ(fixture.service.domain_revision(), revision);

  const CheckIssue warning = finding("warning");
  checks.suppress(warning, "  első  ");
  // Same fingerprint, so the second reason replaces the first, with its outer blanks removed. Both
  // calls still count as edits, which is why the revision rises by two.
  checks.suppress(warning, " második ");
  const IssueSuppression* stored = fixture.service.project().issue_suppressions.find(warning.fingerprint);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->reason, "második");
  EXPECT_EQ(fixture.service.domain_revision(), revision + 2);
  EXPECT_TRUE(fixture.service.dirty());
}

TEST(CheckServiceTest, RestoreRemovesASuppressionAndIgnoresUnknownFingerprints) {
  ServiceFixture fixture;
  CheckService checks(fixture.service);
  const CheckIssue suggestion = finding("suggestion");
  checks.suppress(suggestion, "ismert");
  const int revision = fixture.service.domain_revision();
  checks.restore(QString(64, u'0'));
  // A restore that finds nothing to remove must not count as an edit.
  EXPECT_EQ(fixture.service.domain_revision(), revision);
  checks.restore(suggestion.fingerprint);
  EXPECT_FALSE(fixture.service.project().issue_suppressions.contains(suggestion.fingerprint));
  EXPECT_EQ(fixture.service.domain_revision(), revision + 1);
}

TEST(CheckServiceTest, CachesFollowTheOwnersCollectionsNotTheirAddresses) {
  ServiceFixture fixture;
  CheckService checks(fixture.service);
  // Asking for the graph first fills the cache, so the later calls have an earlier result that
  // they could wrongly return.
  const auto graph = checks.compound_graph(fixture.service.project());
  // A copy that differs only in placements shares the graph.
  ProjectAggregate moved = fixture.service.project();
  moved.placements.clear();
  EXPECT_EQ(checks.compound_graph(moved), graph);

  // A replaced rule collection is never taken for the old one, even at the same place.
  ProjectAggregate candidate = fixture.service.project();
  candidate.timetable_rules.insert_or_assign(
      "new", TimetableRule{.id = "new", .name = "Új", .rule_type = "parallel_groups_same_time",
                           .requirement_level = "mandatory", .targets = {.groups = {"g1", "g2"}}});
  // Has to be read before publish_candidate, because afterwards the owner's project already
  // contains the new rule and the size would have nothing to be compared with.
  const auto before = checks.effective_rules(fixture.service.project());
  fixture.service.publish_candidate(candidate);
  // The call is the same as the first one in this test, but the owner now holds other rules. A
  // cache keyed by address alone could hand back the old graph here.
  EXPECT_NE(checks.compound_graph(fixture.service.project()), graph);
  EXPECT_EQ(checks.effective_rules(fixture.service.project()).size(), before.size() + 1);
}

TEST(CheckServiceTest, AReadOnlyOwnerChecksButCannotSuppress) {
  ServiceFixture fixture;
  const ProjectServiceReader reader(fixture.service);
  CheckService checks(reader);
  EXPECT_EQ(checks.check_state(), fixture.service.project().check_state);
  EXPECT_TRUE(checks.last_issues().empty());
  // A warning with a reason would be accepted by a writable owner, so the exception can come only
  // from the owner being read-only. It is a logic error, not a validation message for the user.
  EXPECT_THROW(checks.suppress(finding("warning"), "x"), std::logic_error);
}

}  // namespace
}  // namespace zorvek
