#include "application/planning/cpsat/cp_solver.h"

#include "application/planning/cpsat/cp_sat_library.h"

#include <stdexcept>

namespace zorvek {

CpSolverResult CpSolver::solve(const CpModel& model, const CpSolverParameters& parameters) {
  const CpSatLibrary& library = CpSatLibrary::shared();
  const std::string model_bytes = model.serialize();
  const std::string parameter_bytes = parameters.serialize();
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
