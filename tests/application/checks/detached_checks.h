#pragma once

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"

#include <utility>

namespace zorvek {

// A check service over its own copy of a project at a revision, for a state that no open
// project owns: the service reads the copy, so both live and go together.
struct DetachedChecks {
  DetachedChecks(ProjectAggregate project, int revision) : owner(std::move(project), revision) {}

  DetachedProjectOwner owner;
  CheckService service{owner};
};

}  // namespace zorvek
