/*
 * Tests the audit of a project's structure and the repair of classes that lost their branch or
 * site. The tests damage single records by id and compare the findings as pairs of code and entity
 * id. A repair runs in steps: safe_repair_candidates gives the targets, a build call turns the
 * choice into a plan with a fingerprint and the expected project revision, and apply_class_repair
 * checks the plan again before it changes anything. Damage written through live_project does not
 * raise the domain revision, so the tests can count what a repair itself publishes.
 */
#include "application/project/project_integrity.h"
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "fingerprints/stable_fingerprint.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/live_project.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::message_of;
using testing::ServiceFixture;

using Finding = std::pair<QString, QString>;  // code and entity id

// Keeps the order of the report, so the comparisons below also check that findings come by code
// and then by id.
std::vector<Finding> findings(const ProjectIntegrityReport& report) {
  std::vector<Finding> result;
  for (const ProjectIntegrityIssue& issue : report.issues) result.emplace_back(issue.code, issue.entity_id);
  return result;
}

// Writes a candidate as branch/site, such as b1/s2; the profile is left out, as it follows from
// the branch.
std::vector<QString> candidate_sites(const ProjectIntegrityIssue& issue) {
  std::vector<QString> result;
  for (const auto& candidate : issue.repair_candidates) {
    result.push_back(candidate.education_branch_id + u'/' + candidate.site_id);
  }
  return result;
}

TEST(ProjectIntegrityTest, ASoundProjectGivesAnEmptyValidReport) {
  ServiceFixture fixture;
  const ProjectIntegrityReport report = ProjectIntegrityService(fixture.service).audit();
  EXPECT_TRUE(report.issues.empty());
  EXPECT_TRUE(report.valid());
}

TEST(ProjectIntegrityTest, SafeCandidatesAreActiveLinkedTargetsByName) {
  ProjectAggregate project = testing::rich_project();
  // "Esti tagozat" sorts before "Gimnázium"; within a branch "Főépület" before "Sportcsarnok".
  auto candidates = safe_repair_candidates(project);
  // rich_project offers b2/s1, b1/s1 and b1/s2 in this order; later tests pick them by index.
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], (ProjectRepairCandidate{"b2", "s1", "pr2", "Esti tagozat", "Főépület",
                                                   project.schedule_profiles.at("pr2").name}));
  EXPECT_EQ(candidates[2].site_id, u"s2");
  // The inactive site takes b1/s2 away and the inactive profile b2/s1, which leaves b1/s1.
  project.sites.mutable_at("s2").active = false;
  project.schedule_profiles.mutable_at("pr2").active = false;
  candidates = safe_repair_candidates(project);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].education_branch_id + candidates[0].site_id, u"b1s1");
}

// damage works on a fresh rich_project; expected holds the complete findings, in order. A finding
// about the project as a whole has the id p1 instead of that of a record.
struct AuditCase {
  const char* name;
  std::function<void(ProjectAggregate&)> damage;
  std::vector<Finding> expected;
};

