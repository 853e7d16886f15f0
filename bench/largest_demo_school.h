#pragma once

#include "application/project/demo_catalog.h"
#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QString>

#include <cstddef>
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

// The catalogue key of that school, for the benchmarks that open its shipped file.
inline QString largest_demo_school_key() {
  QString key;
  std::size_t most = 0;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    const std::size_t placements = demo::build_catalogue_demo(descriptor.key).placements.size();
    if (key.isEmpty() || placements > most) {
      key = descriptor.key;
      most = placements;
    }
  }
  return key;
}

}  // namespace zorvek
