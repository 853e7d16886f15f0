#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"

#include <optional>

namespace zorvek {

// A neighbourhood taken apart around the few cards a mending round still leaves out, and
// planned again with them first, only while at least `least_time_s` of the time is left where
// such a floor is given. It works on the run's shared state.
class LeftCardRuin {
 public:
  LeftCardRuin(IncrementalPlacementPlanner& planner, std::optional<double> least_time_s)
      : planner_(planner), session_(planner.session()), least_time_s_(least_time_s) {}

  // Whether so few cards are left, and so much time, that taking a day apart around them is
  // worth it.
  bool few_cards_left_to_ruin_around(const ConstructionRunContext& context) const;
  // One day of the left cards' classes and teachers taken back whole and planned again, the
  // left cards first; each attempt takes the next day. Returns whether anything was taken
  // back.
  bool ruin_around_left_cards(ConstructionRunContext& context, int attempt);

 private:
  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  std::optional<double> least_time_s_;
};

}  // namespace zorvek
