#include "ui/planning/planning_variant_history.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/optimization_objective.h"
#include "application/planning/services/planning_change_set.h"
#include "editing_session/session_commands.h"
#include "ui/planning/planning_texts.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <variant>

namespace zorvek {

namespace {

constexpr std::size_t MAX_PLANNING_VARIANTS = 20;

PlanningMode mode_of(const PlanningRunResult& result) {
  if (std::holds_alternative<FeasibilityResult>(result)) return PlanningMode::Placement;
  if (std::holds_alternative<OptimizationResult>(result)) return PlanningMode::Optimisation;
  return PlanningMode::Regeneration;
}

// The numbers of a placement run, measured on the project as its witness plan would leave it.
void record_placement_quality(PlanningVariant& variant, const ProjectAggregate& project,
                              const BatchPlacementPlan& plan) {
  // The evaluator's subject-run principle reads the project's own placements, so the plan is
  // judged on a copy that holds them rather than on the live project. The copy only feeds the
  // evaluator and is not validated: a measurement must not fail the completed run, and a plan
  // that would not validate is refused when it is applied.
  ProjectAggregate planned = project;
  planned.placements.clear();
  for (const Placement& placement : plan.after_placements) {
    planned.placements.insert_or_assign(placement.lesson_card_id, placement);
  }
  // Mandatory errors are the full check's, as on the checks page and in every change set:
  // the principles' own refusals are no errors of the timetable.
  const std::unique_ptr<PlanningWorkspace> workspace =
      detached_planning_workspace(planned, PlanningViewContext{.profile_id = plan.profile_id});
  const TimetablePrinciplesEvaluator principles(workspace->project());
  const JudgedTimetable judged = judge_timetable(*workspace, principles, planned.placements);
  const TimetablePlanQuality& quality = judged.quality;
  variant.mandatory_violations = judged.mandatory_violations();
  variant.class_gaps = quality.class_gaps;
  variant.late_days = quality.leading_empty_class_periods + quality.overlong_class_days;
  variant.unplaced_count = quality.unplaced_required_lessons;
}

template <typename Result>
void record_change_set(PlanningVariant& variant, const Result& result, const QString& statistics) {
  if (!result.change_set) {
    const QString message = result.message_hu.isEmpty() ? variant.result_label : result.message_hu;
    variant.summary = message + u' ' + statistics;
    variant.changed_count = 0;
    return;
  }
  const PlanningChangeSet& change_set = *result.change_set;
  const PlanningComparisonMetrics& before = change_set.before_metrics;
  const PlanningComparisonMetrics& after = change_set.after_metrics;
  const int changes = static_cast<int>(change_set.changes.size());
  variant.summary = QStringLiteral("%1 óra változik. Elhelyezetlen: %2 → %3; tanulói minőség: %4 → %5. %6")
                        .arg(QString::number(changes), QString::number(before.unplaced_count),
                             QString::number(after.unplaced_count), QString::number(before.student_quality_penalty),
                             QString::number(after.student_quality_penalty), statistics);
  variant.mandatory_violations = after.mandatory_violations;
  variant.class_gaps = after.class_gaps;
  variant.late_days = after.leading_empty_class_periods + after.overlong_class_days;
  variant.unplaced_count = after.unplaced_count;
  variant.changed_count = changes;
}

}  // namespace

void PlanningVariantHistory::remember(PlanningMode mode, const PlanningRunResult& result,
                                      const std::optional<SearchBudget>& budget, bool assign_rooms,
                                      const QString& statistics) {
  if (mode != mode_of(result)) {
    throw std::logic_error("remember_planning_variant: the mode does not match the result");
  }
  PlanningVariant variant{.sequence = sequence_ + 1,
                          .mode = mode,
                          .result = result,
                          .budget = budget,
                          .assign_rooms = assign_rooms};
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    const std::optional<BatchPlacementPlan>& plan = placement->witness_plan;
    const int planned = plan ? static_cast<int>(plan->items.size()) : 0;
    const int scope_total = static_cast<int>(placement->scope.unplaced_card_ids.size());
    variant.result_label = feasibility_status_label(placement->status);
    variant.summary = QStringLiteral("%1 óra kerül tervbe, %2 elhelyezetlen marad. %3")
                          .arg(QString::number(planned), QString::number(std::max(scope_total - planned, 0)),
                               statistics);
    if (assign_rooms) variant.summary += QStringLiteral(" Teremkiosztás: bekapcsolva.");
    variant.changed_count = planned;
    if (plan) {
      record_placement_quality(variant, commands_.project(), *plan);
    } else {
      variant.unplaced_count = scope_total;
    }
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    variant.result_label = optimisation_status_label(optimisation->status);
    record_change_set(variant, *optimisation, statistics);
  } else {
    const auto& regeneration = std::get<RegenerationResult>(result);
    variant.result_label = regeneration_status_label(regeneration.status);
    record_change_set(variant, regeneration, statistics);
  }

  // Numbered only once the record is complete, so a failed measurement skips no number.
  sequence_ = variant.sequence;
  variants_.push_back(std::move(variant));
  if (variants_.size() > MAX_PLANNING_VARIANTS) {
    variants_.erase(variants_.begin(), variants_.end() - static_cast<std::ptrdiff_t>(MAX_PLANNING_VARIANTS));
  }
}

void PlanningVariantHistory::clear() {
  variants_.clear();
  sequence_ = 0;
}

}  // namespace zorvek
