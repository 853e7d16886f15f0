#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_frontier.h"
#include "application/planning/engine/compiled_planning_problem.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class CompilationInputs;

// The compiled problem of a run's frontier, kept from one repair round to the next. Between
// the rounds mostly the frontier's own cards move, and judging every start of every unit
// again (the principles, the previews of every cell, the card-local rules) costs far more
// than the searches on the problem. So the starts are compiled again only when something
// they were judged on changed (the frontier, the view, where a card outside the moving ones
// stands); otherwise the units follow where their cards stand now and the fixed occupancy is
// counted anew. The compactness model is kept while the moving units and where the fixed
// lessons stand stay the same. Either way the answer equals a fresh compilation's.
class CompiledProblemCache {
 public:
  // The problem of the frontier on the run's workspace now, as compile_planning_problem
  // gives it; null where that gives none. Valid until the next call.
  const CompiledPlanningProblem* problem(CompilationInputs& inputs, const QStringList& frontier_ids);
  // Whether the frontier's problem is at hand: the next call of problem() for it then only
  // follows where its cards stand, without judging the starts again.
  bool holds(CompilationInputs& inputs, const QStringList& frontier_ids) const;
  // The compactness model of the problem the last call gave, as build_compactness_model
  // gives it. Valid until the next call of either.
  const CompactnessModel& model(CompilationInputs& inputs);

  // How often the starts were compiled, and the model built.
  int frontier_compilations() const { return frontier_compilations_; }
  int model_builds() const { return model_builds_; }

 private:
  std::optional<CompiledFrontier> frontier_{};
  std::optional<CompiledPlanningProblem> problem_{};
  std::optional<CompactnessModel> model_{};
  // Where the cards outside the problem's units stood when the model was built.
  std::vector<StandingPlacement> model_fixed_{};
  int frontier_compilations_ = 0;
  int model_builds_ = 0;
};

// The compiled form of the frontier's cards on the run's workspace, or none when the week
// has more clock segments than a mask holds. Placed cards of a unit that cannot be compiled
// (another kind of link, several teaching periods, an activity after lessons) stay where
// they are as fixed occupancy; unplaced ones are left to the other phases. The workspace's
// placements never change; its view is put back. The run's cache keeps the compiled starts
// for its next call, which then costs little while only the frontier's own cards moved.
std::optional<CompiledPlanningProblem> compile_planning_problem(CompiledProblemCache& cache, CompilationInputs& inputs,
                                                                const QStringList& frontier_ids);

}  // namespace zorvek
