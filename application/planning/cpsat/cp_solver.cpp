#include "application/planning/cpsat/cp_solver.h"

#include "application/planning/cpsat/cp_sat_library.h"

#include <stdexcept>

namespace zorvek {

namespace {

// OR-Tools 9.15 aborts the whole process (a failed CHECK in its postsolve) when a model with
// an objective and a complete, feasible hint is solved with stop_after_first_solution and
// interleave_search on several workers: the hint ends the search before any worker has a
// solution to map back. Without interleaving the same solve returns the hint; the workers'
// scheduling is all that changes, so interleaving is left out for exactly these solves.
CpSolverParameters without_known_solver_faults(const CpModel& model,
                                               CpSolverParameters parameters) {
  const bool several_workers = parameters.num_workers.value_or(0) != 1;  // 0: every core
  if (model.has_objective() && model.has_hints() &&
      parameters.stop_after_first_solution.value_or(false) &&
      parameters.interleave_search.value_or(false) && several_workers) {
    parameters.interleave_search = false;
  }
  return parameters;
}

}  // namespace

CpSolverResult CpSolver::solve(const CpModel& model, const CpSolverParameters& parameters) {
  const CpSatLibrary& library = CpSatLibrary::shared();
  const std::string model_bytes = model.serialize();
  const std::string parameter_bytes = without_known_solver_faults(model, parameters).serialize();
  void* const env = library.new_env();

  // The environment is published under the lock, and a stop already requested is passed on
  // under the same lock, so no stop falls between the check and the start of the search.
  {
    const std::lock_guard lock(mutex_);
    if (running_env_ != nullptr) {
      library.destroy_env(env);
      throw std::logic_error("CpSolver::solve: a solve is already running on this solver");
    }
    library_ = &library;
    running_env_ = env;
    if (stop_requested_) {
      library.stop_search(env);
    }
  }
  struct Detach {
    CpSolver& solver;
    const CpSatLibrary& library;
    void* env;
    ~Detach() {
      {
        const std::lock_guard lock(solver.mutex_);
        solver.running_env_ = nullptr;
      }
      library.destroy_env(env);
    }
  } detach{*this, library, env};

  return CpSolverResult::parse(library.solve(env, model_bytes, parameter_bytes));
}

void CpSolver::stop_search() {
  const std::lock_guard lock(mutex_);
  stop_requested_ = true;
  if (running_env_ != nullptr) {
    library_->stop_search(running_env_);
  }
}

}  // namespace zorvek
