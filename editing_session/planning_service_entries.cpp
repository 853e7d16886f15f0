/*
 * Each run function builds a new service object for a single call, so no service object is kept
 * between runs. The table starts out pointing at these three functions.
 */
#include "editing_session/planning_service_entries.h"

#include "application/planning/services/optimization_service.h"
#include "application/planning/services/partial_regeneration_service.h"

namespace zorvek {

FeasibilityResult run_placement_service(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options) {
  return FeasibilityService{}.run(snapshot, options);
}

OptimizationResult run_optimisation_service(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  return OptimizationService{}.run(snapshot, options);
}

RegenerationResult run_regeneration_service(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  return PartialRegenerationService{}.run(snapshot, options);
}

// Returns a reference to the table itself, so an assignment through it shows in later calls, while
// a caller that copied the table keeps the entries it copied.
PlanningServiceEntries& planning_service_entries() {
  static PlanningServiceEntries entries{.placement = &run_placement_service,
                                        .optimisation = &run_optimisation_service,
                                        .regeneration = &run_regeneration_service};
  return entries;
}

}  // namespace zorvek
