/*
 * These tests build small models, run the real solver on them and compare the outcome with answers
 * that are known by arithmetic or by exhaustive enumeration. Most use one worker and a fixed seed,
 * so that a run can be repeated. The assignment models serve the tests of objectives, hints,
 * strategies and repeatability, while the subset-sum model keeps the search busy for the tests of
 * stopping and time limits. A result's values may be read only after its status shows that a
 * solution exists.
 */
#include "application/planning/cpsat/cp_sat_library.h"
#include "application/planning/cpsat/cp_solver.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <limits>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// One worker removes the race between threads and the seed fixes the random choices, so equal
// models give equal runs. The ten seconds are a ceiling for a run that goes wrong.
CpSolverParameters single_worker() {
  CpSolverParameters parameters;
  parameters.num_workers = 1;
  parameters.random_seed = 0;
  parameters.max_time_in_seconds = 10.0;
  return parameters;
}

// rows × columns placement Booleans, exactly one per row and at most one per column.
struct Assignment {
  CpModel model;
  std::vector<std::vector<CpBoolVar>> cells;

  Assignment(int rows, int columns) {
    cells.resize(static_cast<std::size_t>(rows));
    for (auto& row : cells) {
      for (int c = 0; c < columns; ++c) {
        row.push_back(model.new_bool_var());
      }
      model.add_exactly_one(row);
    }
    for (int c = 0; c < columns; ++c) {
      // Cells are stored by row, so the literals of a column have to be gathered across the rows
      // before they can be constrained together.
      std::vector<CpBoolVar> column;
      for (const auto& row : cells) {
        column.push_back(row[static_cast<std::size_t>(c)]);
      }
      model.add_at_most_one(column);
    }
  }

  // The column chosen in each row.
  std::vector<int> chosen(const CpSolverResult& result) const {
    std::vector<int> columns;
    for (const auto& row : cells) {
      // A row without a true cell would yield the number of columns, one past the last valid
      // index. The exactly-one constraint rules that out for a result that holds a solution.
      const auto it = std::find_if(row.begin(), row.end(),
                                   [&](CpBoolVar cell) { return result.value(cell); });
      columns.push_back(static_cast<int>(it - row.begin()));
    }
    return columns;
  }
};

// Subset sum with 60 random 50-bit weights and an odd target near half the total: almost
// surely infeasible, and neither presolve, propagation nor the LP relaxation can tell, so the
// search runs until it is stopped.
CpModel hard_model() {
  CpModel model;
  CpLinearExpr sum;
  std::uint64_t state = 12345;
  std::int64_t total = 0;
  for (int i = 0; i < 60; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 50 random bits, and adding 2^50 puts each weight between 2^50 and 2^51.
    // Sixty of them stay below 1.4 × 10^17, far inside the signed 64-bit range, so neither the
    // total nor the constraint can overflow.
    const std::int64_t weight = (std::int64_t{1} << 50) + static_cast<std::int64_t>(state >> 14);
    sum.add_term(model.new_bool_var(), weight);
    total += weight;
  }
  // Setting the lowest bit makes the target odd and moves it by at most one from half the total.
  const std::int64_t target = (total / 2) | 1;
  model.add_linear_constraint(sum, target, target);
  return model;
}

// The 6 × 6 assignment with distinct costs, minimised. Without an objective, or with ties,
// presolve settles such small models by itself and hints or strategies would show nothing.
struct CostedAssignment : Assignment {
  CpLinearExpr cost;

  CostedAssignment() : Assignment(6, 6) {
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) {
        cost.add_term(cell(r, c), cell_cost(r, c));
      }
    }
    model.minimize(cost);
  }
  // Costs run from 1 to 23. For row 1 and column 2 the sum is 37 + 22 + 10 = 69, which is
  // divisible by 23, so the cost is 1.
  static std::int64_t cell_cost(int r, int c) { return 1 + (r * 37 + c * 11 + r * c * 5) % 23; }
  CpBoolVar cell(int r, int c) const {
    return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
  static std::int64_t cost_of(const std::vector<int>& columns) {
    std::int64_t total = 0;
    for (std::size_t r = 0; r < columns.size(); ++r) {
      total += cell_cost(static_cast<int>(r), columns[r]);
    }
    return total;
  }
  // All 36 cells get a hint, false ones included, so the hint is a complete assignment and the
  // solver has nothing left to fill in. The vector must hold one column for each of the six rows.
  void hint(const std::vector<int>& columns) {
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) {
        model.add_hint(cell(r, c), c == columns[static_cast<std::size_t>(r)]);
      }
    }
  }
};

