#pragma once

#include "domain/project_aggregate.h"

#include <QStringList>

namespace zorvek {

// The sites linked to the branch: the primary link first, then by the site's sort order, then
// by case-folded site name.
QStringList branch_site_ids(const ProjectAggregate& project, const QString& branch_id);

}  // namespace zorvek
