#pragma once

#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zorvek {

// What is left of a regeneration whose search ended without a valid timetable.
struct RegenerationPartialResult {
  std::vector<BatchPlacementSkip> skips{};  // the targets still without a place, by card id
};

// The best valid part of a regeneration that the search left incomplete or breaking a rule:
// every target the search did not place again returns to its starting cell, the planned cards
// whose cells then break a mandatory rule (or make one worse) go back to theirs, unit by unit,
// and a new card that the search left out gets every free legal cell of the result. So the
// proposal keeps what the search placed, checked, and loses no lesson that had a place. The
// skips say why the remaining cards stay out, from the search's own deferrals. The working
// workspace's placements change; the stop test ends the search for free cells early.
RegenerationPartialResult best_valid_partial_regeneration(PlanningWorkspace& working,
                                                          const OrderedMap<QString, Placement>& before,
                                                          const QStringList& targets, const AtomicUnits& units,
                                                          const std::vector<CheckIssue>& baseline_errors,
                                                          const std::vector<PlanningDeferral>& deferrals,
                                                          const std::function<bool()>& should_stop);

}  // namespace zorvek
