/*
 * Freezes one project state for planning in two ways. One copies the project and takes both the
 * resolved scope and the fingerprint from that copy; the other reuses the copy, fingerprint and
 * memo of an earlier snapshot and resolves only the scope again.
 */
#include "application/planning/services/planning_snapshot.h"

#include "fingerprints/semantic_project_fingerprint.h"

#include <utility>

namespace zorvek {

PlanningSnapshot build_planning_snapshot(const ProjectAggregate& project, const PlanningScope& scope,
                                         const PlanningViewContext& context) {
  ProjectAggregate copy = project;
  MaterializedPlanningScope resolved = materialize_planning_scope(copy, scope, context);
  QString fingerprint = semantic_project_fingerprint(copy);
  return {.project = std::move(copy),
          .scope = std::move(resolved),
          .context = context,
          .fingerprint = std::move(fingerprint),
          .memo = std::make_shared<PlanningSnapshotMemo>()};
}

PlanningSnapshot rescope_planning_snapshot(const PlanningSnapshot& previous, const PlanningScope& scope,
                                           const PlanningViewContext& context) {
  MaterializedPlanningScope resolved = materialize_planning_scope(previous.project, scope, context);
  // The prepared preflight and prepared domains of `previous` are not carried over. A `previous`
  // without a memo gives the new snapshot an empty one.
  return {.project = previous.project,
          .scope = std::move(resolved),
          .context = context,
          .fingerprint = previous.fingerprint,
          .memo = previous.memo ? previous.memo : std::make_shared<PlanningSnapshotMemo>()};
}

}  // namespace zorvek
