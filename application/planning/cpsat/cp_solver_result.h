#pragma once

#include "application/planning/cpsat/cp_model.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvek {

enum class CpSolverStatus {
  Unknown = 0,
  ModelInvalid = 1,
  Feasible = 2,
  Infeasible = 3,
  Optimal = 4,
};

// "UNKNOWN", "MODEL_INVALID", "FEASIBLE", "INFEASIBLE" or "OPTIMAL".
QString cp_solver_status_name(CpSolverStatus status);

// What one solve answered (the fields of CpSolverResponse that the planners read).
struct CpSolverResult {
  CpSolverStatus status = CpSolverStatus::Unknown;
  // One value per model variable when a solution was found, else empty.
  std::vector<std::int64_t> values;
  double objective_value = 0.0;
  double best_objective_bound = 0.0;
  std::int64_t num_branches = 0;
  std::int64_t num_conflicts = 0;
  double wall_time = 0.0;
  // For INFEASIBLE under assumptions: assumption literals that are infeasible together.
  std::vector<CpBoolVar> sufficient_assumptions_for_infeasibility;
  // The solver's note; for MODEL_INVALID the reason the model was refused.
  QString solution_info;

  bool has_solution() const {
    return status == CpSolverStatus::Feasible || status == CpSolverStatus::Optimal;
  }
  // Values of the found solution; std::out_of_range when there is none or the variable is
  // not in the model.
  std::int64_t value(CpIntVar variable) const;
  bool value(CpBoolVar literal) const;
  std::int64_t value(const CpLinearExpr& expression) const;

  // Decodes a serialised CpSolverResponse; malformed bytes raise SolverError.
  static CpSolverResult parse(std::string_view bytes);
};

}  // namespace zorvek
