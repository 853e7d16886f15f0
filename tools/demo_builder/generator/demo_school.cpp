/*
 * Builds a project by passing one shared state through three writers. Their order is fixed:
 * lessons need the structure's records, and placement needs the lessons.
 */
#include "tools/demo_builder/generator/demo_school.h"

#include "tools/demo_builder/generator/demo_school_lessons.h"
#include "tools/demo_builder/generator/demo_school_placement.h"
#include "tools/demo_builder/generator/demo_school_state.h"
#include "tools/demo_builder/generator/demo_school_structure.h"

namespace zorvek::demo {

ProjectAggregate build_demo_school(const SchoolPlan& plan) {
  DemoSchoolState school(plan);
  DemoStructureWriter(school).add_structure();
  DemoLessonWriter(school).add_lessons();
  DemoPlacementWriter(school).place_lessons();
  // Validation comes last, when the records, lessons and timetable are all in place.
  school.project.validate();
  return school.project;
}

}  // namespace zorvek::demo
