#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "domain/ordered_map.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zorvek {

class IncrementalPlacementPlanner;

// A frontier's compiled problem with its compactness model, kept while the workspace holds
// the placements it describes: on a large school compiling and modelling cost far more than
// the searches and checks that the mending of the rules judged on the whole plan makes on
// them, one after another.
struct CompiledMending {
  QStringList frontier_ids{};
  OrderedMap<QString, Placement> placements{};
  CompiledPlanningProblem problem{};
  CompactnessModel model{};
};

// The kept problem while it describes the planner's workspace for the frontier, else null.
CompiledMending* kept_compiled_mending(const std::shared_ptr<CompiledMending>& kept,
                                       IncrementalPlacementPlanner& planner, const QStringList& frontier_ids);

// The kept problem while it describes the planner's workspace for the frontier, else one
// compiled afresh and kept; null when the week has more clock segments than a mask holds.
CompiledMending* current_compiled_mending(std::shared_ptr<CompiledMending>& kept, IncrementalPlacementPlanner& planner,
                                          const QStringList& frontier_ids);

// The workspace took the starts (a start per unit, -1: off the grid) and holds the
// placements given: the kept problem describes it again.
void follow_compiled_starts(CompiledMending& kept, const std::vector<int>& starts,
                            const OrderedMap<QString, Placement>& placements);

}  // namespace zorvek
