#pragma once

#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_school_plan.h"

namespace zorvek::demo {

// The project of a described school: its records with stable ids and one fixed time stamp,
// its lesson cards, and a timetable placed by the greedy placer and then thinned out to the
// school's placement ratio. The same description always gives the same project, except for
// nothing: even the import secret follows from the catalogue key.
ProjectAggregate build_demo_school(const SchoolPlan& plan);

}  // namespace zorvek::demo
