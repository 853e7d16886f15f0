/*
 * Runs CheckService over whole projects and pins both what run() returns and what it leaves in the
 * service's own check_state. The findings come back sorted, hidden ones included, and the counts
 * and the signature in the state are taken from that same list. The tests go from an empty
 * project, through a small school with one rule of each interesting kind, to the demonstration
 * files. A run must be repeatable and must not touch the project it reads; suppress() and
 * restore() change only how a finding is marked.
 */
#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/demo_catalog.h"
#include "fingerprints/sha256.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/checks/rule_test_support.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/built_demo_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::built_demo_file;
using testing::CheckProject;

// Works out the expected signature from the findings themselves. The fingerprints are joined in
// list order with nothing between them, so the same findings in another order would give another
// signature.
QString signature_of(const std::vector<CheckIssue>& issues) {
  QByteArray joined;
  for (const CheckIssue& issue : issues) joined += issue.fingerprint.toLatin1();
  return sha256_hex(joined);
}

// A run without findings is still a completed run: it records a signature and a time.
TEST(FullCheckRunTest, AnEmptyProjectSignsTheEmptyInput) {
  const DetachedProjectOwner owner(ProjectAggregate{}, 1);
  CheckService checks(owner);
  EXPECT_TRUE(checks.run().empty());
  EXPECT_EQ(checks.check_state().last_run_signature, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_TRUE(checks.check_state().last_run_at.has_value());
}

// Teacher t1 has three lessons on Monday and none placed on Tuesday.
CheckProject busy_monday() {
  CheckProject school;
  for (const char* slot : {"l1", "l2", "l3"}) {
    school.add_card(QString("c") + slot, {});
    school.place(QString("c") + slot, "d1", slot);
  }
  // This card belongs to t2 and has no place, so it adds nothing to t1's Monday and raises no
  // finding of its own in the full run below.
  school.add_card("unplaced", {.teacher = "t2"});
  // Three lessons on d1 against a limit of one: the whole day gives a single finding, not one for
  // each lesson too many.
  school.add_rule("hard", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", {{"max_lessons_per_day", 1}});
  school.add_rule("soft", "teacher_consecutive_max", {.teachers = {"t1"}}, "recommended",
                  {{"max_consecutive_lessons", 1}});
  // The limit is text where a number is needed. The run reports that as an error although the rule
  // itself is only recommended.
  school.add_rule("broken", "class_daily_gaps_max", {.classes = {"k1"}}, "recommended", {{"max_gaps_per_day", "x"}});
  // Monday's three lessons would break a limit of zero. The full run shows a single
  // teacher_daily_max finding, that of "hard", which proves that the inactive rule was skipped.
  school.add_rule("off", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", {{"max_lessons_per_day", 0}}).active =
      false;
  return school;
}

TEST(FullCheckRunTest, RulesFollowTheChecksAndEverythingIsSortedCountedAndSigned) {
  CheckProject school = busy_monday();
  // Both findings are taken before the levels are swapped below, so the suppression is stored
  // under the fingerprint that the finding had as a warning.
  const std::vector<CheckIssue> soft = testing::rule_findings(school.project, "soft");
  const std::vector<CheckIssue> hard = testing::rule_findings(school.project, "hard");
  ASSERT_EQ(soft.size(), 1U);
  ASSERT_EQ(hard.size(), 1U);
  // A warning hidden earlier whose rule has since become mandatory.
  school.project.issue_suppressions.insert_or_assign(
      soft[0].fingerprint, IssueSuppression{.fingerprint = soft[0].fingerprint, .reason = "régi"});
  school.project.timetable_rules.mutable_at("soft").requirement_level = "mandatory";
  school.project.timetable_rules.mutable_at("hard").requirement_level = "recommended";
  // Values that no run here would produce. They make it visible if the run took its state from the
  // project or wrote its own back.
  school.project.check_state = {.last_run_signature = QString(64, u'f'), .last_error_count = 9};

  const DetachedProjectOwner owner(school.project, 1);
  CheckService checks(owner);
  const std::vector<CheckIssue> issues = checks.run();
  QStringList types;
  for (const CheckIssue& issue : issues) types << issue.severity + u'/' + issue.check_type;
  // The school's rooms have no sites, so each lesson's site is unknown.
  EXPECT_EQ(types.join(u' ').toStdString(),
            "error/rule_configuration_invalid error/teacher_consecutive_max warning/lesson_site_unresolved "
            "warning/lesson_site_unresolved warning/lesson_site_unresolved warning/teacher_daily_max");
  ASSERT_EQ(issues.size(), 6U);
  const auto fingerprint_order = [](const CheckIssue& first, const CheckIssue& second) {
    return first.fingerprint < second.fingerprint;
  };
  // Severity comes first, then check type. The three site warnings, at indexes 2 to 4, tie on
  // both, so the fingerprint decides among them.
  EXPECT_TRUE(std::is_sorted(issues.begin() + 2, issues.begin() + 5, fingerprint_order));
  const CheckIssue& hidden = issues[1];
  EXPECT_EQ(hidden.fingerprint, soft[0].fingerprint) << "the level is no part of a finding's identity";
  EXPECT_TRUE(hidden.suppressed);
  EXPECT_EQ(hidden.suppression_reason, "régi");
  EXPECT_FALSE(issues[5].suppressed);
  EXPECT_EQ(issues[5].suppression_reason, "");

  const ProjectCheckState& state = checks.check_state();
  // Hidden findings count too: the two errors are the invalid configuration and the suppressed
  // teacher_consecutive_max. The four warnings are three unresolved sites and the daily limit.
  EXPECT_EQ(state.last_error_count, 2);
  EXPECT_EQ(state.last_warning_count, 4);
  EXPECT_EQ(state.last_suggestion_count, 0);
  EXPECT_EQ(state.last_run_signature, signature_of(issues));
  EXPECT_EQ(checks.last_issues(), issues);
  EXPECT_EQ(owner.project().check_state.last_error_count, 9) << "the stored state is the file's, not the run's";

  const std::vector<CheckIssue> again = checks.run();
  EXPECT_EQ(again, issues);
}

TEST(FullCheckRunTest, RunningChangesNeitherTheProjectNorItsRevision) {
  testing::ServiceFixture fixture;
  // A copy, not a reference: a reference would follow any change and the last comparison could not
  // fail.
  const ProjectAggregate before = fixture.service.project();
  const int revision = fixture.service.domain_revision();
  CheckService checks(fixture.service);
  checks.run();
  EXPECT_EQ(fixture.service.domain_revision(), revision);
  EXPECT_FALSE(fixture.service.dirty());
  EXPECT_EQ(fixture.service.project(), before);
}

TEST(FullCheckRunTest, DemonstrationFilesSignTheSameWayAndSuppressionsRoundTrip) {
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    ProjectAggregate project = repository->load(built_demo_file(descriptor));
    // A recommended limit that every school breaks, so that there are warnings to hide.
    const QString teacher = project.lesson_cards.begin()->second.teacher_id;
    project.timetable_rules.insert_or_assign(
        "zz-limit", TimetableRule{.id = "zz-limit", .name = "Szigorú", .rule_type = "teacher_daily_max",
                                  .requirement_level = "recommended", .config = {{"max_lessons_per_day", 1}},
                                  .targets = {.teachers = {teacher}}});
    // A fresh folder for each demonstration file keeps their recovery data apart. It is declared
    // before the service, so it is removed only after the service is gone.
    const QTemporaryDir scratch;
    ProjectService service(repository, std::make_shared<RecoveryStore>(repository, scratch.path()), project);
    CheckService checks(service);

    const std::vector<CheckIssue> first = checks.run();
    const QString signature = checks.check_state().last_run_signature;
    EXPECT_EQ(checks.run(), first);
    EXPECT_EQ(checks.check_state().last_run_signature, signature);

    // The file may bring warnings of its own, so the search also asks for the rule added above.
    // The iterator points into first, which stays unchanged, and so remains valid through the
    // later runs.
    const auto warning = std::find_if(first.begin(), first.end(), [](const CheckIssue& issue) {
      return issue.severity == u"warning" && issue.rule_id == u"zz-limit";
    });
    ASSERT_NE(warning, first.end());
    checks.suppress(*warning, "ismert");
    const std::vector<CheckIssue> hidden = checks.run();
    // Exactly one: the suppression hides the chosen finding and no other, even if the rule raised
    // several.
    EXPECT_EQ(std::count_if(hidden.begin(), hidden.end(), [](const CheckIssue& issue) { return issue.suppressed; }), 1);
    checks.restore(warning->fingerprint);
    // Equality covers the suppression mark and its reason as well, so restoring must leave no
    // trace in the findings.
    EXPECT_EQ(checks.run(), first);
    EXPECT_EQ(checks.check_state().last_run_signature, signature);
  }
}

}  // namespace
}  // namespace zorvek
