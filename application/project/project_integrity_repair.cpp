/*
 * Turns class structure defects found by the audit into a plan and carries that plan out on the
 * open project. Planning only reads the project: it collects the affected classes, checks the
 * chosen targets against the audit's safe candidates and seals the result with two fingerprints,
 * one of the project and one of the plan. Applying compares both fingerprints first, then changes
 * a copy and hands it to the project service for publishing. A plan therefore has to be applied
 * before the project's semantic content changes again.
 */
#include "application/project/project_integrity_repair.h"

#include "application/project/class_repair_candidates.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "fingerprints/stable_fingerprint.h"

#include <algorithm>
#include <set>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

bool is_class_repair_code(const QString& code) {
  return std::any_of(std::begin(CLASS_REPAIR_CODES), std::end(CLASS_REPAIR_CODES),
                     [&](const char* repair) { return code == QLatin1StringView(repair); });
}

// Takes the plan by value, so blanking the field leaves the caller's plan alone. The blank makes
// the digest the same before and after the fingerprint is stored, which lets apply recompute and
// compare it.
QString plan_fingerprint(ProjectRepairPlan plan) {
  plan.fingerprint.clear();
  return stable_fingerprint(canonical_data(plan));
}

}  // namespace

CanonicalData canonical_data(const ClassRepairAssignment& assignment) {
  return CanonicalObjectBuilder::record(4)
      .add(u"class_id"_s, assignment.class_id)
      .add(u"education_branch_id"_s, assignment.education_branch_id)
      .add(u"site_id"_s, assignment.site_id)
      .add(u"schedule_profile_id"_s, assignment.schedule_profile_id)
      .build();
}

// The fingerprint is part of this record, so hashing a plan directly gives another value than
// plan_fingerprint, which empties the field first.
CanonicalData canonical_data(const ProjectRepairPlan& plan) {
  return CanonicalObjectBuilder::record(3)
      .add(u"expected_project_revision"_s, plan.expected_project_revision)
      .add(u"assignments"_s, CanonicalData(plan.assignments))
      .add(u"fingerprint"_s, plan.fingerprint)
      .build();
}

ProjectRepairPlan plan_class_repair(const ProjectAggregate& project, std::vector<ClassRepairAssignment> assignments) {
  // Duplicates are refused before the audit runs, so they raise even when no class needs a repair.
  std::set<QString> assigned;
  for (const ClassRepairAssignment& assignment : assignments) {
    if (!assigned.insert(assignment.class_id).second) {
      throw ValidationError(u"Egy osztályhoz csak egy javítás adható meg."_s);
    }
  }
  // A set, because one class can have several of these issues, such as a missing branch and a
  // missing site, yet takes a single assignment.
  std::set<QString> affected;
  for (const ProjectIntegrityIssue& found : integrity_report(project).issues) {
    if (is_class_repair_code(found.code)) affected.insert(found.entity_id);
  }
  const QString revision = semantic_project_fingerprint(project);
  // With nothing to mend, the given assignments are dropped and the plan holds the revision alone.
  if (affected.empty()) return {revision, {}, {}};
  // The sets must match exactly: with A and B affected, assigning only A is refused, and so is
  // assigning A, B and C.
  if (assigned != affected) {
    throw ValidationError(u"Minden javítandó aktív osztályhoz választani kell kapcsolatot."_s);
  }
  const std::vector<ProjectRepairCandidate> safe = safe_repair_candidates(project);
  for (const ClassRepairAssignment& assignment : assignments) {
    // All three ids must match the same candidate; a branch from one and a site from another do
    // not make a safe target.
    const bool is_safe = std::any_of(safe.begin(), safe.end(), [&](const ProjectRepairCandidate& c) {
      return c.education_branch_id == assignment.education_branch_id &&
             c.site_id == assignment.site_id &&
             c.schedule_profile_id == assignment.schedule_profile_id;
    });
    if (!is_safe) throw ValidationError(u"A kiválasztott osztályjavítás nem biztonságos."_s);
  }
  // Sorted before hashing, so the order in which the caller lists the classes does not alter the
  // fingerprint.
  std::sort(assignments.begin(), assignments.end(), [](const auto& a, const auto& b) {
    return code_point_less(a.class_id, b.class_id);
  });
  ProjectRepairPlan plan{revision, std::move(assignments), {}};
  plan.fingerprint = plan_fingerprint(plan);
  return plan;
}

