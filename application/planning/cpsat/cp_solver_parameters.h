#pragma once

#include <optional>
#include <string>

namespace zorvek {

enum class CpSearchBranching { AutomaticSearch = 0, FixedSearch = 1 };

// The solver parameters the planners set, the one place where what is sent to the solver is
// written. A parameter left empty keeps the solver's default (so the seed is sent, and
// honoured, even when it is 0). The solver is always told to leave the process's SIGINT
// handling alone.
//
// Interleaved search is not among them: OR-Tools 9.15 aborts the whole process on some solves
// with interleaved workers (a failed check in its postsolve when a complete feasible hint ends
// the search of an exact model that stops at its first solution, with or without an
// objective; the check that a fixed search exists on hinted exact models in fixed search).
// The same solves without interleaving return their answers; only the scheduling of the
// workers differs, so nothing the planners rely on is lost.
struct CpSolverParameters {
  std::optional<int> num_workers;
  std::optional<int> random_seed;
  std::optional<CpSearchBranching> search_branching;
  std::optional<double> max_time_in_seconds;
  // A limit on the solver's own work count instead of the clock: with one worker a solve so
  // limited takes the same path whatever else the machine is doing.
  std::optional<double> max_deterministic_time;
  std::optional<bool> stop_after_first_solution;
  // The search ends, reporting optimal, once its best bound is within this distance of its
  // best answer's objective.
  std::optional<double> absolute_gap_limit;
  // Presolve then makes no dual reductions, which may drop solutions (any one is kept): a
  // fixed search over a model without an objective reaches the solution its strategy names.
  std::optional<bool> keep_all_feasible_solutions_in_presolve;
  // Presolve effort: how many rounds it makes, how hard it probes (0: not at all) and how
  // much symmetry it looks for (0: none). On a large model with many auxiliary Booleans the
  // full presolve can take longer than a short time limit leaves, so that the search never
  // starts.
  std::optional<int> max_presolve_iterations;
  std::optional<int> probing_level;
  std::optional<int> symmetry_level;

  // The serialised SatParameters.
  std::string serialize() const;
};

}  // namespace zorvek
