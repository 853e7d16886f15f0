#pragma once

#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/planning_snapshot.h"

namespace zorvek {

// The run entries of the three planning services as the in-process planning task calls them.
using PlacementRunEntry = FeasibilityResult (*)(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options);
using OptimisationRunEntry = OptimizationResult (*)(const PlanningSnapshot& snapshot,
                                                    const PlanningModeRunOptions& options);
using RegenerationRunEntry = RegenerationResult (*)(const PlanningSnapshot& snapshot,
                                                    const PlanningModeRunOptions& options);

// The run entries of the planning services that the in-process planning task goes through.
// They can be replaced inside the running process (tests put a stand-in in place); a
// replacement reaches only this process, never a child started afresh, which is why the page
// sends a run to a child only while every entry is still the one in force at start-up.
// Replace them only while no planning run is active.
struct PlanningServiceEntries {
  PlacementRunEntry placement = nullptr;
  OptimisationRunEntry optimisation = nullptr;
  RegenerationRunEntry regeneration = nullptr;

  bool operator==(const PlanningServiceEntries&) const = default;
};

// The entries in force; the one process-wide table.
PlanningServiceEntries& planning_service_entries();

// The services' own entries.
FeasibilityResult run_placement_service(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options);
OptimizationResult run_optimisation_service(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options);
RegenerationResult run_regeneration_service(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options);

}  // namespace zorvek