std::int64_t brute_force_optimum() {
  // next_permutation stops after the last arrangement in sorted order, so the start must be sorted
  // for the loop to visit all 720 assignments.
  std::vector<int> columns = {0, 1, 2, 3, 4, 5};
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  do {
    best = std::min(best, CostedAssignment::cost_of(columns));
  } while (std::next_permutation(columns.begin(), columns.end()));
  return best;
}

TEST(CpSolver, AssignmentReachesTheKnownOptimum) {
  CostedAssignment assignment;
  const CpSolverResult result = CpSolver().solve(assignment.model, single_worker());
  ASSERT_EQ(result.status, CpSolverStatus::Optimal);
  const std::int64_t optimum = brute_force_optimum();
  EXPECT_DOUBLE_EQ(result.objective_value, static_cast<double>(optimum));
  EXPECT_DOUBLE_EQ(result.best_objective_bound, static_cast<double>(optimum));
  const std::vector<int> chosen = assignment.chosen(result);
  // The cost is recomputed from the chosen cells, so a correct objective value reported with the
  // wrong variable values would still fail. The set below then shows that six different columns
  // were used.
  EXPECT_EQ(CostedAssignment::cost_of(chosen), optimum);
  EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()).size(), 6U) << "a column used twice";
  EXPECT_GT(result.wall_time, 0.0);
}

TEST(CpSolver, MaximisingReportsTheValueAndBoundOfTheExpressionItself) {
  // Knapsack of 12 items: value − 5 is maximised, so the offset must come through unscaled.
  const std::array<std::int64_t, 12> weight = {23, 31, 29, 44, 53, 38, 63, 85, 89, 82, 17, 41};
  const std::array<std::int64_t, 12> value = {92, 57, 49, 68, 60, 43, 67, 84, 87, 72, 30, 55};
  CpModel model;
  CpLinearExpr load;
  // The constant is part of the expression, so taking only the first item gives 92 - 5 = 87, and
  // both the objective and the bound must include it.
  CpLinearExpr worth(-5);
  for (std::size_t i = 0; i < weight.size(); ++i) {
    const CpBoolVar item = model.new_bool_var();
    load.add_term(item, weight[i]);
    worth.add_term(item, value[i]);
  }
  model.add_linear_constraint(load, 0, 200);
  model.maximize(worth);

  std::int64_t best = 0;
  // Each bit of subset stands for one item, so the loop covers all 4096 selections. Starting best
  // at 0 is harmless because the first item alone fits and already gives 87.
  for (unsigned subset = 0; subset < (1U << weight.size()); ++subset) {
    std::int64_t w = 0;
    std::int64_t v = -5;
    for (std::size_t i = 0; i < weight.size(); ++i) {
      if ((subset >> i) & 1U) {
        w += weight[i];
        v += value[i];
      }
    }
    if (w <= 200) {
      best = std::max(best, v);
    }
  }

  const CpSolverResult result = CpSolver().solve(model, single_worker());
  ASSERT_EQ(result.status, CpSolverStatus::Optimal);
  EXPECT_DOUBLE_EQ(result.objective_value, static_cast<double>(best));
  EXPECT_DOUBLE_EQ(result.best_objective_bound, static_cast<double>(best));
  // Evaluating the expression on the returned values checks the solution itself, independently of
  // the objective value that the solver reports.
  EXPECT_EQ(result.value(worth), best);
}

// Three cards that can only take slot 0 of the same teacher, and one free card: each card's
// exactly-one is enforced by its own assumption literal.
struct Requirements {
  CpModel model;
  std::vector<CpBoolVar> required;

