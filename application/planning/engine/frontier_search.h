#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The construction's search over linked units and the shared frontier: a complete
// depth-first search with propagation, conflict-directed backjumping and a table of failed
// states over a handful of units and cards, a streaming pass over larger sets; the linked units
// alone go to their own placement (compound_unit_placement.h). It works on the run's shared
// state.
class FrontierSearch {
 public:
  static constexpr int STREAMING_SINGLETON_THRESHOLD = 6;
  static constexpr int STREAMING_MIXED_FRONTIER_THRESHOLD = 8;

  explicit FrontierSearch(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The linked units of the cards (compound_unit_placement.h).
  void place_compound_units(const QString& profile_id, const QStringList& lesson_ids, ConstructionState& state);
  // One phase's cards, each in its own profile; returns the single cards left unplaced.
  QStringList place_profile_frontier(const QStringList& lesson_ids, ConstructionState& state);
  int nogood_limit() const;
  int branch_width() const;

 private:
  std::vector<BatchCompoundOption> compound_options(const LinkedPlanningUnit& unit);

  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
