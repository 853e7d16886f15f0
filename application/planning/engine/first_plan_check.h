#pragma once

#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/planner_phase_parts.h"

#include <QStringList>

namespace zorvek {

// The authoritative check of a run's first plan, which takes back what the whole plan's
// errors name. It works on the run's shared state.
class FirstPlanCheck : PlannerPhaseParts {
 public:
  explicit FirstPlanCheck(IncrementalPlacementPlanner& planner) : PlannerPhaseParts(planner) {}

  // The whole placement set is judged, once per repetition, and every planned card named in an
  // error leaves together with its linked unit, unless the mending (class_gap_closing.h) keeps
  // it in another place. A students' day with too many empty lessons loses only the lessons
  // beyond a lawful stretch, the stretch whose removals drag the least after them (a teacher
  // falling under her daily minimum, a hole in another class's day), so that the take-backs
  // do not set off one another; the frontier's cards off the grid may take the room they free.
  // The records and the deferred cards follow.
  void check_first_plan(const QStringList& frontier_ids, ConstructionState& state,
                        DeferredByProfile& deferred_by_profile);
};

}  // namespace zorvek
