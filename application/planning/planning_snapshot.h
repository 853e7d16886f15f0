#pragma once

#include "application/planning/global_placement_records.h"
#include "application/planning/planning_preflight.h"
#include "application/planning/planning_scope.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <memory>
#include <optional>

namespace zorvek {

// Everything one planning run needs, frozen: the run's own copy of the project, the scope
// resolved against that copy, the view context and the copy's semantic fingerprint. Every
// result of the run carries the fingerprint, and a result is current only while the live
// project still has it. Equal when scope, context and fingerprint are equal; the copy and
// the prepared values take no part.
struct PlanningSnapshot {
  ProjectAggregate project{};
  MaterializedPlanningScope scope{};
  PlanningViewContext context{};
  QString fingerprint{};
  // A preflight computed earlier (by the readiness test); a run uses it only when it was
  // made for exactly the cards the run would check.
  std::optional<PlanningPreflightReport> prepared_preflight{};
  // Candidate domains of the global model prepared ahead of a deep run for this very state;
  // the engine builds its own when there are none.
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared_global_domains{};

  bool operator==(const PlanningSnapshot& other) const {
    return scope == other.scope && context == other.context && fingerprint == other.fingerprint;
  }
};

// The snapshot of a copy of the project; raises std::invalid_argument as
// materialize_planning_scope does. The project given is only read.
PlanningSnapshot build_planning_snapshot(const ProjectAggregate& project, const PlanningScope& scope,
                                         const PlanningViewContext& context);

}  // namespace zorvek
