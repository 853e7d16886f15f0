#pragma once

#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The quality passes over one profile's placed cards: whole class days pulled forward and
// targeted class swaps (class_swaps.h), relocations judged like candidates (relocations.h), the
// targeted daily balance (targeted_daily_balance.h), the teachers' gaps closed by trades
// (teacher_gap_swaps.h) and, on small runs, neighbourhoods planned again
// (profile_neighbourhoods.h). Each pass keeps a trial only when the whole plan shows no new
// error and a better key; it works on the run's shared state.
class QualityPhase {
 public:
  explicit QualityPhase(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  // The passes in their order, for the viewed profile, as the settings choose and time them;
  // the partial rescue runs them on a plan that still lacks cards, with at most candidate_cap
  // relocations per stage.
  void improve_profile_quality(const QualitySettings& settings, const QString& profile_id,
                               std::vector<PlannedAssignment>& assignments, int total, bool partial_rescue = false,
                               std::optional<int> candidate_cap = std::nullopt);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
