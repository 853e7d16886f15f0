#pragma once

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "bench/largest_demo_school.h"
#include "bench/unlocked_placements.h"

namespace zorvek {

// The largest demonstration school with every unlocked placement taken off and then placed
// again by the placement service at the normal budget, as `zorvek-devtool plan --clear`
// plans it: the complete timetable that the optimisation and regeneration modes start from.
inline ProjectAggregate placed_largest_demo_school() {
  ProjectAggregate project = largest_demo_school();
  remove_unlocked_placements(project);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::normal()});
  return result.witness_plan ? batch_plan_candidate(project, *result.witness_plan) : project;
}

}  // namespace zorvek