ProjectRepairPlan plan_common_class_repair(const ProjectAggregate& project, const ProjectRepairCandidate& candidate) {
  const ProjectIntegrityReport report = integrity_report(project);
  std::set<QString, decltype(&code_point_less)> affected(&code_point_less);
  for (const ProjectIntegrityIssue& found : report.issues) {
    if (is_class_repair_code(found.code)) affected.insert(found.entity_id);
  }
  // Every affected class is moved to the one target, so it must be one that each of them is
  // offered, whoever made the choice.
  const std::vector<ProjectRepairCandidate> common = common_repair_candidates(report);
  const bool safe_for_all = std::any_of(common.begin(), common.end(), [&](const ProjectRepairCandidate& safe) {
    return safe.education_branch_id == candidate.education_branch_id && safe.site_id == candidate.site_id &&
           safe.schedule_profile_id == candidate.schedule_profile_id;
  });
  // Without affected classes the candidate goes unchecked, since it will not be used and the
  // resulting plan is empty.
  if (!affected.empty() && !safe_for_all) {
    throw ValidationError(u"A választott kapcsolat nem biztonságos minden javítandó osztálynak."_s);
  }
  std::vector<ClassRepairAssignment> assignments;
  for (const QString& class_id : affected) {
    assignments.push_back({class_id, candidate.education_branch_id, candidate.site_id,
                           candidate.schedule_profile_id});
  }
  // The explicit planner audits again and repeats its own checks, so both ways of planning yield
  // plans of the same form.
  return plan_class_repair(project, std::move(assignments));
}

bool apply_class_repair_plan(ProjectService& projects, const ProjectRepairPlan& plan) {
  // Comes before the test for an empty plan, so a stale plan raises even if it would change
  // nothing.
  if (semantic_project_fingerprint(projects.project()) != plan.expected_project_revision) {
    throw ValidationError(u"A projekt a javítási terv óta megváltozott; ellenőrizd újra."_s);
  }
  // An empty plan carries no fingerprint, so only one with assignments is compared.
  if (!plan.assignments.empty() && plan_fingerprint(plan) != plan.fingerprint) {
    throw ValidationError(u"A projektjavítási terv érvénytelen."_s);
  }
  if (plan.assignments.empty()) return false;
  ProjectAggregate candidate = projects.project();
  for (const ClassRepairAssignment& assignment : plan.assignments) {
    const NamedEntity* school_class = candidate.classes.find(assignment.class_id);
    const EducationBranch* branch = candidate.education_branches.find(assignment.education_branch_id);
    const Site* site = candidate.sites.find(assignment.site_id);
    // The profile is compared with the branch's own, because the repair stores no profile: the
    // class gets it through its branch.
    const bool applicable = school_class && school_class->active && branch && branch->active && site &&
                            site->active && branch->schedule_profile_id == assignment.schedule_profile_id &&
                            std::any_of(candidate.education_branch_sites.begin(),
                                        candidate.education_branch_sites.end(),
                                        [&](const EducationBranchSite& link) {
                                          return link.education_branch_id == branch->id &&
                                                 link.site_id == site->id;
                                        });
    // A throw here, even after earlier assignments were made, discards only the local copy; the
    // open project stays as it was.
    if (!applicable) {
      throw ValidationError(u"A projektjavítás egyik célkapcsolata már nem érvényes."_s);
    }
    // Covers both a class without a branch, which gains an entry, and one whose entry is replaced.
    candidate.class_branch_assignments.insert_or_assign(assignment.class_id, assignment.education_branch_id);
    candidate.classes.mutable_at(assignment.class_id).site_id = assignment.site_id;
  }
  // Validates the repaired copy, swaps it in and publishes it; on a failure the open project
  // and its dirty flag come back.
  projects.publish_candidate(std::move(candidate));
  return true;
}

}  // namespace zorvek
