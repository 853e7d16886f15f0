#pragma once

#include "application/project/project_integrity_audit.h"
#include "application/project/project_integrity_repair.h"
#include "domain/project_aggregate.h"

#include <vector>

namespace zorvek {

class ProjectService;

// Finds the structural defects that stop a lesson card from being made by hand and mends the
// class structure in one fingerprinted step, over the open project. The audit lives in
// project_integrity_audit.h, the repair in project_integrity_repair.h.
class ProjectIntegrityService {
 public:
  explicit ProjectIntegrityService(ProjectService& projects);

  // The report of any project; a defective project never makes it fail.
  static ProjectIntegrityReport audit_project(const ProjectAggregate& project, AuditDepth depth = AuditDepth::Full);
  ProjectIntegrityReport audit() const;
  // The open project's report extended by the checks of one card's selections.
  ProjectIntegrityReport validate_manual_card_creation_context(const ManualCardContext& context) const;
  // The same report over any project.
  static ProjectIntegrityReport manual_card_report(const ProjectAggregate& project, const ManualCardContext& context,
                                                   AuditDepth depth = AuditDepth::Full);

  // A plan from explicit assignments, one for every class with a class structure issue, each
  // to a safe candidate. Raises ValidationError otherwise.
  ProjectRepairPlan build_class_repair_plan(std::vector<ClassRepairAssignment> assignments) const;
  // A plan that moves every class with a class structure issue to the candidate.
  ProjectRepairPlan build_common_class_repair_plan(const ProjectRepairCandidate& candidate) const;
  // Applies a plan made for the open project as it is now; returns whether it changed.
  // Raises ValidationError for a stale, altered or no longer applicable plan.
  bool apply_class_repair(const ProjectRepairPlan& plan);

 private:
  ProjectService& projects_;
};

}  // namespace zorvek
