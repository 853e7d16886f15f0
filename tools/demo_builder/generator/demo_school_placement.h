#pragma once

#include "tools/demo_builder/generator/demo_school_state.h"
#include "tools/demo_builder/generator/timetable_placer.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek::demo {

// The last step of a demonstration school: its draft units placed by the greedy placer,
// thinned out to the school's placement ratio, and written into the project with the rooms
// they were given.
class DemoPlacementWriter {
 public:
  explicit DemoPlacementWriter(DemoSchoolState& school) : school_(school) {}

  void place_lessons();

 private:
  std::vector<PlacementUnit> placement_units(const std::map<QString, int>& resources) const;
  void thin_out(const std::vector<PlacementUnit>& units, std::vector<UnitPlacement>& placements);
  void write_placements(const std::vector<PlacementUnit>& units,
                        const std::vector<UnitPlacement>& placements,
                        const std::vector<QString>& resource_ids);
  int latest_lesson(const QStringList& class_ids) const;

  DemoSchoolState& school_;
};

}  // namespace zorvek::demo