  // Cards 0 to 2 each have one possible placement, and those three placements exclude one another,
  // so no two of these cards can be required together. Card 3 has a second placement and conflicts
  // with nothing.
  Requirements() {
    std::vector<CpBoolVar> slot_zero;
    for (int card = 0; card < 4; ++card) {
      const CpBoolVar require = model.new_bool_var(QStringLiteral("require_%1").arg(card));
      const CpBoolVar only_slot = model.new_bool_var();
      CpLinearExpr placements(only_slot);
      if (card == 3) {
        placements.add_term(model.new_bool_var(), 1);  // a second, uncontested slot
      } else {
        slot_zero.push_back(only_slot);
      }
      const CpBoolVar enforcement[] = {require};
      // The equality counts only while its require literal is true. Without assumptions the solver
      // may set the literals to false, so the model alone is feasible and an infeasible result
      // must come from the assumptions.
      model.add_linear_constraint(placements, 1, 1, enforcement);
      required.push_back(require);
    }
    model.add_at_most_one(slot_zero);
  }
};

TEST(CpSolver, InfeasibleAssumptionsYieldAnInfeasibleSubsetOfThemAsCore) {
  Requirements all;
  all.model.add_assumptions(all.required);
  const CpSolverResult result = CpSolver().solve(all.model, single_worker());
  ASSERT_EQ(result.status, CpSolverStatus::Infeasible);

  const auto& core = result.sufficient_assumptions_for_infeasibility;
  ASSERT_FALSE(core.empty());
  // The core has to be expressed in the literals that were passed in, otherwise a caller could not
  // map it back to the cards.
  for (CpBoolVar literal : core) {
    EXPECT_NE(std::find(all.required.begin(), all.required.end(), literal), all.required.end())
        << "core literal " << literal.reference() << " is not an assumption";
  }
  EXPECT_EQ(std::find(core.begin(), core.end(), all.required[3]), core.end())
      << "the uncontested card cannot be part of a minimal reason";

  // A fresh model creates its variables in the same order, so literals taken from the first model
  // denote the same cards here. Assuming only the core must still be infeasible, which proves that
  // the reported subset is a sufficient reason.
  Requirements only_core;
  only_core.model.add_assumptions(core);
  EXPECT_EQ(CpSolver().solve(only_core.model, single_worker()).status, CpSolverStatus::Infeasible);

  Requirements two_free;
  // Card 0 is the only one of the three rivals required here, so the shared slot is no longer
  // contested and the core must come back empty.
  const CpBoolVar feasible[] = {two_free.required[0], two_free.required[3]};
  two_free.model.add_assumptions(feasible);
  const CpSolverResult relaxed = CpSolver().solve(two_free.model, single_worker());
  EXPECT_TRUE(relaxed.has_solution());
  EXPECT_TRUE(relaxed.sufficient_assumptions_for_infeasibility.empty());
}

TEST(CpSolver, EnforcementLiteralSwitchesALinearEqualityOnAndOff) {
  struct Case {
    const char* name;
    bool enforce_on_negation;
    bool assume_true;
    std::int64_t expected_x;
  };
  const Case cases[] = {
      {"enforced", false, true, 7},
      {"literal false", false, false, 10},
      {"negated literal, literal true", true, true, 10},
      {"negated literal, literal false", true, false, 7},
  };
  for (const Case& c : cases) {
    CpModel model;
    const CpIntVar x = model.new_int_var(0, 10);
    const CpBoolVar b = model.new_bool_var();
    // The literal in force may be b or its negation. In the third case the constraint hangs on the
    // negation while b is true, so it is off and x can rise to 10.
    const CpBoolVar enforcement[] = {c.enforce_on_negation ? b.negated() : b};
    // 2x + 3 == 17 exactly when enforced.
    model.add_linear_constraint(CpLinearExpr().add_term(x, 2).add_constant(3), 17, 17,
                                enforcement);
    model.add_assumption(c.assume_true ? b : b.negated());
    // Maximising separates the two states: an enforced equality gives x = (17 - 3) / 2 = 7, while
    // a disabled one lets x reach its upper bound of 10.
    model.maximize(x);
    const CpSolverResult result = CpSolver().solve(model, single_worker());
    ASSERT_EQ(result.status, CpSolverStatus::Optimal) << c.name;
    EXPECT_EQ(result.value(x), c.expected_x) << c.name;
    EXPECT_EQ(result.value(b), c.assume_true) << c.name;
  }
}

