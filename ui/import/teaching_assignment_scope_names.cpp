/*
 * Turns a scope's ids into display names by starting from three dashes and overwriting each one
 * whose lookup succeeds; the profile is reached through the branch, so an unknown branch leaves
 * both dashed, while the site resolves independently.
 */
#include "ui/import/teaching_assignment_scope_names.h"

namespace zorvek {

TeachingAssignmentScopeNames teaching_assignment_scope_names(
    const ProjectAggregate& project, const std::optional<TeachingAssignmentImportScope>& scope) {
  TeachingAssignmentScopeNames names{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")};
  if (!scope) return names;
  if (const EducationBranch* branch = project.education_branches.find(scope->education_branch_id)) {
    names.branch = branch->name;
    if (const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id)) {
      names.profile = profile->name;
    }
  }
  if (const Site* site = project.sites.find(scope->site_id)) names.site = site->name;
  return names;
}

}  // namespace zorvek
