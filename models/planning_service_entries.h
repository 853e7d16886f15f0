#pragma once

#include "application/planning/feasibility_result.h"
#include "application/planning/feasibility_service.h"
#include "application/planning/planning_snapshot.h"

#include <variant>

namespace zorvek {

// The result record of one planning run, by mode; the optimisation and regeneration
// services' change-set results join it as their services arrive.
using PlanningRunResult = std::variant<FeasibilityResult>;

// The run entry of the placement service as the in-process planning task calls it.
using PlacementRunEntry = FeasibilityResult (*)(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options);

// The run entries of the planning services that the in-process planning task goes through.
// They can be replaced inside the running process (tests put a stand-in in place); a
// replacement reaches only this process, never a child started afresh, which is why the page
// sends a run to a child only while every entry is still the one in force at start-up.
// Replace them only while no planning run is active.
struct PlanningServiceEntries {
  PlacementRunEntry placement = nullptr;

  bool operator==(const PlanningServiceEntries&) const = default;
};

// The entries in force; the one process-wide table.
PlanningServiceEntries& planning_service_entries();

// The services' own entries.
FeasibilityResult run_placement_service(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options);

}  // namespace zorvek