TEST(CpSolver, ImplicationsBindTheirConsequencesOnlyWhileThePremiseHolds) {
  struct Case {
    const char* name;
    bool premise_on_negation;
    bool assume_true;
    int expected_sum;  // of the three consequences, maximised where they are free
  };
  const Case cases[] = {
      {"premise true: every consequence holds, negated ones too", false, true, 1},
      {"premise false: the consequences are free", false, false, 3},
      {"negated premise, literal false: every consequence holds", true, false, 1},
      {"negated premise, literal true: the consequences are free", true, true, 3},
  };
  for (const Case& c : cases) {
    CpModel model;
    const CpBoolVar b = model.new_bool_var();
    const std::array<CpBoolVar, 3> x{model.new_bool_var(), model.new_bool_var(), model.new_bool_var()};
    // With the premise true, x[0] is 1 and the other two are 0, so the sum is 1. With the premise
    // false nothing binds them, and maximising lifts all three to give 3.
    const CpBoolVar consequences[] = {x[0], x[1].negated(), x[2].negated()};
    model.add_implications(c.premise_on_negation ? b.negated() : b, consequences);
    model.add_assumption(c.assume_true ? b : b.negated());
    model.maximize(CpLinearExpr::sum(x));
    const CpSolverResult result = CpSolver().solve(model, single_worker());
    ASSERT_EQ(result.status, CpSolverStatus::Optimal) << c.name;
    EXPECT_EQ(result.value(x[0]) + result.value(x[1]) + result.value(x[2]), c.expected_sum) << c.name;
    // A sum of 1 could also come from the wrong variable, so the positive consequence is checked
    // by itself.
    if (c.expected_sum == 1) {
      EXPECT_TRUE(result.value(x[0])) << c.name;
    }
  }
}

// The offset of 2 has to be taken off the finite bounds: x + 2 <= 5 becomes x <= 3, and x + 2 >= 5
// becomes x >= 3. An open bound must be left alone, because subtracting 2 from the smallest 64-bit
// value overflows.
TEST(CpSolver, OpenSideOfALinearConstraintStaysOpenUnderAnOffset) {
  constexpr std::int64_t OPEN_LOW = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t OPEN_HIGH = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t lower;
    std::int64_t upper;
    std::int64_t expected_max;
    std::int64_t expected_min;
  };
  // x in [0, 10] and x + 2 in [lower, upper], with the offset moved onto the bounds.
  const Case cases[] = {{OPEN_LOW, 5, 3, 0}, {5, OPEN_HIGH, 10, 3}, {OPEN_LOW, OPEN_HIGH, 10, 0}};
  for (const Case& c : cases) {
    // Maximising tests the upper side and minimising the lower side, so a side that was closed by
    // mistake shows up in one of the two runs.
    for (const bool maximise : {true, false}) {
      CpModel model;
      const CpIntVar x = model.new_int_var(0, 10);
      model.add_linear_constraint(CpLinearExpr(x).add_constant(2), c.lower, c.upper);
      maximise ? model.maximize(x) : model.minimize(x);
      const CpSolverResult result = CpSolver().solve(model, single_worker());
      ASSERT_EQ(result.status, CpSolverStatus::Optimal) << c.lower << ".." << c.upper;
      EXPECT_EQ(result.value(x), maximise ? c.expected_max : c.expected_min)
          << c.lower << ".." << c.upper;
    }
  }
}

TEST(CpSolver, MaxAndMinEqualitiesTakeTheExtremesOfTheirExpressions) {
  struct Case {
    std::int64_t x;
    std::int64_t y;
    bool flag;
    std::int64_t expected_max;
    std::int64_t expected_min;
  };
  // Expressions: 2x − 1, y + 3, 4, and 10 × (not flag).
  const Case cases[] = {
      {3, 1, true, 5, 0},
      {0, 9, true, 12, -1},
      {1, -2, false, 10, 1},
  };
  for (const Case& c : cases) {
    CpModel model;
    // A domain of one value pins x and y, so the extremes follow from the case alone. In the first
    // case the expressions are 5, 4, 4 and 0, giving 5 and 0. In the third they are 1, 1, 4 and
    // 10, giving 10 and 1.
    const CpIntVar x = model.new_int_var(c.x, c.x);
    const CpIntVar y = model.new_int_var(c.y, c.y);
    const CpBoolVar flag = model.new_bool_var();
    model.add_linear_constraint(flag, c.flag, c.flag);
    // The range is wider than any value the expressions take, so the equalities and not the
    // domains decide high and low.
    const CpIntVar high = model.new_int_var(-100, 100);
    const CpIntVar low = model.new_int_var(-100, 100);
    const CpLinearExpr expressions[] = {CpLinearExpr().add_term(x, 2).add_constant(-1),
                                        CpLinearExpr(y).add_constant(3), CpLinearExpr(4),
                                        CpLinearExpr().add_term(flag.negated(), 10)};
    model.add_max_equality(high, expressions);
    model.add_min_equality(low, expressions);
    const CpSolverResult result = CpSolver().solve(model, single_worker());
    ASSERT_TRUE(result.has_solution());
    EXPECT_EQ(result.value(high), c.expected_max) << "x=" << c.x << " y=" << c.y;
    EXPECT_EQ(result.value(low), c.expected_min) << "x=" << c.x << " y=" << c.y;
  }
}

