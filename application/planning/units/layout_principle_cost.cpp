/*
 * Adds up the principle verdicts of a layout's members, each judged separately at its own target,
 * and returns at the first prohibited one, so a partial sum never reaches the caller; an empty
 * layout costs zero.
 */
#include "application/planning/units/layout_principle_cost.h"

namespace zorvek {

std::optional<LayoutPrincipleCost> layout_principle_cost(const TimetablePrinciplesEvaluator& principles,
                                                         const BatchCompoundLayout& layout) {
  LayoutPrincipleCost cost;
  for (const BatchCompoundAssignment& assignment : layout) {
    const CandidatePrincipleEvaluation verdict =
        principles.classify_candidate(assignment.lesson_id, assignment.target, assignment.profile_id);
    if (!verdict.allowed) return std::nullopt;
    cost.severe_deviations += verdict.severe_deviations;
    cost.student_penalty += verdict.student_penalty;
  }
  return cost;
}

}  // namespace zorvek
