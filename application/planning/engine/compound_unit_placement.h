#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The construction's placement of linked units: a complete search over their layouts, the
// unit with the fewest first, for a handful of units, and one unit after another at its first
// layout that fits for more. What it cannot place waits under its group's policy. It works on
// the run's shared state.
class CompoundUnitPlacement {
 public:
  static constexpr int STREAMING_COMPOUND_THRESHOLD = 6;

  explicit CompoundUnitPlacement(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The linked units of the cards, within the profile (empty: across profiles).
  void place_compound_units(const QString& profile_id, const QStringList& lesson_ids, ConstructionState& state);
  // The unit's layouts that fit the workspace, at most the branch width of them.
  std::vector<BatchCompoundOption> compound_options(const LinkedPlanningUnit& unit);
  // The construction strategy's bounds on the frontier's searches.
  int nogood_limit() const;
  int branch_width() const;

 private:
  // The units one after another in the order given, each at the first of its layouts within
  // the branch width that applies, or deferred.
  void stream_compound_units(const std::vector<const LinkedPlanningUnit*>& order, const QString& profile_id,
                             ConstructionState& state);

  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