TEST(CpSolver, MinimisingAMaximumFindsTheBalancedSplit) {
  CpModel model;
  const CpIntVar x = model.new_int_var(0, 20);
  const CpIntVar y = model.new_int_var(0, 20);
  model.add_linear_constraint(CpLinearExpr(x).add_term(y, 1), 17, 17);
  const CpIntVar peak = model.new_int_var(0, 20);
  const CpLinearExpr both[] = {x, y};
  // The equality ties peak to the larger of x and y, so minimising it pushes the two together. As
  // 17 is odd, the best split is 8 and 9, and the peak cannot fall below 9.
  model.add_max_equality(peak, both);
  model.minimize(peak);
  const CpSolverResult result = CpSolver().solve(model, single_worker());
  ASSERT_EQ(result.status, CpSolverStatus::Optimal);
  EXPECT_EQ(result.value(peak), 9);
  EXPECT_EQ(std::max(result.value(x), result.value(y)), 9);
}

TEST(CpSolver, AcceptedHintIsTheFirstSolution) {
  const std::vector<int> hinted = {5, 3, 1, 0, 2, 4};
  CpSolverParameters parameters = single_worker();
  parameters.stop_after_first_solution = true;

  // This run without a hint is the control. If it reached the hinted columns by itself, the second
  // run would pass even when hints were ignored.
  CostedAssignment unhinted;
  const CpSolverResult without_hint = CpSolver().solve(unhinted.model, parameters);
  ASSERT_TRUE(without_hint.has_solution());
  ASSERT_NE(unhinted.chosen(without_hint), hinted) << "the hint would prove nothing";

  CostedAssignment assignment;
  assignment.hint(hinted);
  const CpSolverResult result = CpSolver().solve(assignment.model, parameters);
  // Feasible instead of Optimal shows that the search stopped before proving anything. The hinted
  // columns cost 10 + 17 + 4 + 20 + 4 + 8 = 63.
  ASSERT_EQ(result.status, CpSolverStatus::Feasible);
  EXPECT_EQ(assignment.chosen(result), hinted);
  EXPECT_DOUBLE_EQ(result.objective_value, static_cast<double>(CostedAssignment::cost_of(hinted)));
}

TEST(CpSolver, CompleteHintWithFirstSolutionOnSeveralWorkersDoesNotAbort) {
  // With interleaved workers this solve makes the solver library abort the process; the
  // parameters never ask for interleaving.
  const std::vector<int> hinted = {5, 3, 1, 0, 2, 4};
  CostedAssignment assignment;
  assignment.hint(hinted);
  // The parameters are built from scratch because single_worker would set one worker, and this
  // case needs several together with a complete hint and the stop at the first solution.
  CpSolverParameters parameters;
  parameters.num_workers = 2;
  parameters.stop_after_first_solution = true;
  parameters.random_seed = 0;
  const CpSolverResult result = CpSolver().solve(assignment.model, parameters);
  ASSERT_EQ(result.status, CpSolverStatus::Feasible);
  EXPECT_EQ(assignment.chosen(result), hinted);
}

