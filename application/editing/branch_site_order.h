#pragma once

#include "domain/project_aggregate.h"

#include <QStringList>

#include <vector>

namespace zorvek {

// The sites linked to the branch: the primary link first, then by the site's sort order, then
// by case-folded site name.
QStringList branch_site_ids(const ProjectAggregate& project, const QString& branch_id);

// Puts the links in the order in which the project file gives them back (branch, primary
// first, site), so that a saved project loads equal to the one in memory.
void sort_branch_site_links(std::vector<EducationBranchSite>& links);

}  // namespace zorvek
