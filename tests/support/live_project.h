#pragma once

#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "domain/project_aggregate.h"

namespace zorvek::testing {

// The open project of a service, changed in place as test set-up through the same writer that
// placement moves use: nothing is validated, stamped or published until the test says so.
inline ProjectAggregate& live_project(ProjectService& service) { return ProjectServiceWriter(service).live_project(); }

}  // namespace zorvek::testing
