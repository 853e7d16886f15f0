#pragma once

#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The ejection chains and the walk after them on the compiled problem. The walks of a run take
// the next seed each and are timed on the planner's walk clock. It works on the run's shared
// state.
class EjectionRepair {
 public:
  explicit EjectionRepair(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()),
        walk_clock_(planner.walk_clock()) {}

  // The cards the run could not place, placed on the compiled problem by ejection chains
  // that move the frontier's other cards out of their way (bit operations, no preview per
  // try) rather than break a limit the construction keeps, within a short slice of the
  // run's time; then a walk on the same problem mends the
  // mandatory rules judged on the whole plan that the compiled measures know, and may push
  // units off the grid to place them again elsewhere. Where the chains, and again where the
  // walk, leave a unit off the grid or a limit broken, a recursive placement that keeps every
  // limit at every step places the units from that state (recursive_placement.h); a lone
  // search runs it before the walk, and once more with other seeds where it did not finish.
  // The whole plan is then checked: cards named
  // in a new error go back off the grid with their linked unit, and the result is taken only
  // when more cards are placed and no new error remains; then the lists follow it. Otherwise
  // the workspace is as it was. Before the rules judged on the whole plan are mended (the
  // construction's own repair), their findings are left to that mending and to the
  // authoritative check after it.
  void repair_by_ejection(const QStringList& frontier_ids, std::vector<PlannedAssignment>& assignments,
                          std::vector<PlanningDeferral>& deferrals, DeferredByProfile& deferred_by_profile,
                          QSet<QString>& completed, int total, const EjectionSettings& settings,
                          bool whole_plan_rules_follow = false);

 private:
  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
  WalkClock& walk_clock_;
};

}  // namespace zorvek
