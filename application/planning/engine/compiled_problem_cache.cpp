/*
 * Answers from the kept frontier while it is current, moves the units to where their cards stand,
 * and compiles again when it is not. A kept frontier always comes with a kept problem, so model()
 * may read the problem once problem() has returned one. A null answer leaves nothing behind, and
 * the next call compiles anew.
 */
#include "application/planning/engine/compiled_problem_cache.h"

#include "application/planning/engine/compilation_inputs.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QSet>

namespace zorvek {

const CompiledPlanningProblem* CompiledProblemCache::problem(CompilationInputs& inputs,
                                                             const QStringList& frontier_ids) {
  PlanningWorkspace& session = inputs.session();
  if (frontier_ && frontier_is_current(*frontier_, session, frontier_ids)) {
    // When the units cannot simply follow their cards, the problem is rebuilt from the same judged
    // starts, and the model built on the old problem goes with it.
    if (!follow_placements(*frontier_, session, *problem_)) {
      problem_ = place_frontier(*frontier_, session);
      model_.reset();
    }
    return &*problem_;
  }
  problem_.reset();
  model_.reset();
  frontier_ = compile_frontier(inputs, frontier_ids);
  ++frontier_compilations_;
  if (!frontier_) return nullptr;
  problem_ = place_frontier(*frontier_, session);
  return &*problem_;
}

bool CompiledProblemCache::holds(CompilationInputs& inputs, const QStringList& frontier_ids) const {
  return frontier_ && frontier_is_current(*frontier_, inputs.session(), frontier_ids);
}

const CompactnessModel& CompiledProblemCache::model(CompilationInputs& inputs) {
  QSet<QString> movable;
  for (const CompiledUnit& unit : problem_->units) {
    for (const QString& id : unit.lesson_ids) movable.insert(id);
  }
  std::vector<StandingPlacement> fixed = standing_placements(inputs.session().project(), movable);
  // Changes to the problem itself have already cleared the model in problem(), so only the fixed
  // lessons need comparing here.
  if (!model_ || fixed != model_fixed_) {
    model_ = build_compactness_model(inputs, *problem_);
    model_fixed_ = std::move(fixed);
    ++model_builds_;
  }
  return *model_;
}

std::optional<CompiledPlanningProblem> compile_planning_problem(CompiledProblemCache& cache, CompilationInputs& inputs,
                                                                const QStringList& frontier_ids) {
  const CompiledPlanningProblem* problem = cache.problem(inputs, frontier_ids);
  if (problem == nullptr) return std::nullopt;
  return *problem;
}

}  // namespace zorvek
