#pragma once

#include "application/planning/cpsat/cp_model.h"
#include "application/planning/cpsat/cp_solver_parameters.h"
#include "application/planning/cpsat/cp_solver_result.h"

#include <mutex>

namespace zorvek {

class CpSatLibrary;

// Solves CpModels with the CP-SAT solver. One solve runs at a time per object; stop_search
// may be called from any thread.
class CpSolver {
 public:
  // Uses the process-wide solver library, loaded on the first solve.
  CpSolver() = default;
  CpSolver(const CpSolver&) = delete;
  CpSolver& operator=(const CpSolver&) = delete;

  // Blocks until the solver ends: by its own answer, a limit of the parameters, or a stop.
  // SolverError when the solver library cannot be loaded or its answer cannot be read.
  CpSolverResult solve(const CpModel& model, const CpSolverParameters& parameters = {});

  // Ends the running solve as soon as the solver notices (it then reports what it has). The
  // request is kept: a solve that starts after it stops at once too, so a stop that races
  // with the start of a solve is never lost.
  void stop_search();

 private:
  std::mutex mutex_;
  const CpSatLibrary* library_ = nullptr;  // set with running_env_
  void* running_env_ = nullptr;
  bool stop_requested_ = false;
};

}  // namespace zorvek
