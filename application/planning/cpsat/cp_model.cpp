/*
 * Builds a CP-SAT model by encoding each variable and constraint into protobuf bytes at the moment
 * it is added. Linear expressions are first reduced to positive variable indices plus one
 * constant, which is then moved into the bounds or written as an offset. Variables and constraints
 * go straight into the body, while the objective, strategies, hints and assumptions are kept aside
 * until serialize() appends them. One scratch writer is shared by the methods that add to the
 * body, so each of them clears it before use.
 */
#include "application/planning/cpsat/cp_model.h"

#include <algorithm>
#include <limits>

namespace zorvek {

namespace {

// Field numbers of cp_model.proto (OR-Tools 9.15).
namespace cp_model_field {
// These numbers are the wire contract with the solver: the bytes carry no field names, so a wrong
// number would put the data into another field or have it ignored.
constexpr int VARIABLES = 2;
constexpr int CONSTRAINTS = 3;
constexpr int OBJECTIVE = 4;
constexpr int SEARCH_STRATEGY = 5;
constexpr int SOLUTION_HINT = 6;
constexpr int ASSUMPTIONS = 7;
}  // namespace cp_model_field
namespace variable_field {
constexpr int NAME = 1;
constexpr int DOMAIN_VALUES = 2;
}  // namespace variable_field
namespace constraint_field {
constexpr int ENFORCEMENT_LITERAL = 2;
constexpr int BOOL_AND = 4;
constexpr int LINEAR = 12;
constexpr int AT_MOST_ONE = 26;
constexpr int LIN_MAX = 27;
constexpr int EXACTLY_ONE = 29;
}  // namespace constraint_field
// The Boolean constraints used here share one message layout, a single list of literals; the field
// that holds the message decides which constraint it is.
constexpr int BOOL_ARGUMENT_LITERALS = 1;
namespace linear_constraint_field {
constexpr int VARS = 1;
constexpr int COEFFS = 2;
constexpr int DOMAIN_VALUES = 3;
}  // namespace linear_constraint_field
namespace linear_argument_field {
constexpr int TARGET = 1;
constexpr int EXPRS = 2;
}  // namespace linear_argument_field
namespace linear_expression_field {
constexpr int VARS = 1;
constexpr int COEFFS = 2;
constexpr int OFFSET = 3;
}  // namespace linear_expression_field
namespace objective_field {
constexpr int VARS = 1;
constexpr int OFFSET = 2;
constexpr int SCALING_FACTOR = 3;
constexpr int COEFFS = 4;
}  // namespace objective_field
namespace strategy_field {
constexpr int VARIABLES = 1;
constexpr int VARIABLE_SELECTION = 2;
constexpr int DOMAIN_REDUCTION = 3;
}  // namespace strategy_field
namespace hint_field {
constexpr int VARS = 1;
constexpr int VALUES = 2;
}  // namespace hint_field

constexpr std::int64_t OPEN_LOW = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t OPEN_HIGH = std::numeric_limits<std::int64_t>::max();

// bound − offset, keeping an open side open and saturating instead of overflowing.
std::int64_t shift_bound(std::int64_t bound, std::int64_t offset) {
  if (bound == OPEN_LOW || bound == OPEN_HIGH) {
    return bound;
  }
  std::int64_t shifted = 0;
  // A positive offset can only push the result below the range, a negative one only above it, so
  // the sign tells which side becomes open. A bound of 5 with offset 3 simply gives 2.
  if (__builtin_sub_overflow(bound, offset, &shifted)) {
    return offset > 0 ? OPEN_LOW : OPEN_HIGH;
  }
  return shifted;
}

std::vector<std::int64_t> negated(std::vector<std::int64_t> coefficients) {
  std::transform(coefficients.begin(), coefficients.end(), coefficients.begin(),
                 [](std::int64_t c) { return -c; });
  return coefficients;
}

// Keeps the sign of each literal: the negation of variable 4 is written as -5. Constraints and
// assumptions accept such references, unlike the variable lists of linear expressions.
std::vector<int> references(std::span<const CpBoolVar> literals) {
  std::vector<int> result;
  result.reserve(literals.size());
  for (CpBoolVar literal : literals) {
    result.push_back(literal.reference());
  }
  return result;
}

WireWriter linear_expression(const CpLinearExpr& expression, bool negate) {
  WireWriter writer;
  writer.add_packed(linear_expression_field::VARS, expression.variables());
  writer.add_packed(linear_expression_field::COEFFS,
                    negate ? negated(expression.coefficients()) : expression.coefficients());
  const std::int64_t offset = negate ? -expression.offset() : expression.offset();
  // Zero is what the solver reads when the field is absent, so it can be left out.
  if (offset != 0) {
    writer.add_int(linear_expression_field::OFFSET, offset);
  }
  return writer;
}

// The solver minimises; it reports scaling_factor × (inner + offset), so a maximised
// objective is written as its negation with a factor of −1, which reports the maximised value
// and its bound unchanged.
WireWriter objective_message(const CpLinearExpr& objective, bool maximize) {
  // Maximising 3x + 2 stores coefficient -3, offset -2 and factor -1. At x = 5 the inner sum is
  // -15, and -1 × (-15 - 2) reports 17, the value of the original expression.
  WireWriter writer;
  writer.add_packed(objective_field::VARS, objective.variables());
  writer.add_packed(objective_field::COEFFS,
                    maximize ? negated(objective.coefficients()) : objective.coefficients());
  if (objective.offset() != 0) {
    const auto offset = static_cast<double>(objective.offset());
    writer.add_double(objective_field::OFFSET, maximize ? -offset : offset);
  }
  if (maximize) {
    writer.add_double(objective_field::SCALING_FACTOR, -1.0);
  }
  return writer;
}

}  // namespace

// Each negated literal adds 1 to the offset and a coefficient of -1, so the sum of x and not-y
// becomes x - y + 1.
CpLinearExpr CpLinearExpr::sum(std::span<const CpBoolVar> literals) {
  CpLinearExpr expression;
  for (CpBoolVar literal : literals) {
    expression.add_term(literal, 1);
  }
  return expression;
}

// A variable added twice stays as two terms; nothing is merged or sorted. The two vectors must
// grow together, since a coefficient belongs to the variable at the same position.
CpLinearExpr& CpLinearExpr::add_term(CpIntVar variable, std::int64_t coefficient) {
  variables_.push_back(variable.index());
  coefficients_.push_back(coefficient);
  return *this;
}

CpLinearExpr& CpLinearExpr::add_term(CpBoolVar literal, std::int64_t coefficient) {
  if (literal.is_negated()) {
    // c × (1 − x)
    offset_ += coefficient;
    // For 5 × not-x the offset grows by 5 and x gets coefficient -5, which gives 5 at x = 0 and 0
    // at x = 1. The offset must be raised before the sign is flipped.
    coefficient = -coefficient;
  }
  return add_term(literal.variable(), coefficient);
}

CpLinearExpr& CpLinearExpr::add_constant(std::int64_t constant) {
  offset_ += constant;
  return *this;
}

// Negations are already folded into coefficients and offset, so scaling both is enough: 5 - 5x
// times 2 gives 10 - 10x.
CpLinearExpr& CpLinearExpr::add_scaled(const CpLinearExpr& source, std::int64_t factor) {
  for (std::size_t index = 0; index < source.variables_.size(); ++index) {
    variables_.push_back(source.variables_[index]);
    coefficients_.push_back(source.coefficients_[index] * factor);
  }
  offset_ += source.offset_ * factor;
  return *this;
}

// Booleans and integers share one numbering, and the index of a variable is also the reference of
// its positive literal.
CpBoolVar CpModel::new_bool_var(const QString& name) {
  return CpBoolVar(new_int_var(0, 1, name).index());
}

CpIntVar CpModel::new_int_var(std::int64_t lower_bound, std::int64_t upper_bound,
                              const QString& name) {
  scratch_.clear();
  if (!name.isEmpty()) {
    scratch_.add_bytes(variable_field::NAME, name.toStdString());
  }
  const std::int64_t domain[] = {lower_bound, upper_bound};
  scratch_.add_packed(variable_field::DOMAIN_VALUES, domain);
  body_.add_message(cp_model_field::VARIABLES, scratch_);
  // The index is the variable's position among the written variable messages, so the counter must
  // advance exactly once for each message added to that field.
  return CpIntVar(variable_count_++);
}

// The argument needs its own writer because the scratch writer holds the constraint around it.
// Without enforcement literals the constraint applies unconditionally.
void CpModel::add_bool_argument_constraint(int field, std::span<const CpBoolVar> literals,
                                           std::span<const CpBoolVar> enforcement_literals) {
  WireWriter argument;
  argument.add_packed(BOOL_ARGUMENT_LITERALS, references(literals));
  scratch_.clear();
  scratch_.add_packed(constraint_field::ENFORCEMENT_LITERAL, references(enforcement_literals));
  scratch_.add_message(field, argument);
  body_.add_message(cp_model_field::CONSTRAINTS, scratch_);
}

void CpModel::add_exactly_one(std::span<const CpBoolVar> literals) {
  add_bool_argument_constraint(constraint_field::EXACTLY_ONE, literals);
}

void CpModel::add_at_most_one(std::span<const CpBoolVar> literals) {
  add_bool_argument_constraint(constraint_field::AT_MOST_ONE, literals);
}

// With consequences a and not-b, a true premise forces a = 1 and b = 0, while a false premise
// leaves both free.
void CpModel::add_implications(CpBoolVar premise, std::span<const CpBoolVar> consequences) {
  const CpBoolVar enforcement[] = {premise};
  add_bool_argument_constraint(constraint_field::BOOL_AND, consequences, enforcement);
}

void CpModel::add_linear_constraint(const CpLinearExpr& expression, std::int64_t lower_bound,
                                    std::int64_t upper_bound,
                                    std::span<const CpBoolVar> enforcement_literals) {
  WireWriter linear;
  linear.add_packed(linear_constraint_field::VARS, expression.variables());
  linear.add_packed(linear_constraint_field::COEFFS, expression.coefficients());
  // The linear constraint message has no offset field, so the constant moves to the bounds: 5 ≤ x
  // + 3 ≤ 10 is written as 2 ≤ x ≤ 7.
  const std::int64_t domain[] = {shift_bound(lower_bound, expression.offset()),
                                 shift_bound(upper_bound, expression.offset())};
  linear.add_packed(linear_constraint_field::DOMAIN_VALUES, domain);

  scratch_.clear();
  scratch_.add_packed(constraint_field::ENFORCEMENT_LITERAL, references(enforcement_literals));
  scratch_.add_message(constraint_field::LINEAR, linear);
  body_.add_message(cp_model_field::CONSTRAINTS, scratch_);
}

// The solver offers only a maximum, so a minimum is passed with target and expressions all
// negated. For values 4 and 7, max(-4, -7) is -4, which makes the target 4.
void CpModel::add_lin_max(const CpLinearExpr& target, std::span<const CpLinearExpr> expressions,
                          bool negate) {
  WireWriter argument;
  argument.add_message(linear_argument_field::TARGET, linear_expression(target, negate));
  for (const CpLinearExpr& expression : expressions) {
    argument.add_message(linear_argument_field::EXPRS, linear_expression(expression, negate));
  }
  scratch_.clear();
  scratch_.add_message(constraint_field::LIN_MAX, argument);
  body_.add_message(cp_model_field::CONSTRAINTS, scratch_);
}

void CpModel::add_max_equality(const CpLinearExpr& target,
                               std::span<const CpLinearExpr> expressions) {
  add_lin_max(target, expressions, false);
}

void CpModel::add_min_equality(const CpLinearExpr& target,
                               std::span<const CpLinearExpr> expressions) {
  // target = min(e) exactly when −target = max(−e).
  add_lin_max(target, expressions, true);
}

// The objective is held apart from the body because a protobuf reader would merge two objective
// messages and join their terms, instead of letting the later one win.
void CpModel::minimize(const CpLinearExpr& objective) {
  objective_ = objective_message(objective, false);
}

void CpModel::maximize(const CpLinearExpr& objective) {
  objective_ = objective_message(objective, true);
}

// Both public overloads end here with plain variable indices. Each call appends one complete
// message, which preserves the order of the strategies.
void CpModel::add_decision_strategy(std::vector<int> variables, CpVariableSelection selection,
                                    CpDomainReduction reduction) {
  WireWriter strategy;
  strategy.add_packed(strategy_field::VARIABLES, variables);
  // The enum's numeric values go onto the wire unchanged, so they must match the solver's own
  // numbering.
  strategy.add_int(strategy_field::VARIABLE_SELECTION, static_cast<int>(selection));
  strategy.add_int(strategy_field::DOMAIN_REDUCTION, static_cast<int>(reduction));
  strategies_.add_message(cp_model_field::SEARCH_STRATEGY, strategy);
}

void CpModel::add_decision_strategy(std::span<const CpIntVar> variables,
                                    CpVariableSelection selection, CpDomainReduction reduction) {
  std::vector<int> indices;
  indices.reserve(variables.size());
  for (CpIntVar variable : variables) {
    indices.push_back(variable.index());
  }
  add_decision_strategy(std::move(indices), selection, reduction);
}

void CpModel::add_decision_strategy(std::span<const CpBoolVar> variables,
                                    CpVariableSelection selection, CpDomainReduction reduction) {
  // A strategy decides on variables; the value order comes from `reduction`.
  std::vector<int> indices;
  indices.reserve(variables.size());
  for (CpBoolVar literal : variables) {
    indices.push_back(literal.variable().index());
  }
  add_decision_strategy(std::move(indices), selection, reduction);
}

// Variables and values are parallel lists, paired by position; they are gathered here because the
// model has a single hint message.
void CpModel::add_hint(CpIntVar variable, std::int64_t value) {
  hint_variables_.push_back(variable.index());
  hint_values_.push_back(value);
}

void CpModel::add_hint(CpBoolVar literal, bool value) {
  // A hint names a variable, not a literal, so a negated literal flips the value: not-x hinted
  // true gives true != true, hence x = 0, and not-x hinted false gives x = 1.
  add_hint(literal.variable(), value != literal.is_negated() ? 1 : 0);
}

// Unlike a hint, an assumption keeps the signed reference, so assuming not-x needs no translation.
void CpModel::add_assumption(CpBoolVar literal) { assumptions_.push_back(literal.reference()); }

void CpModel::add_assumptions(std::span<const CpBoolVar> literals) {
  const std::vector<int> added = references(literals);
  assumptions_.insert(assumptions_.end(), added.begin(), added.end());
}

// Builds the tail afresh and leaves the model unchanged, so it can be called repeatedly, with more
// variables or constraints added in between.
std::string CpModel::serialize() const {
  // Fields may come in any order, so the parts kept aside simply follow the body.
  WireWriter tail;
  if (objective_) {
    tail.add_message(cp_model_field::OBJECTIVE, *objective_);
  }
  // The strategies already carry their field tags, so their bytes are appended as they are;
  // wrapping them in another message would nest them wrongly.
  tail.append(strategies_);
  if (!hint_variables_.empty()) {
    WireWriter hint;
    hint.add_packed(hint_field::VARS, hint_variables_);
    hint.add_packed(hint_field::VALUES, hint_values_);
    tail.add_message(cp_model_field::SOLUTION_HINT, hint);
  }
  tail.add_packed(cp_model_field::ASSUMPTIONS, assumptions_);

  std::string bytes;
  bytes.reserve(body_.size() + tail.size());
  bytes += body_.bytes();
  bytes += tail.bytes();
  return bytes;
}

}  // namespace zorvek
