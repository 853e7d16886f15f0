#pragma once

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The construction of a run's first plan: the pre-pass that sorts out what cannot be planned
// (construction_pre_pass.h), the linked units across and within profiles, each profile's
// frontier, and the explanation of every card left over (leftover_explanations.h). It works on
// the run's shared state.
class ConstructionPhases {
 public:
  explicit ConstructionPhases(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()) {}

  // The stages of the construction run over its shared lists, in the order run_construction() calls them.
  void sort_out_unplannable(ConstructionRunContext& context);
  void index_schedulable(ConstructionRunContext& context);
  void take_starting_plan(ConstructionRunContext& context);
  void run_construction_phases(ConstructionRunContext& context);
  void defer_unreached_cards(ConstructionRunContext& context);
  void explain_leftovers(ConstructionRunContext& context);
  void run_frontier_phase(ConstructionRunContext& context, const QStringList& lesson_ids);

 private:
  void place_cross_profile_units(ConstructionRunContext& context);
  void place_mixed_units(ConstructionRunContext& context);
  QSet<QString> fixed_period_group_ids(const ConstructionRunContext& context);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
};

}  // namespace zorvek
