#pragma once

#include "application/planning/cpsat/protobuf_wire.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvek {

// An integer variable of a CpModel, named by its index in the model.
class CpIntVar {
 public:
  explicit constexpr CpIntVar(int index) : index_(index) {}
  constexpr int index() const { return index_; }
  friend constexpr bool operator==(CpIntVar, CpIntVar) = default;

 private:
  int index_;
};

// A Boolean literal: a 0/1 variable or its negation. The reference follows the solver's
// convention: index i for the variable, -i-1 for its negation.
class CpBoolVar {
 public:
  explicit constexpr CpBoolVar(int reference) : reference_(reference) {}
  constexpr int reference() const { return reference_; }
  constexpr bool is_negated() const { return reference_ < 0; }
  // The underlying 0/1 variable (the same one for a literal and its negation).
  constexpr CpIntVar variable() const {
    return CpIntVar(is_negated() ? -reference_ - 1 : reference_);
  }
  constexpr CpBoolVar negated() const { return CpBoolVar(-reference_ - 1); }
  friend constexpr bool operator==(CpBoolVar, CpBoolVar) = default;

 private:
  int reference_;
};

// sum(coefficient × variable) + offset. Literals enter as their 0/1 value, so the negation
// of l becomes 1 − l; the expression itself only ever names variables positively.
class CpLinearExpr {
 public:
  CpLinearExpr() = default;
  // Implicit on purpose: a variable, a literal or a constant is a linear expression.
  CpLinearExpr(std::int64_t constant) : offset_(constant) {}
  CpLinearExpr(CpIntVar variable) { add_term(variable, 1); }
  CpLinearExpr(CpBoolVar literal) { add_term(literal, 1); }

  static CpLinearExpr sum(std::span<const CpBoolVar> literals);

  CpLinearExpr& add_term(CpIntVar variable, std::int64_t coefficient);
  CpLinearExpr& add_term(CpBoolVar literal, std::int64_t coefficient);
  CpLinearExpr& add_constant(std::int64_t constant);
  // Adds every term and the offset of another expression, each multiplied by the factor.
  CpLinearExpr& add_scaled(const CpLinearExpr& source, std::int64_t factor);

  const std::vector<int>& variables() const { return variables_; }
  const std::vector<std::int64_t>& coefficients() const { return coefficients_; }
  std::int64_t offset() const { return offset_; }

 private:
  std::vector<int> variables_;
  std::vector<std::int64_t> coefficients_;
  std::int64_t offset_ = 0;
};

// How a fixed decision strategy picks the next variable and the value it tries first.
enum class CpVariableSelection { ChooseFirst = 0 };
enum class CpDomainReduction { SelectMinValue = 0, SelectMaxValue = 1 };

// A CP-SAT model. It is written straight into the solver's wire format as it is built, so that
// a model of tens of thousands of variables costs little more than its bytes; nothing here
// checks references or domains, which is the solver's validation (status MODEL_INVALID).
class CpModel {
 public:
  CpBoolVar new_bool_var(const QString& name = {});
  CpIntVar new_int_var(std::int64_t lower_bound, std::int64_t upper_bound,
                       const QString& name = {});
  bool has_objective() const { return objective_.has_value(); }
  bool has_hints() const { return !hint_variables_.empty(); }

  void add_exactly_one(std::span<const CpBoolVar> literals);
  void add_at_most_one(std::span<const CpBoolVar> literals);
  // Every consequence holds while the premise does: one enforced conjunction, which the solver
  // keeps as binary clauses. A linear constraint per implication would cost the solver a whole
  // constraint's bookkeeping each, several times over in its presolve and in every worker.
  void add_implications(CpBoolVar premise, std::span<const CpBoolVar> consequences);
  // lower_bound ≤ expression ≤ upper_bound, required only while every enforcement literal
  // is true. The limits of std::int64_t stand for an open side.
  void add_linear_constraint(const CpLinearExpr& expression, std::int64_t lower_bound,
                             std::int64_t upper_bound,
                             std::span<const CpBoolVar> enforcement_literals = {});
  void add_max_equality(const CpLinearExpr& target, std::span<const CpLinearExpr> expressions);
  void add_min_equality(const CpLinearExpr& target, std::span<const CpLinearExpr> expressions);

  // The objective; a later call replaces an earlier one.
  void minimize(const CpLinearExpr& objective);
  void maximize(const CpLinearExpr& objective);

  // Decision strategies are followed in the order they were added (with FIXED_SEARCH
  // strictly, otherwise as a guide).
  void add_decision_strategy(std::span<const CpIntVar> variables, CpVariableSelection selection,
                             CpDomainReduction reduction);
  void add_decision_strategy(std::span<const CpBoolVar> variables, CpVariableSelection selection,
                             CpDomainReduction reduction);
  void add_hint(CpIntVar variable, std::int64_t value);
  void add_hint(CpBoolVar literal, bool value);
  // Literals assumed true for this solve; when they make the model infeasible the result
  // names a subset of them that already does.
  void add_assumption(CpBoolVar literal);
  void add_assumptions(std::span<const CpBoolVar> literals);

  // The serialised CpModelProto.
  std::string serialize() const;

 private:
  void add_bool_argument_constraint(int field, std::span<const CpBoolVar> literals,
                                    std::span<const CpBoolVar> enforcement_literals = {});
  void add_lin_max(const CpLinearExpr& target, std::span<const CpLinearExpr> expressions,
                   bool negate);
  void add_decision_strategy(std::vector<int> variables, CpVariableSelection selection,
                             CpDomainReduction reduction);

  // Variables and constraints, fields 2 and 3 interleaved in creation order (the format keeps
  // the order within each repeated field).
  WireWriter body_;
  WireWriter scratch_;
  int variable_count_ = 0;
  std::optional<WireWriter> objective_;
  WireWriter strategies_;
  std::vector<int> hint_variables_;
  std::vector<std::int64_t> hint_values_;
  std::vector<int> assumptions_;
};

}  // namespace zorvek