TEST(ProjectIntegrityTest, EachDefectGivesItsCode) {
  const AuditCase cases[] = {
      {"class without branch", [](ProjectAggregate& p) { p.class_branch_assignments.erase("k1"); },
       {{"active_class_missing_branch", "k1"}}},
      {"class of an inactive branch",
       [](ProjectAggregate& p) { p.education_branches.mutable_at("b2").active = false; },
       {{"active_class_missing_branch", "k3"}}},
      {"inactive profile and unlinked site",
       [](ProjectAggregate& p) {
         // k3 belongs to b2, which has the profile pr2 and no link to s2, so one class gives two
         // findings.
         p.schedule_profiles.mutable_at("pr2").active = false;
         p.classes.mutable_at("k3").site_id = "s2";
       },
       {{"class_profile_mismatch", "k3"}, {"class_site_not_linked_to_branch", "k3"}}},
      {"class without site", [](ProjectAggregate& p) { p.classes.mutable_at("k2").site_id.clear(); },
       {{"active_class_missing_site", "k2"}}},
      {"group with a missing source",
       [](ProjectAggregate& p) { p.groups.mutable_at("g2").source_class_ids = {"k1", "gone"}; },
       {{"group_without_source_class", "g2"}}},
      {"group without classes", [](ProjectAggregate& p) { p.groups.mutable_at("g3").class_id.clear(); },
       {{"group_without_source_class", "g3"}}},
      {"room whose assignment is empty",
       [](ProjectAggregate& p) { p.room_site_assignments.insert_or_assign("r1", QString()); },
       {{"room_missing_site", "r1"}}},
      {"room at an inactive site", [](ProjectAggregate& p) { p.sites.mutable_at("s2").active = false; },
       {{"active_class_missing_site", "k2"}, {"room_missing_site", "r3"}}},
      {"placed pending card",
       [](ProjectAggregate& p) {
         p.placements.insert_or_assign("c3", Placement{.id = "pl3", .lesson_card_id = "c3",
                                                       .teaching_day_id = "d4", .bell_period_id = "l1"});
       },
       {{"invalid_pending_placement", "c3"}}},
      {"otherwise invalid project",
       [](ProjectAggregate& p) { p.teachers.mutable_at("t2").name = "  "; },
       {{"project_domain_invalid", "p1"}}},
      {"a structural defect hides the invalid rest",
       [](ProjectAggregate& p) {
         // The blank name alone gives project_domain_invalid, as in the case before; beside a
         // structural finding it is held back, so repairing k2 would bring it up.
         p.teachers.mutable_at("t2").name = "  ";
         p.classes.mutable_at("k2").site_id.clear();
       },
       {{"active_class_missing_site", "k2"}}},
      {"inactive records are not reported",
       [](ProjectAggregate& p) {
         p.rooms.mutable_at("r4").site_id.clear();
         // An active g3 without classes gives group_without_source_class, as an earlier case
         // shows; the inactive one is passed over by that check and caught only by the validation
         // of the whole project.
         p.groups.mutable_at("g3").active = false;
         p.groups.mutable_at("g3").class_id.clear();
         p.groups.mutable_at("g3").source_class_ids.clear();
       },
       {{"project_domain_invalid", "p1"}}},  // the group still fails validation
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectAggregate project = testing::rich_project();
    c.damage(project);
    EXPECT_EQ(findings(ProjectIntegrityService::audit_project(project)), c.expected);
  }
}

TEST(ProjectIntegrityTest, ClassIssuesOfferTheirCandidates) {
  ProjectAggregate project = testing::rich_project();
  // k1 has no branch that could narrow the choice, so all three candidates are offered. k2 keeps
  // b1 and gets only the two sites of b1; its unknown site counts as a missing one.
  project.class_branch_assignments.erase("k1");
  project.classes.mutable_at("k2").site_id = "gone";
  const ProjectIntegrityReport report = ProjectIntegrityService::audit_project(project);
  const auto branch = report.issues_for(QStringLiteral("active_class_missing_branch"));
  ASSERT_EQ(branch.size(), 1u);
  EXPECT_EQ(branch[0].title, u"Hiányzó intézménytípus");
  EXPECT_EQ(branch[0].user_message_key, u"project.integrity.class_missing_branch");
  EXPECT_EQ(branch[0].repair_kind, RepairKind::ClassStructure);
  EXPECT_EQ(candidate_sites(branch[0]), (std::vector<QString>{"b2/s1", "b1/s1", "b1/s2"}));
  const auto site = report.issues_for(QStringLiteral("active_class_missing_site"));
  ASSERT_EQ(site.size(), 1u);
  EXPECT_EQ(candidate_sites(site[0]), (std::vector<QString>{"b1/s1", "b1/s2"}));  // k2's branch only
  EXPECT_FALSE(report.valid());
  EXPECT_EQ(report.errors().size(), 2u);
}

TEST(ProjectIntegrityTest, CandidatesFollowHungarianAlphabeticalOrder) {
  ProjectAggregate project = testing::rich_project();
  // By code points "Zenei" would come before "Ágazati"; in Hungarian Á follows A, before Z.
  project.education_branches.mutable_at("b1").name = QStringLiteral("Zenei tagozat");
  project.education_branches.mutable_at("b2").name = QStringLiteral("Ágazati tagozat");
  const auto candidates = safe_repair_candidates(project);
  ASSERT_FALSE(candidates.empty());
  // b1 would come first by id as well as by code points, so b2 in front shows that the Hungarian
  // order of the names decides.
  EXPECT_EQ(candidates.front().education_branch_id, u"b2");
  EXPECT_EQ(candidates.back().education_branch_id, u"b1");
}

