#include "application/planning/cpsat/cp_solver.h"

#include "application/planning/cpsat/cp_sat_library.h"

#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zorvek {

namespace {

// The solver's workers run on threads of their own, and the C library gives each thread's
// allocations an arena of its own. What a solve frees stays in those arenas, which the next
// solve's new threads seldom reuse, so without this each large solve would add its peak to the
// process's memory for good. Handing it back walks every arena, a few milliseconds after a
// solve of a whole timetable; after the many small solves of room matching and the readiness
// test there is little to hand back and it is left out.
constexpr std::size_t HANDED_BACK_MODEL_BYTES = 256 * 1024;

void hand_back_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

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
    bool large;
    ~Detach() {
      {
        const std::lock_guard lock(solver.mutex_);
        solver.running_env_ = nullptr;
      }
      library.destroy_env(env);
      if (large) hand_back_freed_memory();
    }
  } detach{*this, library, env, model_bytes.size() >= HANDED_BACK_MODEL_BYTES};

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
