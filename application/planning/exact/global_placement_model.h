#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/cpsat/cp_model.h"
#include "application/planning/cpsat/cp_solver_result.h"
#include "application/planning/exact/global_model_settings.h"
#include "application/planning/exact/global_rule_constraints.h"
#include "application/planning/units/global_occupancy.h"
#include "application/planning/units/global_placement_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorvek {

// What the tiers of the partial model's objective can add up to: the cards of the frontier,
// the gap and leading-position Booleans and the bounds of the class and subject spreads.
struct GlobalObjectiveSizes {
  std::int64_t cards = 0;
  std::int64_t gaps = 0;
  std::int64_t leadings = 0;
  std::int64_t class_spread_bound = 0;
  std::int64_t subject_spread_bound = 0;
};
// The weight of one unit of each tier, every tier strictly above all lower ones together; 0
// for a tier left out so that the largest objective value stays below 2^53.
struct GlobalObjectiveWeights {
  std::int64_t coverage = 1;
  std::int64_t gap = 0;
  std::int64_t leading = 0;
  std::int64_t class_spread = 0;
  std::int64_t subject_spread = 0;

  bool operator==(const GlobalObjectiveWeights&) const = default;
};
GlobalObjectiveWeights global_objective_weights(const GlobalObjectiveSizes& sizes);

// One CP-SAT model over the candidate domains of a frontier: a Boolean per surviving
// candidate, the resource, ordering, daily-maximum, consecutive-lesson, dependency and
// required-card constraints, the student compactness terms, the decision strategy and the
// hints. It reads the workspace, which must hold the frontier cards unplaced, and never
// changes it.
class GlobalPlacementModel {
 public:
  GlobalPlacementModel(PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles,
                       GlobalModelSettings settings);

  // Why the model could not be built: the diagnostic and the cards to report domainless.
  struct BuildFailure {
    QString diagnostic{};
    QStringList domainless_lesson_ids{};
  };
  // Builds the whole model; none on success. `cancelled` is asked before every atom.
  std::optional<BuildFailure> build(const std::vector<GlobalLessonAtom>& atoms, const QStringList& domainless,
                                    const QStringList& frontier,
                                    const QStringList& required_lesson_ids,
                                    const std::map<QString, Placement>& preferred_placements,
                                    const std::function<bool()>& cancelled);

  const CpModel& model() const noexcept { return model_; }
  // The domainless cards of the domains and, in the partial model, those of atoms that no
  // candidate survived in; sorted.
  const QStringList& domainless_lesson_ids() const noexcept { return domainless_; }
  // The objective's weight of one placed card (1 for the exact model).
  std::int64_t coverage_weight() const noexcept { return coverage_weight_; }
  GlobalModelStatistics statistics() const;

  // The candidates whose variables the solution sets, ordered by atom id (stable).
  std::vector<GlobalCandidate> chosen_candidates(const CpSolverResult& result) const;
  // The variable that selects a candidate; none when the candidate (or its atom) was dropped.
  std::optional<CpBoolVar> candidate_variable(const GlobalVariableKey& key) const;

 private:
  struct Atom {
    QString key{};
    QStringList lesson_ids{};
    std::vector<int> variables{};  // indices into variables_
    bool greedy_start = false;  // takes part in the partial model's greedy start
  };
  // One variable cell of a class (or subject) day: a constant, or a literal.
  struct Cell {
    std::optional<CpBoolVar> literal{};
    int constant = 0;
    CpLinearExpr expression() const { return literal ? CpLinearExpr(*literal) : CpLinearExpr(constant); }
  };

  std::optional<BuildFailure> add_candidate_variables(const std::vector<GlobalLessonAtom>& atoms,
                                                      const QStringList& frontier,
                                                      const std::function<bool()>& cancelled);
  std::optional<BuildFailure> add_dependency_and_required(const QStringList& frontier,
                                                          const QStringList& required_lesson_ids);
  void add_resource_constraints();
  // The mandatory teacher-load, class-load, class-hole and travel rules that the tokens leave
  // out.
  void add_rule_constraints();
  void add_consecutive_avoid_constraints();
  void add_student_compactness_terms();
  void add_student_subject_loads();
  void add_daily_load_spreads();
  void add_objective();
  void add_class_ordering_constraints();
  void add_search_order_and_hints(const std::map<QString, Placement>& preferred_placements);

  Cell occupancy_cell(const std::vector<int>& variables);
  Cell max_cell(const Cell& first, const Cell& second);
  std::optional<std::set<int>> allowed_gap_positions(const StudentDayKey& key) const;
  void count_constraint(int count = 1) { constraints_ += count; }
  void release_build_state();

  PlanningWorkspace& session_;
  const TimetablePrinciplesEvaluator& principles_;
  GlobalModelSettings settings_;
  std::optional<GlobalRuleConstraints> rules_;  // none once the model is built
  bool with_preferred_ = false;
  GlobalOccupancy occupancy_;
  QSet<QString> after_source_groups_;
  CpModel model_;
  int constraints_ = 0;
  int auxiliary_variables_ = 0;

  std::vector<CpBoolVar> variables_;                  // in creation order
  std::vector<const GlobalCandidate*> candidate_of_;  // per variable
  std::vector<GlobalVariableKey> key_of_;             // per variable
  std::vector<Atom> atoms_;                           // recorded atoms, in domain order
  QHash<QString, int> atom_of_card_;
  QStringList domainless_;
  CpLinearExpr coverage_;
  std::unordered_map<GlobalToken, std::vector<int>> token_variables_;
  std::map<StudentDayKey, std::map<int, std::vector<int>>> class_position_terms_;
  std::map<StudentSubjectKey, std::map<int, std::vector<int>>> subject_position_terms_;
  std::vector<GlobalScheduleFact> facts_;
  // Per variable of the partial model, what its candidate occupies; kept for the hints.
  std::vector<std::vector<GlobalToken>> greedy_tokens_of_;
  std::vector<int> fact_variable_;  // per fact

  StudentDayPositions fixed_day_positions_;
  StudentSubjectPositions fixed_subject_positions_;

  // Compactness terms, for the spreads and the objective.
  std::vector<CpBoolVar> gaps_;
  std::vector<CpBoolVar> leadings_;
  std::map<StudentDayKey, CpLinearExpr> class_day_loads_;
  std::map<StudentSubjectKey, CpLinearExpr> subject_day_loads_;
  std::vector<CpIntVar> class_spreads_;
  std::vector<CpIntVar> subject_spreads_;
  std::int64_t spread_bound_ = 0;
  std::int64_t subject_spread_bound_ = 0;
  std::int64_t coverage_weight_ = 1;
};

}  // namespace zorvek
