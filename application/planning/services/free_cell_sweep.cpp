/*
 * Gives cards left without a place one more chance by trying them on the workspace itself and
 * undoing the trials that fail. A card is moved to an option first and judged afterwards, because
 * both the rule scope test and the full check read the placement where it now stands. A rejected
 * trial is taken off before the next option is tried, so the workspace holds just the accepted
 * placements between cards. Accepted cards stay in place and shape what later cards and later
 * passes are offered.
 */
#include "application/planning/services/free_cell_sweep.h"

#include "application/checks/check_service.h"
#include "application/checks/check_type_labels.h"
#include "application/checks/rule_scope.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/units/batch_single_options.h"

#include <algorithm>

namespace zorvek {

namespace {

// Judges the workspace as it stands at the call, trial move included. Errors already in the
// baseline do not count against the plan unless they got worse, and introduced issues of a
// severity other than error are let through.
bool plan_holds(PlanningWorkspace& workspace, const std::vector<CheckIssue>& baseline_errors) {
  const PlacementPreview check = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
  const std::vector<CheckIssue> introduced =
      workspace.checks().introduced_or_worsened_issues(baseline_errors, check.errors, DailyMinimum::Judged);
  return std::none_of(introduced.begin(), introduced.end(),
                      [](const CheckIssue& issue) { return issue.severity == u"error"; });
}

// Whether a mandatory rule that only the whole plan is judged by (a daily minimum, students'
// empty lessons) covers the card where it now stands. The options are legal by every other
// rule already, so a card that no such rule covers needs no check of the whole plan.
bool whole_plan_rule_covers(PlanningWorkspace& workspace, const QString& lesson_id) {
  const std::vector<PlacementFact>& facts = workspace.placement_facts();
  const auto fact = std::find_if(facts.begin(), facts.end(), [&](const PlacementFact& candidate) {
    return candidate.placement.lesson_card_id == lesson_id;
  });
  // Without a fact for the card its rule coverage cannot be told, so the answer is true and the
  // caller runs the full check.
  if (fact == facts.end()) return true;
  return std::any_of(workspace.active_rules().begin(), workspace.active_rules().end(), [&](const TimetableRule& rule) {
    return rule.requirement_level == u"mandatory" && is_whole_plan_rule_type(rule.rule_type) &&
           rule_matches_fact_scope(workspace.project(), rule, *fact);
  });
}

}  // namespace

FreeCellSweepOutcome place_on_free_legal_cells(PlanningWorkspace& workspace, const std::vector<FreeCellSweepCard>& cards,
                                               const std::vector<CheckIssue>& baseline_errors,
                                               const std::function<bool()>& should_stop) {
  FreeCellSweepOutcome outcome;
  std::vector<FreeCellSweepCard> waiting;
  for (const FreeCellSweepCard& card : cards) {
    // Ids unknown to the project and cards that already have a placement drop out here without a
    // trace in the outcome; a placed card must not be moved by the sweep.
    if (workspace.project().lesson_cards.contains(card.lesson_id) &&
        !workspace.project().placements.contains(card.lesson_id)) {
      waiting.push_back(card);
    }
  }
  const TimetablePrinciplesEvaluator principles(workspace.project());
  // Calling an empty std::function throws, so a missing stop test is read as "go on".
  const auto stop = [&should_stop] { return should_stop && should_stop(); };
  bool placed_any = true;
  // A further pass needs a placement in the one before, so the waiting list shrinks each time and
  // the loop ends. With A and B waiting, if A fails and B is placed, A is tried again beside B; if
  // it fails again, that pass placed nothing and is the last.
  while (placed_any && !waiting.empty()) {
    placed_any = false;
    std::vector<FreeCellSweepCard> still_waiting;
    for (const FreeCellSweepCard& card : waiting) {
      if (stop()) return outcome;
      bool placed = false;
      for (const BatchSingleOption& option :
           batch_single_options(workspace, card.lesson_id, card.profile_id, principles)) {
        // The stop test comes before the move, so an early return leaves no unjudged trial behind.
        // Cards accepted so far stay both in the workspace and in the items, and finished stays
        // false.
        if (stop()) return outcome;
        const GridCell target = option.suggestion.target;
        if (!workspace.move_lesson(card.lesson_id, target, card.profile_id, option.teaching_period_id)) continue;
        // The cheap scope test runs first and spares the check of the whole plan for a card that
        // it does not cover.
        if (!whole_plan_rule_covers(workspace, card.lesson_id) || plan_holds(workspace, baseline_errors)) {
          outcome.items.push_back(
              {.lesson_id = card.lesson_id,
               .profile_id = card.profile_id,
               .target = target,
               .status = option.suggestion.warning_count > 0 ? QStringLiteral("warning") : QStringLiteral("allowed"),
               .message = option.suggestion.message,
               .teaching_period_id = workspace.project().placements.at(card.lesson_id).teaching_period_id});
          placed = true;
          break;
        }
        // Takes the rejected trial back; otherwise the card would keep a cell at which the plan
        // does not hold, and the next cards would be judged against it.
        workspace.move_lesson(card.lesson_id, std::nullopt, card.profile_id, std::nullopt);
      }
      placed_any = placed_any || placed;
      if (!placed) still_waiting.push_back(card);
    }
    waiting = std::move(still_waiting);
  }
  outcome.finished = true;
  return outcome;
}

}  // namespace zorvek
