/*
 * Turns the solver's serialised answer into a plain result and evaluates model variables, literals
 * and linear expressions against it. Decoding walks the message field by field: known fields fill
 * the result, others are skipped, and absent ones keep their defaults. All three lookups end in
 * the same bounds-checked read of the value list, so asking for a variable's value without a
 * solution throws. The result holds no view into the input bytes, which may go away once decoding
 * returns.
 */
#include "application/planning/cpsat/cp_solver_result.h"

#include "application/planning/cpsat/protobuf_wire.h"

#include <stdexcept>
#include <string>

namespace zorvek {

namespace {

// Field numbers of CpSolverResponse in cp_model.proto (OR-Tools 9.15).
namespace response_field {
constexpr int STATUS = 1;
constexpr int SOLUTION = 2;
constexpr int OBJECTIVE_VALUE = 3;
constexpr int BEST_OBJECTIVE_BOUND = 4;
constexpr int NUM_CONFLICTS = 11;
constexpr int NUM_BRANCHES = 12;
constexpr int WALL_TIME = 15;
constexpr int SOLUTION_INFO = 20;
constexpr int SUFFICIENT_ASSUMPTIONS_FOR_INFEASIBILITY = 23;
}  // namespace response_field

CpSolverStatus status_from_wire(std::int64_t value) {
  // The check comes before the cast and relies on Optimal being the highest enumerator: 4 is
  // accepted, 5 and -1 raise the error.
  if (value < 0 || value > static_cast<std::int64_t>(CpSolverStatus::Optimal)) {
    fail_unreadable_response("unknown solver status " + std::to_string(value));
  }
  return static_cast<CpSolverStatus>(value);
}

}  // namespace

QString cp_solver_status_name(CpSolverStatus status) {
  switch (status) {
    case CpSolverStatus::Unknown:
      return QStringLiteral("UNKNOWN");
    case CpSolverStatus::ModelInvalid:
      return QStringLiteral("MODEL_INVALID");
    case CpSolverStatus::Feasible:
      return QStringLiteral("FEASIBLE");
    case CpSolverStatus::Infeasible:
      return QStringLiteral("INFEASIBLE");
    case CpSolverStatus::Optimal:
      return QStringLiteral("OPTIMAL");
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new status is not handled.
  return QStringLiteral("UNKNOWN");
}

std::int64_t CpSolverResult::value(CpIntVar variable) const {
  // Cast to an unsigned index, -1 would become a huge number. Checking first gives an error that
  // names the real cause.
  if (variable.index() < 0) {
    throw std::out_of_range("CpSolverResult::value: negative variable index");
  }
  return values.at(static_cast<std::size_t>(variable.index()));
}

bool CpSolverResult::value(CpBoolVar literal) const {
  // The variable behind the literal is read first, then the negation is applied: a variable at 1
  // makes its negated literal false.
  const bool variable_true = value(literal.variable()) != 0;
  return literal.is_negated() ? !variable_true : variable_true;
}

std::int64_t CpSolverResult::value(const CpLinearExpr& expression) const {
  // Variables and coefficients are matched by position. With offset 3, coefficient 2 and a
  // variable at 5 the total is 13. An expression without variables yields its offset even when
  // there is no solution.
  std::int64_t total = expression.offset();
  for (std::size_t i = 0; i < expression.variables().size(); ++i) {
    total += expression.coefficients()[i] * value(CpIntVar(expression.variables()[i]));
  }
  return total;
}

CpSolverResult CpSolverResult::parse(std::string_view bytes) {
  using namespace response_field;
  CpSolverResult result;
  // Raw references are gathered here first because the reader appends integers, possibly over
  // several occurrences of the field. They become literals after the loop.
  std::vector<int> core;
  WireReader reader(bytes);
  while (reader.next()) {
    // Every branch has to consume the field's value, since the next tag is read from wherever the
    // reader then stands.
    switch (reader.field()) {
      case STATUS:
        result.status = status_from_wire(reader.int64());
        break;
      case SOLUTION:
        reader.append_repeated(result.values);
        break;
      case OBJECTIVE_VALUE:
        result.objective_value = reader.double_value();
        break;
      case BEST_OBJECTIVE_BOUND:
        result.best_objective_bound = reader.double_value();
        break;
      case NUM_CONFLICTS:
        result.num_conflicts = reader.int64();
        break;
      case NUM_BRANCHES:
        result.num_branches = reader.int64();
        break;
      case WALL_TIME:
        result.wall_time = reader.double_value();
        break;
      case SOLUTION_INFO: {
        const std::string_view text = reader.bytes();
        // The text is a view into the input, and fromUtf8 makes the copy that the result keeps.
        result.solution_info = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        break;
      }
      case SUFFICIENT_ASSUMPTIONS_FOR_INFEASIBILITY:
        reader.append_repeated(core);
        break;
      default:
        reader.skip();
        break;
    }
  }
  result.sufficient_assumptions_for_infeasibility.reserve(core.size());
  for (int reference : core) {
    result.sufficient_assumptions_for_infeasibility.emplace_back(reference);
  }
  return result;
}

}  // namespace zorvek
