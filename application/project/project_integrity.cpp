/*
 * Binds the free audit and repair functions to the open project. The static methods work on a
 * project passed in; the others ask the project service for its current project at each call, so
 * no report or plan is cached here.
 */
#include "application/project/project_integrity.h"

#include "application/project/project_service.h"

namespace zorvek {

// Only a reference is kept, so the project service must outlive this object.
ProjectIntegrityService::ProjectIntegrityService(ProjectService& projects) : projects_(projects) {}

ProjectIntegrityReport ProjectIntegrityService::audit_project(const ProjectAggregate& project, AuditDepth depth) {
  return integrity_report(project, depth);
}

ProjectIntegrityReport ProjectIntegrityService::audit() const { return integrity_report(projects_.project()); }

ProjectIntegrityReport ProjectIntegrityService::validate_manual_card_creation_context(
    const ManualCardContext& context) const {
  return manual_card_integrity_report(projects_.project(), context);
}

ProjectIntegrityReport ProjectIntegrityService::manual_card_report(const ProjectAggregate& project,
                                                                   const ManualCardContext& context,
                                                                   AuditDepth depth) {
  return manual_card_integrity_report(project, context, depth);
}

ProjectRepairPlan ProjectIntegrityService::build_class_repair_plan(std::vector<ClassRepairAssignment> assignments) const {
  return plan_class_repair(projects_.project(), std::move(assignments));
}

ProjectRepairPlan ProjectIntegrityService::build_common_class_repair_plan(const ProjectRepairCandidate& candidate) const {
  return plan_common_class_repair(projects_.project(), candidate);
}

bool ProjectIntegrityService::apply_class_repair(const ProjectRepairPlan& plan) {
  // The repair gets the project service rather than the project, unlike the planning calls above,
  // which only read the project.
  return apply_class_repair_plan(projects_, plan);
}

}  // namespace zorvek
