#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QString>

#include <vector>

namespace zorvek {

// The quality pass of small runs that takes whole neighbourhoods of one profile's plan apart (a
// class's day, a class, a teacher, a room, a site) and plans them again. It keeps a neighbourhood planned again only when the whole plan shows
// no new error and a better key; it works on the run's shared state.
class ProfileNeighbourhoods {
 public:
  explicit ProfileNeighbourhoods(IncrementalPlacementPlanner& planner) : planner_(planner) {}

  PlanQualityKey improve_profile_neighborhoods(const QString& profile_id, std::vector<PlannedAssignment>& assignments,
                                               const PlanQualityKey& incumbent, int total);

 private:
  IncrementalPlacementPlanner& planner_;
};

}  // namespace zorvek
