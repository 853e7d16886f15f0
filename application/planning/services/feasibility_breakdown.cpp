/*
 * Counts the scope's unplaced cards by outcome. The plan's items and skips are first indexed by
 * card id, then one pass over the scope sends each id down a single branch, which is what keeps
 * the counts from overlapping. With ten ids, one locked and six planned, nine are eligible and
 * three remain, spread over the five categories.
 */
#include "application/planning/services/feasibility_breakdown.h"

#include "application/planning/services/planning_deferral_categories.h"

#include <QHash>
#include <QSet>

namespace zorvek {

FeasibilityBreakdown feasibility_breakdown(const PlanningSnapshot& snapshot,
                                           const std::vector<BatchPlacementItem>& items,
                                           const std::vector<BatchPlacementSkip>& skips) {
  QSet<QString> planned;
  for (const BatchPlacementItem& item : items) planned.insert(item.lesson_id);
  QHash<QString, QString> last_reason;
  // Inserting an existing key replaces its value, so a card's later skip wins.
  for (const BatchPlacementSkip& skip : skips) last_reason.insert(skip.lesson_id, skip.reason_code);

  FeasibilityBreakdown breakdown;
  for (const QString& id : snapshot.scope.unplaced_card_ids) {
    const LessonCard* card = snapshot.project.lesson_cards.find(id);
    // An id without a card in the project is not taken as locked and goes on as eligible.
    if (card && card->is_locked) {
      ++breakdown.locked_excluded;
      continue;
    }
    ++breakdown.eligible_total;
    if (planned.contains(id)) {
      ++breakdown.planned_now;
      continue;
    }
    ++breakdown.remaining_after_apply;
    const auto reason = last_reason.constFind(id);
    const QString category =
        reason == last_reason.constEnd() ? QString::fromUtf16(DEFERRAL_SEARCH_LIMIT) : classify_planning_deferral(*reason);
    if (category == DEFERRAL_MANUAL_UNKNOWN) {
      ++breakdown.manual_decision_required;
    } else if (category == DEFERRAL_INVALID_CONFIGURATION) {
      ++breakdown.configuration_required;
    } else if (category == DEFERRAL_DEPENDENCY) {
      ++breakdown.dependency_waiting;
    } else if (category == DEFERRAL_NO_TARGET) {
      ++breakdown.no_target_found;
    } else {
      // Also takes any category not tested above, so the five counts still add up to the remaining
      // cards.
      ++breakdown.search_unresolved;
    }
  }
  return breakdown;
}

}  // namespace zorvek
