#pragma once

#include "application/project/demo_catalog.h"
#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <utility>

namespace zorvek {

// The demonstration school with the most placements (it also has the most lesson cards): the
// school the speed goals are measured on.
inline ProjectAggregate largest_demo_school() {
  ProjectAggregate largest;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
    if (project.placements.size() > largest.placements.size()) largest = std::move(project);
  }
  return largest;
}

}  // namespace zorvek
