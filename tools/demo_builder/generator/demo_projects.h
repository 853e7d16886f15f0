#pragma once

#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_school_plan.h"

namespace zorvek::demo {

// The three demonstration projects shipped beside the program, built from fixed seeds:
// every call gives an equal project, with the same ids, names and timetable.

// A one-site primary school of 16 classes, its timetable mostly placed.
SchoolPlan basic_demo_plan();
ProjectAggregate build_basic_demo();

// A primary school and a grammar school on one site, each with its own A/B-week profile.
SchoolPlan complex_demo_plan();
ProjectAggregate build_complex_demo();

// A grammar school and a technical school on three sites with travel times, different bell
// schedules and elective bands.
SchoolPlan expert_demo_plan();
ProjectAggregate build_expert_demo();

// The project of a demonstration catalogue key ("basic_primary", "combined_school",
// "expert_multisite"); raises std::out_of_range for another key.
ProjectAggregate build_catalogue_demo(const QString& key);

}  // namespace zorvek::demo