TEST(CpSolver, FixedSearchStopsAtTheFirstSolutionOfTheDecisionStrategy) {
  const std::int64_t optimum = brute_force_optimum();
  struct Case {
    CpDomainReduction reduction;
    std::vector<int> expected;
  };
  // Trying 1 first takes the first free column of each row; trying 0 first leaves each row its
  // last free column.
  const Case cases[] = {
      {CpDomainReduction::SelectMaxValue, {0, 1, 2, 3, 4, 5}},
      {CpDomainReduction::SelectMinValue, {5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    CostedAssignment assignment;
    std::vector<CpBoolVar> order;
    for (const auto& row : assignment.cells) {
      // The strategy takes variables in list order, so the cells go in row by row. Another order
      // would lead to a different first solution.
      order.insert(order.end(), row.begin(), row.end());
    }
    assignment.model.add_decision_strategy(order, CpVariableSelection::ChooseFirst, c.reduction);
    CpSolverParameters parameters = single_worker();
    // Fixed search makes the solver follow the given strategy. With trying 0 first, row 0 rejects
    // columns 0 to 4 and is forced into column 5, which leaves column 4 as the last one for row 1,
    // and so on.
    parameters.search_branching = CpSearchBranching::FixedSearch;
    parameters.stop_after_first_solution = true;
    const CpSolverResult result = CpSolver().solve(assignment.model, parameters);
    ASSERT_EQ(result.status, CpSolverStatus::Feasible);
    EXPECT_EQ(assignment.chosen(result), c.expected);
    EXPECT_DOUBLE_EQ(result.objective_value,
                     static_cast<double>(CostedAssignment::cost_of(c.expected)));
    // The first solutions cost 58 and 67. A strict comparison with the optimum shows that the
    // solver did not continue improving after the first solution, while the bound must still not
    // exceed the optimum.
    EXPECT_GT(result.objective_value, static_cast<double>(optimum)) << "stopped at the optimum";
    EXPECT_LE(result.best_objective_bound, static_cast<double>(optimum));
  }
}

TEST(CpSolver, SameSeedAndOneWorkerGiveTheSameSolutionTwice) {
  auto solve_once = [] {
    // Costs take only the values 0 to 4 over 168 cells, so many assignments are equally good. Any
    // variation between runs would then be likely to end in a different one.
    Assignment assignment(12, 14);
    CpLinearExpr objective;
    for (std::size_t r = 0; r < 12; ++r) {
      for (std::size_t c = 0; c < 14; ++c) {
        objective.add_term(assignment.cells[r][c], static_cast<std::int64_t>((r * 7 + c * 3) % 5));
      }
    }
    assignment.model.minimize(objective);  // many optimal ties
    return CpSolver().solve(assignment.model, single_worker());
  };
  const CpSolverResult first = solve_once();
  const CpSolverResult second = solve_once();
  ASSERT_TRUE(first.has_solution());
  EXPECT_EQ(first.values, second.values);
  // Equal branch counts show that both runs did the same amount of search, which is a stronger
  // sign of repeatability than equal solutions.
  EXPECT_EQ(first.num_branches, second.num_branches);
}

TEST(CpSolver, InvalidModelIsReportedNotCrashed) {
  struct Case {
    const char* name;
    void (*build)(CpModel&);
  };
  const Case cases[] = {
      {"literal out of range",
       [](CpModel& m) {
         // Only variable 0 exists in this model, so reference 7 points at nothing.
         const CpBoolVar literals[] = {m.new_bool_var(), CpBoolVar(7)};
         m.add_exactly_one(literals);
       }},
      {"variable out of range in a linear constraint",
       [](CpModel& m) {
         m.new_int_var(0, 3);
         m.add_linear_constraint(CpLinearExpr(CpIntVar(2)), 0, 1);
       }},
      {"empty domain", [](CpModel& m) { m.new_int_var(5, 2); }},
      {"assumption out of range",
       [](CpModel& m) {
         m.new_bool_var();
         // Negative references denote negated literals, with -1 for variable 0, so -4 is the
         // negation of variable 3, which this model does not have.
         m.add_assumption(CpBoolVar(-4));
       }},
  };
  for (const Case& c : cases) {
    CpModel model;
    c.build(model);
    const CpSolverResult result = CpSolver().solve(model, single_worker());
    EXPECT_EQ(result.status, CpSolverStatus::ModelInvalid) << c.name;
    // The explanation must arrive with the status, since the status alone does not tell a caller
    // which part of the model was rejected.
    EXPECT_FALSE(result.solution_info.isEmpty()) << c.name;
    EXPECT_FALSE(result.has_solution()) << c.name;
  }
}

// No signal is raised in the test. The handler exists so that its address can be recognised after
// the solve.
void count_signal(int) {}

TEST(CpSolver, SolveLeavesTheProgramsSigintHandlerInPlace) {
  struct sigaction ours{};
  ours.sa_handler = &count_signal;
  struct sigaction previous{};
  ASSERT_EQ(sigaction(SIGINT, &ours, &previous), 0);
  CostedAssignment assignment;
  const CpSolverResult result = CpSolver().solve(assignment.model, single_worker());
  struct sigaction after{};
  // One call restores the earlier handler and reports the one that was installed after the solve.
  // It comes before the expectations so that the process is back in its former state whatever they
  // find.
  sigaction(SIGINT, &previous, &after);
  EXPECT_TRUE(result.has_solution());
  EXPECT_EQ(after.sa_handler, &count_signal);
}

TEST(CpSolver, StopFromAnotherThreadEndsTheSearchPromptly) {
  // Loading the solver library is not search time: on a loaded machine it alone can take
  // longer than the head start below, and a stop during loading finds no branches.
  CpSatLibrary::shared();
  const CpModel model = hard_model();
  CpSolver solver;
  CpSolverParameters parameters;
  parameters.num_workers = 2;
  parameters.max_time_in_seconds = 30.0;

  // The search thread sends the time at which solve returned, so the delay is measured without the
  // cost of joining the thread.
  std::promise<Clock::time_point> ended;
  std::future<Clock::time_point> ended_at = ended.get_future();
  CpSolverResult result;
  std::thread search([&] {
    result = solver.solve(model, parameters);
    ended.set_value(Clock::now());
  });
  // Let the search get going first (it would run for the whole 30 s otherwise).
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  // Waiting for zero seconds only polls the future. A timeout means that the search is still
  // running and there is something to stop.
  ASSERT_EQ(ended_at.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the hard model ended by itself";
  const Clock::time_point stopped_at = Clock::now();
  solver.stop_search();
  const Clock::time_point end = ended_at.get();
  // The result is written by the search thread, so it may be read only after the join.
  search.join();

  // Typically a few milliseconds; 200 ms leaves room for a loaded two-core machine, where
  // the two search threads and the test share the cores.
  EXPECT_LT(Seconds(end - stopped_at).count(), 0.2);
  EXPECT_EQ(result.status, CpSolverStatus::Unknown);
  // A positive branch count proves that the stop reached a running search and not one that was
  // still starting.
  EXPECT_GT(result.num_branches, 0);
}

TEST(CpSolver, StopRequestedBeforeTheSolveIsNotLost) {
  // Loading the solver library and building the model are not part of the time measured.
  CpSatLibrary::shared();
  const CpModel model = hard_model();
  CpSolver solver;
  // The request is made while no solve is running, and the solver has to remember it for the next
  // call. The same object must be used for both, as a new solver would know nothing of the
  // request.
  solver.stop_search();
  const Clock::time_point start = Clock::now();
  const CpSolverResult result = solver.solve(model, single_worker());
  // A lost stop would search for the whole 10 s limit; the solver's own start-up alone can
  // pass 200 ms on a loaded two-core machine.
  EXPECT_LT(Seconds(Clock::now() - start).count(), 2.0);
  // Unknown means that the solver neither found a solution nor proved that there is none, which is
  // what an interrupted search on this model should leave.
  EXPECT_EQ(result.status, CpSolverStatus::Unknown);
}

TEST(CpSolver, TimeLimitIsHonoured) {
  CpSolverParameters parameters;
  parameters.num_workers = 2;
  parameters.max_time_in_seconds = 0.2;
  const Clock::time_point start = Clock::now();
  // The model is built inside the timed span, so elapsed covers more than the solver's own
  // wall_time. That is why the two are compared with different limits.
  const CpSolverResult result = CpSolver().solve(hard_model(), parameters);
  const double elapsed = Seconds(Clock::now() - start).count();

  EXPECT_EQ(result.status, CpSolverStatus::Unknown);
  // The solver measures 0.2 s to within a few milliseconds; the lower bound shows that it
  // searched until the limit, the upper one allows a loaded machine to start and join the
  // threads late.
  EXPECT_GT(result.wall_time, 0.15);
  EXPECT_LT(elapsed, 0.7);
}

}  // namespace
}  // namespace zorvek
