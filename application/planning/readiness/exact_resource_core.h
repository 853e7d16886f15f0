#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/planning/cpsat/cp_solver_result.h"
#include "application/planning/readiness/planning_test_report.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

inline constexpr double EXACT_RESOURCE_TIME_LIMIT_S = 1.25;

struct ExactResourceCoreOptions {
  double time_limit_s = EXACT_RESOURCE_TIME_LIMIT_S;  // raised to at least 0.1
  // Asked between the steps of building the model and, from a watcher thread, while the
  // solver runs; true stops the building or the solve and the test ends with
  // BatchPlanningCancelled.
  std::function<bool()> is_cancelled{};
};

// What the exact resource core test found.
struct ExactResourceCoreOutcome {
  std::optional<PlanningTestFinding> finding{};  // RED in "Általános", or none
  std::optional<CpSolverStatus> solver_status{};  // none when the model was not solved
  int modelled_units = 0;  // the lessons (linked units counted once) that were modelled
};

// The exact resource core test over the selected unit-length lessons (sorted card ids; a
// linked unit whose members are all selected and start together counts as one): each needs
// exactly one slot that its mandatory time rules allow, and no teacher, room, class, group or
// pair of conflicting groups is used twice in the same five-minute stretch, the fixed lessons
// included. A one-worker CP-SAT solve under one assumption per lesson proves the model
// infeasible or not; when it is, the lessons of the solver's core are the finding. A lesson
// left without any usable slot is a finding of its own, without a solve. A feasible or
// undecided model gives none. Reads only; a solver failure reaches the caller.
ExactResourceCoreOutcome exact_resource_core_finding(const ProjectAggregate& project, const QStringList& selection,
                                                     const CompoundPlanningGraph& graph,
                                                     const ExactResourceCoreOptions& options = {});

}  // namespace zorvek
