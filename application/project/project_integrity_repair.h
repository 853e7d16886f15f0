#pragma once

// The class repair: a fingerprinted plan that moves the classes with a class structure defect
// to safe targets, and its application to the open project.

#include "application/project/project_integrity_audit.h"
#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"

#include <QString>

#include <vector>

namespace zorvek {

class ProjectService;

struct ClassRepairAssignment {
  QString class_id;
  QString education_branch_id;
  QString site_id;
  QString schedule_profile_id;

  bool operator==(const ClassRepairAssignment&) const = default;
};

// A class repair made for one state of the project: it carries that state's semantic
// fingerprint and a fingerprint of its own content, so that a stale or altered plan is
// refused when applied.
struct ProjectRepairPlan {
  QString expected_project_revision;
  std::vector<ClassRepairAssignment> assignments;  // by class id
  QString fingerprint;                             // empty for a plan without assignments

  bool operator==(const ProjectRepairPlan&) const = default;
};

CanonicalData canonical_data(const ClassRepairAssignment& assignment);
CanonicalData canonical_data(const ProjectRepairPlan& plan);

// The codes of the issues that a class repair plan mends.
inline constexpr const char* CLASS_REPAIR_CODES[] = {
    "active_class_missing_branch", "class_profile_mismatch", "active_class_missing_site",
    "class_site_not_linked_to_branch"};

// A plan from explicit assignments, one for every class with a class structure issue, each
// to a safe candidate. Raises ValidationError otherwise.
ProjectRepairPlan plan_class_repair(const ProjectAggregate& project, std::vector<ClassRepairAssignment> assignments);
// A plan that moves every class with a class structure issue to the candidate.
ProjectRepairPlan plan_common_class_repair(const ProjectAggregate& project, const ProjectRepairCandidate& candidate);
// Applies a plan made for the open project as it is now; returns whether it changed.
// Raises ValidationError for a stale, altered or no longer applicable plan.
bool apply_class_repair_plan(ProjectService& projects, const ProjectRepairPlan& plan);

}  // namespace zorvek
