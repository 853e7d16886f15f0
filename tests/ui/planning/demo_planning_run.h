/*
 * Builds the smallest demonstration school and plans the whole of it once, in the constructor,
 * with the quick budget. The school and the result stay as members, so a test can read the project
 * or ask for a page-style variant without running the search again. Callers check loaded() first,
 * because the project is reached through the session.
 */
#pragma once

// One quick placement run over the smallest demonstration school, for the dialog tests that
// show a real planning result.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "tests/support/built_demo_school.h"
#include "ui/planning/planning_variant.h"

namespace zorvek::testing {

struct DemoPlanningRun {
  DemoPlanningRun() : school(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek")) {
    // Without a session there is nothing to plan, so the result keeps its value-initialised state.
    if (!school.session) return;
    const ProjectAggregate& project = school.session->commands().project();
    const PlanningSnapshot snapshot =
        build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                                PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
    result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  }

  bool loaded() const { return school.session != nullptr; }
  const ProjectAggregate& project() const { return school.session->commands().project(); }

  // The run as the planning page keeps it, with the quality of the timetable it proposes.
  PlanningVariant placement_variant(int sequence) const {
    PlanningVariant variant{.sequence = sequence,
                            .mode = PlanningMode::Placement,
                            .result = result,
                            .budget = SearchBudget::quick(),
                            .result_label = feasibility_status_label(result.status),
                            .summary = QStringLiteral("%1 óra kerül tervbe, %2 elhelyezetlen marad.")
                                           .arg(result.breakdown.planned_now)
                                           .arg(result.breakdown.remaining_after_apply),
                            .unplaced_count = result.breakdown.remaining_after_apply,
                            .changed_count = result.breakdown.planned_now};
    // The breakdown counts lessons but says nothing about gaps or late days, so the quality is
    // measured on a candidate project with the plan applied. The evaluator's unplaced count then
    // replaces the breakdown's figure set above; without a plan that figure stays and the quality
    // fields keep their defaults.
    if (result.witness_plan) {
      const ProjectAggregate planned = batch_plan_candidate(project(), *result.witness_plan);
      const TimetablePlanQuality quality = TimetablePrinciplesEvaluator(planned).plan_quality(planned.placements);
      variant.mandatory_violations = quality.principle_mandatory_violations + quality.broken_compound_units;
      variant.class_gaps = quality.class_gaps;
      // Empty periods at the start of a class's day and overlong days add up to one figure: 2 and
      // 3 give 5.
      variant.late_days = quality.leading_empty_class_periods + quality.overlong_class_days;
      variant.unplaced_count = quality.unplaced_required_lessons;
    }
    return variant;
  }

  BuiltDemoSchool school;
  FeasibilityResult result{};
};

}  // namespace zorvek::testing
