#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/timetable_plan_quality.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/movable_scope.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace zorvek {

// The ranking of a proposal, compared position by position, smaller being better: ten quality
// tiers (mandatory violations, unplaced lessons, broken linked units, class gaps, leading empty
// class periods, weekly imbalance, overlong class days, same-subject clustering, teacher gaps,
// room and travel load), then the change pair (weighted changed units, weighted displacement)
// and last the tie-break texts in code-point order. No lower position outweighs a higher one.
struct OptimizationObjectiveKey {
  std::array<int, 10> tiers{};
  std::pair<int, int> change{};
  QStringList stable_tie_break{};

  bool operator==(const OptimizationObjectiveKey&) const = default;
  bool operator<(const OptimizationObjectiveKey& other) const;
  bool operator>(const OptimizationObjectiveKey& other) const { return other < *this; }
};

// The lexicographic objective of one proposal of the optimisation and regeneration modes,
// with the figures carried only for reporting beside those of the key.
struct OptimizationObjectiveVector {
  int mandatory_violations = 0;  // errors of the full check
  int placed_count = 0;
  int soft_quality_penalty = 0;
  int changed_atomic_units = 0;   // each changed unit weighted by its preservation weight
  int temporal_displacement = 0;  // weighted day (×100) and period steps of the moved cards
  int unplaced_count = 0;         // required lessons without a placement
  int broken_compound_units = 0;
  int class_gaps = 0;
  int leading_empty_class_periods = 0;
  int overlong_class_days = 0;
  int same_subject_clustering = 0;
  int weekly_imbalance = 0;
  int teacher_gaps = 0;
  int severe_deviations = 0;
  int student_quality_penalty = 0;
  int teacher_quality_penalty = 0;
  int room_travel_penalty = 0;
  int recommended_penalty = 0;
  QStringList stable_tie_break{};  // "card:day:period" of each changed card, by card id
  std::vector<int> student_minimax_penalty{};
  int maximum_student_penalty = 0;

  bool operator==(const OptimizationObjectiveVector&) const = default;

  OptimizationObjectiveKey key() const;
};

// The before and after figures of a change set that the planning page shows.
struct PlanningComparisonMetrics {
  int placed_count = 0;
  // the cards that planning may place and that have no placement, as the planning scope
  // counts them: a card kept out of automatic planning is no unplaced lesson here
  int unplaced_count = 0;
  int mandatory_violations = 0;
  int soft_quality_penalty = 0;
  int changed_placements = 0;
  int protected_placements = 0;
  int outside_scope_changes = 0;  // always 0: a change set that moves an outside card is refused
  int broken_compound_units = 0;
  int class_gaps = 0;
  int leading_empty_class_periods = 0;
  int overlong_class_days = 0;
  int same_subject_clustering = 0;
  int weekly_imbalance = 0;
  int teacher_gaps = 0;
  int severe_deviations = 0;
  int student_quality_penalty = 0;
  int teacher_quality_penalty = 0;
  int room_travel_penalty = 0;
  int recommended_penalty = 0;
  int emergency_placements = 0;
  int rule_contradictions = 0;
  int maximum_student_penalty = 0;
  std::vector<int> student_minimax_penalty{};

  bool operator==(const PlanningComparisonMetrics&) const = default;
};

// One complete placement map with its full check and its plan quality. The quality must be
// measured with an evaluator whose project holds exactly these placements: a principle of
// the plan quality reads the project's own placements.
struct JudgedTimetable {
  OrderedMap<QString, Placement> placements{};
  PlacementPreview check{};
  TimetablePlanQuality quality{};

  // The full check's errors: the first tier of both the objective and the comparison
  // figures. The check is the one judge of what breaks a mandatory rule; the principles'
  // own count of refused placements disagrees with it (a second physical education lesson of
  // a day, which no check refuses, counts there), and a run that counted it would start from
  // errors that the check does not see and claim to repair them.
  int mandatory_violations() const { return static_cast<int>(check.errors.size()); }
};

// Puts the placements onto the workspace (when they differ from what it holds) and judges
// them with its check service in card id order and with the evaluator of its project.
JudgedTimetable judge_timetable(PlanningWorkspace& workspace, const TimetablePrinciplesEvaluator& principles,
                                const OrderedMap<QString, Placement>& placements);

// The cards, ascending, whose placement differs between the maps; a card in one map only
// counts as changed.
QStringList changed_placement_ids(const OrderedMap<QString, Placement>& before,
                                  const OrderedMap<QString, Placement>& after);

// The id of each card's atomic unit in the scope: the first 16 hex digits of the fingerprint
// of the unit's card list.
QHash<QString, QString> atomic_unit_ids(const MaterializedMovableScope& scope);

// What every objective of one run shares, made once per run: the unit ids of the scope, the
// project-wide orders of teaching days (weekday, id) and bell periods (start time, id), and
// the preservation weight of each profile. The project must outlive the frame.
class ObjectiveFrame {
 public:
  ObjectiveFrame(const ProjectAggregate& project, const MaterializedMovableScope& scope);

  const ProjectAggregate& project() const noexcept { return project_; }
  // The card's unit id, or the card id for a card in no unit of the scope.
  QString unit_id(const QString& card_id) const;
  // (day index, period index) in the project-wide orders; an unknown id counts 0.
  std::pair<int, int> position(const Placement& placement) const;
  // 0 for a profile that preserves nothing ("off"), 3 for "strong", else 1.
  int preservation_weight(const QString& card_id) const;
  // The number of distinct units of the cards.
  int distinct_unit_count(const QStringList& card_ids) const;

 private:
  const ProjectAggregate& project_;
  QHash<QString, QString> unit_ids_;
  QHash<QString, int> day_index_;
  QHash<QString, int> period_index_;
};

// The objective of the proposal `after` against the starting map `before`.
OptimizationObjectiveVector optimisation_objective(const ObjectiveFrame& frame,
                                                   const OrderedMap<QString, Placement>& before,
                                                   const JudgedTimetable& after);

// The comparison figures of one judged timetable.
PlanningComparisonMetrics comparison_metrics(const JudgedTimetable& timetable, int changed_placements,
                                             int protected_placements);

// "Javított terv készült: …" listing every quality tier that fell, in key order, or the
// sentence for a change that improves none of them.
QString improvement_message_hu(const PlanningComparisonMetrics& before, const PlanningComparisonMetrics& after);

// The warnings and suggestions of a check that carry a quality penalty.
int scored_warning_count(const PlacementPreview& check);

}  // namespace zorvek
