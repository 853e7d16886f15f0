#include "application/planning/cpsat/cp_solver_parameters.h"

#include "application/planning/cpsat/protobuf_wire.h"

namespace zorvek {

namespace {

// Field numbers of sat_parameters.proto (OR-Tools 9.15).
namespace sat_parameters_field {
constexpr int RANDOM_SEED = 31;
constexpr int MAX_TIME_IN_SECONDS = 36;
constexpr int MAX_DETERMINISTIC_TIME = 67;
constexpr int SEARCH_BRANCHING = 82;
constexpr int ABSOLUTE_GAP_LIMIT = 159;
constexpr int STOP_AFTER_FIRST_SOLUTION = 98;
constexpr int CATCH_SIGINT_SIGNAL = 135;
constexpr int KEEP_ALL_FEASIBLE_SOLUTIONS_IN_PRESOLVE = 173;
constexpr int MAX_PRESOLVE_ITERATIONS = 138;
constexpr int CP_MODEL_PROBING_LEVEL = 110;
constexpr int SYMMETRY_LEVEL = 183;
constexpr int NUM_WORKERS = 206;
}  // namespace sat_parameters_field

}  // namespace

std::string CpSolverParameters::serialize() const {
  using namespace sat_parameters_field;
  WireWriter writer;
  // By default the solver takes over SIGINT for the length of a solve and then resets it to
  // the default action, dropping the program's own handler; a SIGINT that reaches another
  // thread meanwhile even terminates the process. The program keeps its signals.
  writer.add_bool(CATCH_SIGINT_SIGNAL, false);
  if (random_seed) {
    writer.add_int(RANDOM_SEED, *random_seed);
  }
  if (max_time_in_seconds) {
    writer.add_double(MAX_TIME_IN_SECONDS, *max_time_in_seconds);
  }
  if (max_deterministic_time) {
    writer.add_double(MAX_DETERMINISTIC_TIME, *max_deterministic_time);
  }
  if (absolute_gap_limit) {
    writer.add_double(ABSOLUTE_GAP_LIMIT, *absolute_gap_limit);
  }
  if (search_branching) {
    writer.add_int(SEARCH_BRANCHING, static_cast<int>(*search_branching));
  }
  if (stop_after_first_solution) {
    writer.add_bool(STOP_AFTER_FIRST_SOLUTION, *stop_after_first_solution);
  }
  if (keep_all_feasible_solutions_in_presolve) {
    writer.add_bool(KEEP_ALL_FEASIBLE_SOLUTIONS_IN_PRESOLVE, *keep_all_feasible_solutions_in_presolve);
  }
  if (max_presolve_iterations) {
    writer.add_int(MAX_PRESOLVE_ITERATIONS, *max_presolve_iterations);
  }
  if (probing_level) {
    writer.add_int(CP_MODEL_PROBING_LEVEL, *probing_level);
  }
  if (symmetry_level) {
    writer.add_int(SYMMETRY_LEVEL, *symmetry_level);
  }
  if (num_workers) {
    writer.add_int(NUM_WORKERS, *num_workers);
  }
  return writer.bytes();
}

}  // namespace zorvek