TEST(ProjectIntegrityTest, ManualCardPreflightChecksEachSelectionOnce) {
  ServiceFixture fixture;
  testing::live_project(fixture.service).sites.mutable_at("s2").active = false;  // r3's site; k2 loses its site
  const ProjectIntegrityService service(fixture.service);
  // The single fields and the lists overlap: t5 is given three times and r1 twice. Each record is
  // checked once, so t5 gives one finding.
  ManualCardContext context{.teacher_id = "t5", .subject_id = "gone", .class_id = "k3",
                            .group_id = "g1", .room_id = "r1",
                            .teacher_ids = {"t5", "t1", "t5"}, .room_ids = {"r1", "r3", "r4"},
                            .class_ids = {"k3", "k4"}};
  // The audit's own findings are mixed in with those on the selection. r3 stands under two codes,
  // once as an unsuitable choice and once for its inactive site.
  const std::vector<Finding> expected{
      {"active_class_missing_site", "k2"},   {"manual_class_inactive", "k4"},
      {"manual_group_class_mismatch", "g1"}, {"manual_room_incompatible", "r3"},
      {"manual_room_incompatible", "r4"},    {"manual_subject_inactive", "gone"},
      {"manual_teacher_inactive", "t5"},     {"room_missing_site", "r3"}};
  const ProjectIntegrityReport report = service.validate_manual_card_creation_context(context);
  EXPECT_EQ(findings(report), expected);
  EXPECT_EQ(report.issues_for(QStringLiteral("manual_teacher_inactive"))[0].user_message_key,
            u"manual_card.teacher_inactive");
  // These choices fit each other. k2 is selected although its site is inactive, which gives the
  // audit's finding about it and no manual one.
  EXPECT_TRUE(findings(service.validate_manual_card_creation_context(
                           {.teacher_id = "t1", .subject_id = "sub1", .class_id = "k1",
                            .group_id = "g2", .room_id = "r1", .class_ids = {"k1", "k2"}}))
                  .size() == 2u);  // only the audit's findings about s2
}

TEST(ProjectIntegrityTest, ACommonRepairMovesEveryAffectedClassAndPublishesOnce) {
  ServiceFixture fixture;
  testing::live_project(fixture.service).class_branch_assignments.erase("k1");
  testing::live_project(fixture.service).classes.mutable_at("k2").site_id.clear();
  ProjectIntegrityService service(fixture.service);
  const auto candidates = safe_repair_candidates(fixture.service.project());
  // Moving 9.A away from the site of its home room fails validation and changes nothing.
  const ProjectAggregate damaged = fixture.service.project();
  // candidates[2] is b1/s2, a linked target like the others, yet the refusal comes from the rule
  // on home rooms: being a candidate does not mean that each class can move there.
  EXPECT_EQ(message_of<ValidationError>([&] {
              service.apply_class_repair(service.build_common_class_repair_plan(candidates[2]));
            }),
            u"Az osztályterem és az osztály nem ugyanahhoz a feladatellátási helyhez tartozik.");
  EXPECT_TRUE(fixture.service.project() == damaged);

  const ProjectRepairPlan plan = service.build_common_class_repair_plan(candidates[1]);  // b1/s1
  ASSERT_EQ(plan.assignments.size(), 2u);
  EXPECT_EQ(plan.assignments[0].class_id, u"k1");
  EXPECT_EQ(plan.fingerprint.size(), 64);
  const ProjectAggregate before = fixture.service.project();
  const int revision = fixture.service.domain_revision();
  int history = 0;
  const ListenerHandle counting = fixture.service.listeners().on_history_invalidation([&] { ++history; });

  EXPECT_TRUE(service.apply_class_repair(plan));
  const ProjectAggregate& after = fixture.service.project();
  EXPECT_EQ(after.class_branch_id("k1"), QString("b1"));
  EXPECT_EQ(after.classes.at("k1").site_id, u"s1");
  EXPECT_EQ(after.classes.at("k2").site_id, u"s1");
  EXPECT_TRUE(after.lesson_cards == before.lesson_cards && after.placements == before.placements);
  // Two classes change in one step: the revision goes up by 1, not by 2, and the history listener
  // runs once.
  EXPECT_EQ(fixture.service.domain_revision(), revision + 1);
  EXPECT_TRUE(fixture.service.dirty());
  EXPECT_EQ(history, 1);
  EXPECT_TRUE(service.audit().valid());
}

TEST(ProjectIntegrityTest, APlanWithoutClassIssuesChangesNothing) {
  ServiceFixture fixture;
  ProjectIntegrityService service(fixture.service);
  const ProjectRepairPlan plan =
      service.build_common_class_repair_plan(safe_repair_candidates(fixture.service.project())[0]);
  // A sound project gives a plan with no assignments and no fingerprint; applying it returns false
  // instead of throwing, and the project is not marked as changed.
  EXPECT_TRUE(plan.assignments.empty());
  EXPECT_TRUE(plan.fingerprint.isEmpty());
  EXPECT_FALSE(service.apply_class_repair(plan));
  EXPECT_EQ(fixture.service.domain_revision(), 0);
  EXPECT_FALSE(fixture.service.dirty());
}

