#pragma once

#include "application/planning/readiness/planning_preflight.h"
#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zorvek {

// Held here only behind a pointer: its header brings the global model's records, which most
// readers of a snapshot never touch.
struct PreparedGlobalPlacementDomains;

// The cards that automatic planning moves only as one: each linked unit of the compound
// planning graph, and every other lesson card on its own. Sorted by first card, size and
// the whole list; the cards of a unit ascending.
using AtomicUnits = std::vector<QStringList>;

// What is derived from a snapshot's project copy alone and takes a compile of the whole
// project. The planning page recomputes the movable scope after every change of its controls,
// so this is computed once, on first use, and shared by the copies of the snapshot and by the
// snapshots rescoped from it, which all hold the same project state. Safe to fill from
// several threads.
struct PlanningSnapshotMemo {
  std::once_flag atomic_units_once{};
  AtomicUnits atomic_units{};
};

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
  // Values derived from the project copy; none when the snapshot was put together by hand,
  // and then computed afresh on each use. A snapshot whose project is replaced must drop it.
  std::shared_ptr<PlanningSnapshotMemo> memo{};

  bool operator==(const PlanningSnapshot& other) const {
    return scope == other.scope && context == other.context && fingerprint == other.fingerprint;
  }
};

// The snapshot of a copy of the project; raises ValidationError as
// materialize_planning_scope does. The project given is only read.
PlanningSnapshot build_planning_snapshot(const ProjectAggregate& project, const PlanningScope& scope,
                                         const PlanningViewContext& context);

// The snapshot of the same project state under another scope and context, as
// build_planning_snapshot would make it: the copy, the fingerprint and the derived values of
// `previous` are reused instead of copying and hashing the project again. Only for a caller
// that knows the project has not changed since `previous` was built; same failures.
PlanningSnapshot rescope_planning_snapshot(const PlanningSnapshot& previous, const PlanningScope& scope,
                                           const PlanningViewContext& context);

}  // namespace zorvek
