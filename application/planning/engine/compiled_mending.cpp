/*
 * Keeps one compiled problem with its compactness model behind a pointer the caller owns, and
 * decides whether it may be used again. The key is the frontier list together with the placements
 * of the workspace, so a placement that differs makes the entry stale. After a search's starts are
 * applied, follow_compiled_starts renews both halves of the entry, which spares a fresh compile.
 */
#include "application/planning/engine/compiled_mending.h"

#include "application/planning/engine/incremental_planner.h"

namespace zorvek {

CompiledMending* kept_compiled_mending(const std::shared_ptr<CompiledMending>& kept,
                                       IncrementalPlacementPlanner& planner, const QStringList& frontier_ids) {
  if (!kept || kept->frontier_ids != frontier_ids || !(kept->placements == planner.session().placements())) {
    return nullptr;
  }
  return kept.get();
}

CompiledMending* current_compiled_mending(std::shared_ptr<CompiledMending>& kept, IncrementalPlacementPlanner& planner,
                                          const QStringList& frontier_ids) {
  if (CompiledMending* current = kept_compiled_mending(kept, planner, frontier_ids)) return current;
  // Dropped before compiling, so that a failed compile leaves null here and not an outdated
  // problem.
  kept.reset();
  const OrderedMap<QString, Placement> placements = planner.session().placements();
  std::optional<CompiledPlanningProblem> problem = compile_planning_problem(planner, frontier_ids);
  if (!problem) return nullptr;
  // The model reads the problem, so it is built before the problem is moved away below.
  CompactnessModel model = build_compactness_model(planner, *problem);
  kept = std::make_shared<CompiledMending>(CompiledMending{.frontier_ids = frontier_ids,
                                                           .placements = placements,
                                                           .problem = std::move(*problem),
                                                           .model = std::move(model)});
  return kept.get();
}

void follow_compiled_starts(CompiledMending& kept, const std::vector<int>& starts,
                            const OrderedMap<QString, Placement>& placements) {
  // Needs an entry in starts for each unit, as indexes into the start lists already compiled.
  for (std::size_t u = 0; u < kept.problem.units.size(); ++u) kept.problem.units[u].placed_start = starts[u];
  kept.placements = placements;
}

}  // namespace zorvek