TEST(ProjectIntegrityTest, RefusesPlansThatAreStaleAlteredOrUnsafe) {
  ServiceFixture fixture;
  testing::live_project(fixture.service).class_branch_assignments.erase("k1");
  ProjectIntegrityService service(fixture.service);
  const ProjectRepairCandidate target = safe_repair_candidates(fixture.service.project())[1];  // b1/s1
  const auto refusal = [&](const std::function<void()>& action) {
    return message_of<ValidationError>(action);
  };
  EXPECT_EQ(refusal([&] {
              service.build_class_repair_plan({{"k1", "b1", "s1", "pr1"}, {"k1", "b1", "s2", "pr1"}});
            }),
            u"Egy osztályhoz csak egy javítás adható meg.");
  // k1 is the only damaged class, and this plan names k2 and leaves k1 out.
  EXPECT_EQ(refusal([&] { service.build_class_repair_plan({{"k2", "b1", "s1", "pr1"}}); }),
            u"Minden javítandó aktív osztályhoz választani kell kapcsolatot.");
  // s2 is not linked to b2, so this target is not among the candidates.
  EXPECT_EQ(refusal([&] { service.build_class_repair_plan({{"k1", "b2", "s2", "pr2"}}); }),
            u"A kiválasztott osztályjavítás nem biztonságos.");

  ProjectRepairPlan altered = service.build_common_class_repair_plan(target);
  // The fingerprint was taken over b1/s1, so a target changed afterwards no longer matches it.
  altered.assignments[0].site_id = "s2";
  EXPECT_EQ(refusal([&] { service.apply_class_repair(altered); }), u"A projektjavítási terv érvénytelen.");

  const ProjectRepairPlan plan = service.build_common_class_repair_plan(target);
  // Change times and check state are no change of meaning.
  testing::live_project(fixture.service).teachers.mutable_at("t1").updated_at = "2030-01-01T00:00:00+00:00";
  testing::live_project(fixture.service).check_state.last_error_count = 7;
  // A teacher's name does count, even though the plan touches only classes.
  testing::live_project(fixture.service).teachers.mutable_at("t2").name = "Nagy Bálint";
  EXPECT_EQ(refusal([&] { service.apply_class_repair(plan); }),
            u"A projekt a javítási terv óta megváltozott; ellenőrizd újra.");
  // The expected revision is a fingerprint of the content and no counter: with the old name back,
  // the same plan is accepted, although updated_at and last_error_count keep their new values.
  testing::live_project(fixture.service).teachers.mutable_at("t2").name = "Nagy Béla";
  EXPECT_TRUE(service.apply_class_repair(plan));
}

TEST(ProjectIntegrityTest, ATargetThatLostItsLinkIsRefusedAndNothingChanges) {
  ServiceFixture fixture;
  testing::live_project(fixture.service).class_branch_assignments.erase("k1");
  ProjectIntegrityService service(fixture.service);
  const ProjectRepairPlan plan =
      service.build_class_repair_plan({{"k1", "b1", "s1", "pr1"}});
  // The branch's profile is changed to another one: the plan's target no longer exists.
  ProjectAggregate changed = fixture.service.project();
  // b1 now has pr2 while the plan still says pr1 for k1.
  changed.education_branches.mutable_at("b1").schedule_profile_id = "pr2";
  ProjectRepairPlan stale = plan;
  // The plan is given the revision of the changed project and a matching fingerprint, so that it
  // passes the two checks shown in the test before and reaches the one on its targets.
  stale.expected_project_revision = semantic_project_fingerprint(changed);
  // Cleared first, since the plan's fingerprint is taken with its own field empty.
  stale.fingerprint.clear();
  stale.fingerprint = stable_fingerprint(canonical_data(stale));
  testing::live_project(fixture.service) = changed;
  // Taken after the swap: the comparison is with the changed project, and the refused repair must
  // leave it as it is. The swap itself does not go through mark_domain_changed, so the revision is
  // still 0.
  const ProjectAggregate before = fixture.service.project();
  EXPECT_EQ(message_of<ValidationError>([&] { service.apply_class_repair(stale); }),
            u"A projektjavítás egyik célkapcsolata már nem érvényes.");
  EXPECT_TRUE(fixture.service.project() == before);
  EXPECT_EQ(fixture.service.domain_revision(), 0);
}

}  // namespace
}  // namespace zorvek
