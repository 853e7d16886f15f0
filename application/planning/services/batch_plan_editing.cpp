/*
 * Lets a user change a batch plan before it is applied: list the cells a card could take, move it
 * or bring it back to a cell, or leave it out. Each edit rebuilds a detached workspace from the
 * plan's result, changes that workspace, and copies its placements into a new plan whose issues
 * are then recomputed. The open project and the plan passed in stay untouched. An edit that cannot
 * be made returns the given plan unchanged, so callers see a refusal as "nothing happened". Cards
 * joined by a connection id are brought back and left out together.
 */
#include "application/planning/services/batch_plan_editing.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/units/placement_suggestions.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A workspace over the plan's result viewing the profile; none for a stale plan.
std::unique_ptr<PlanningWorkspace> plan_workspace(const BatchPlanEditContext& context, const BatchPlacementPlan& plan,
                                                  const QString& profile_id) {
  // Testing currency first matters because the candidate is built from the open project; with a
  // stale plan the workspace would mix two different states.
  if (!batch_plan_is_current(context.project, context.viewed_profile_id, plan)) return nullptr;
  return std::make_unique<PlanningWorkspace>(
      batch_plan_candidate(context.project, plan),
      PlanningView{.profile_id = profile_id,
                   .teaching_period_id = default_teaching_period_id(context.project, profile_id),
                   .week_start = context.view_week_start});
}

// The pointer leads into plan.items and holds only as long as that vector is not changed.
const BatchPlacementItem* item_of(const BatchPlacementPlan& plan, const QString& lesson_id) {
  const auto found = std::find_if(plan.items.begin(), plan.items.end(),
                                  [&](const BatchPlacementItem& item) { return item.lesson_id == lesson_id; });
  return found == plan.items.end() ? nullptr : &*found;
}

const BatchPlacementSkip* skip_of(const BatchPlacementPlan& plan, const QString& lesson_id) {
  const auto found = std::find_if(plan.skipped.begin(), plan.skipped.end(),
                                  [&](const BatchPlacementSkip& skip) { return skip.lesson_id == lesson_id; });
  return found == plan.skipped.end() ? nullptr : &*found;
}

// Items are searched before skips; an empty result means the plan neither placed nor skipped the
// card, and batch_plan_target_options then offers nothing.
QString plan_profile_of(const BatchPlacementPlan& plan, const QString& lesson_id) {
  if (const BatchPlacementItem* item = item_of(plan, lesson_id)) return item->profile_id;
  if (const BatchPlacementSkip* skip = skip_of(plan, lesson_id)) return skip->profile_id;
  return {};
}

BatchPlacementPlan with_result(const BatchPlanEditContext& context, BatchPlacementPlan plan,
                               const PlanningWorkspace& detached) {
  // Only the after placements are replaced. The fingerprint, expected cards and before placements
  // still describe the open project, so the edited plan passes the currency test in the refresh
  // and can be edited again.
  plan.after_placements = detached.ordered_placements();
  return refresh_batch_plan_issues(context.checks, context.project, context.viewed_profile_id, std::move(plan));
}

// The unit of every member of the card's linked unit, formed across profiles; none for a
// single card or a unit that cannot be planned.
std::optional<LinkedPlanningUnit> linked_unit_of(const BatchPlanEditContext& context, const ProjectAggregate& project,
                                                const QString& lesson_id) {
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project, RuleSequence(context.active_rules));
  for (const CompoundPlanningComponent& component : graph.components) {
    // A component of one card is not a linked unit, so such a card falls through to the empty
    // result and is placed on its own.
    if (component.card_ids.size() < 2 || !component.card_ids.contains(lesson_id)) continue;
    // The whole component is passed with no single profile given, so members lying in other
    // profiles are part of the unit.
    const auto [units, claimed] = linked_planning_units(project, context.active_rules, component.card_ids, std::nullopt);
    for (const LinkedPlanningUnit& unit : units) {
      // The identifier must match the component's, which rules out a unit formed from just a part
      // of it, and an issue code marks a unit that cannot be planned.
      if (unit.identifier == component.identifier && unit.issue_code.isEmpty()) return unit;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<PlacementSuggestion> batch_plan_target_options(const BatchPlanEditContext& context,
                                                           const BatchPlacementPlan& plan, const QString& lesson_id) {
  const auto expected = std::find_if(plan.expected_cards.begin(), plan.expected_cards.end(),
                                     [&](const LessonCard& card) { return card.id == lesson_id; });
  // Cards outside the plan's expected set get no options, nor do those whose week mode is still
  // pending.
  if (expected == plan.expected_cards.end() || expected->week_mode == u"pending") return {};
  const QString profile = plan_profile_of(plan, lesson_id);
  if (profile.isEmpty()) return {};
  const std::unique_ptr<PlanningWorkspace> detached = plan_workspace(context, plan, profile);
  if (!detached) return {};
  const TimetablePrinciplesEvaluator principles(detached->project());
  // Suggestions are computed on the plan's result, so cells taken by other planned cards count as
  // taken.
  std::vector<PlacementSuggestion> suggestions = placement_suggestions(*detached, lesson_id, principles);
  const BatchPlacementItem* item = item_of(plan, lesson_id);
  if (item == nullptr) return suggestions;
  // A placed card's present cell comes first with the status and message stored in the plan. The
  // loop below drops a suggestion for the same cell, so each target the suggestions share with the
  // item is listed once.
  std::vector<PlacementSuggestion> options{{.target = item->target,
                                            .status = item->status,
                                            .message = item->message,
                                            .warning_count = item->status == u"warning" ? 1 : 0}};
  for (PlacementSuggestion& suggestion : suggestions) {
    if (!(suggestion.target == item->target)) options.push_back(std::move(suggestion));
  }
  return options;
}

BatchPlacementPlan set_batch_plan_target(const BatchPlanEditContext& context, const BatchPlacementPlan& plan,
                                         const QString& lesson_id, GridCell target) {
  // The target is checked against the options the user can be offered, so a cell outside that list
  // is refused before any workspace is changed.
  const std::vector<PlacementSuggestion> options = batch_plan_target_options(context, plan, lesson_id);
  const auto chosen = std::find_if(options.begin(), options.end(),
                                   [&](const PlacementSuggestion& option) { return option.target == target; });
  if (chosen == options.end()) return plan;
  const BatchPlacementItem* item = item_of(plan, lesson_id);
  // Choosing the present cell changes nothing, and a placed linked card cannot be moved by itself;
  // its unit has to be skipped and then brought back around another cell.
  if (item != nullptr && (item->target == target || !item->connection_id.isEmpty())) return plan;
  const QString profile = plan_profile_of(plan, lesson_id);
  const std::unique_ptr<PlanningWorkspace> detached = plan_workspace(context, plan, profile);
  if (!detached) return plan;
  const QString& period = detached->view().teaching_period_id;

  // The edits go to this copy, so the item pointer into the original plan stays valid.
  BatchPlacementPlan next = plan;
  // A unit is looked up only for a card that is not placed by the plan, since the check above has
  // already turned away placed linked cards.
  const std::optional<LinkedPlanningUnit> unit =
      item == nullptr ? linked_unit_of(context, detached->project(), lesson_id) : std::nullopt;
  if (unit) {
    // A linked card never comes back alone: its whole unit returns around the chosen cell.
    const TimetablePrinciplesEvaluator principles(detached->project());
    const std::vector<BatchCompoundOption> layouts =
        batch_compound_options(*detached, *unit, {.principles = &principles});
    // The first layout that puts this card on the chosen cell wins, so the order of the layouts
    // decides where the other members go. For a unit of A and B with A chosen at cell X, the first
    // layout holding A at X also fixes B.
    const auto anchored = std::find_if(layouts.begin(), layouts.end(), [&](const BatchCompoundOption& option) {
      return std::any_of(option.layout.begin(), option.layout.end(), [&](const BatchCompoundAssignment& assignment) {
        return assignment.lesson_id == lesson_id && assignment.target == target;
      });
    });
    // If applying fails the workspace is simply dropped, and the caller gets the original plan
    // back.
    if (anchored == layouts.end() || !apply_batch_compound_unit(*detached, anchored->layout, profile)) return plan;
    const QSet<QString> members(unit->lesson_ids.begin(), unit->lesson_ids.end());
    for (const BatchCompoundAssignment& assignment : anchored->layout) {
      // Each member keeps the profile, target and period of its own assignment, but shares the
      // chosen option's status. The shared connection id is what lets a later skip find the whole
      // unit.
      next.items.push_back({.lesson_id = assignment.lesson_id,
                            .profile_id = assignment.profile_id,
                            .target = assignment.target,
                            .status = chosen->status,
                            .message = unit->label(),
                            .connection_label = unit->label(),
                            .connection_id = unit->identifier,
                            .teaching_period_id = assignment.teaching_period_id});
    }
    // All members leave the skipped list at once; otherwise a card could be both placed and
    // skipped in the same plan.
    std::erase_if(next.skipped, [&](const BatchPlacementSkip& skip) { return members.contains(skip.lesson_id); });
    return with_result(context, std::move(next), *detached);
  }

  bool moved = false;
  try {
    // The placement test runs first and the move is tried only if it passes. A validation error
    // from either counts as a refusal; other exceptions go on to the caller.
    moved = detached->timetable().can_place_lesson(lesson_id, target, profile, period) &&
            detached->move_lesson(lesson_id, target, profile, period);
  } catch (const ValidationError&) {
    moved = false;
  }
  if (!moved) return plan;
  // The period is read back from the stored placement rather than taken from the view, because
  // batch_plan_ready_to_apply compares the item's period with that placement.
  const BatchPlacementItem placed{.lesson_id = lesson_id,
                                  .profile_id = profile,
                                  .target = target,
                                  .status = chosen->status,
                                  .message = chosen->message,
                                  .teaching_period_id = detached->project().placements.at(lesson_id).teaching_period_id};
  const auto existing = std::find_if(next.items.begin(), next.items.end(),
                                     [&](const BatchPlacementItem& entry) { return entry.lesson_id == lesson_id; });
  // A moved card keeps its position in the item list, while a card brought back from the skipped
  // list is added at the end.
  if (existing != next.items.end()) {
    *existing = placed;
  } else {
    next.items.push_back(placed);
  }
  std::erase_if(next.skipped, [&](const BatchPlacementSkip& skip) { return skip.lesson_id == lesson_id; });
  return with_result(context, std::move(next), *detached);
}

BatchPlacementPlan skip_batch_plan_item(const BatchPlanEditContext& context, const BatchPlacementPlan& plan,
                                        const QString& lesson_id) {
  const BatchPlacementItem* item = item_of(plan, lesson_id);
  if (item == nullptr) return plan;
  const BatchPlacementItem skipped_item = *item;
  QStringList cards;
  for (const BatchPlacementItem& entry : plan.items) {
    // An unlinked item matches by card id, a linked one by connection id. With A and B sharing a
    // connection and C without one, skipping A takes out A and B, and skipping C takes out C
    // alone. Testing for an empty id first keeps C from matching every other unlinked item.
    const bool same = skipped_item.connection_id.isEmpty() ? entry.lesson_id == lesson_id
                                                           : entry.connection_id == skipped_item.connection_id;
    if (same) cards.push_back(entry.lesson_id);
  }
  // Sorting makes the order of the new skip entries independent of the order of the items.
  std::sort(cards.begin(), cards.end(), code_point_less);
  const std::unique_ptr<PlanningWorkspace> detached = plan_workspace(context, plan, skipped_item.profile_id);
  if (!detached) return plan;
  std::vector<Placement> remaining;
  for (const Placement& placement : detached->ordered_placements()) {
    if (!cards.contains(placement.lesson_card_id)) remaining.push_back(placement);
  }
  // The remaining placements are set in one step, so a linked unit is never validated with only
  // some of its members removed.
  detached->replace_placements_validated(remaining);

  BatchPlacementPlan next = plan;
  std::erase_if(next.items, [&](const BatchPlacementItem& entry) { return cards.contains(entry.lesson_id); });
  const bool linked = !skipped_item.connection_id.isEmpty();
  for (const QString& id : cards) {
    // Each member is recorded under the profile of the card the user skipped, and plan_profile_of
    // will return that profile when the card is brought back.
    next.skipped.push_back({.lesson_id = id,
                            .profile_id = skipped_item.profile_id,
                            .reason = linked ? u"A teljes kapcsolt egység felhasználói döntés alapján kimarad."_s
                                             : u"Felhasználói döntés alapján kimarad."_s,
                            .reason_code = u"user_skipped"_s,
                            .title = u"Felhasználói döntéssel kihagyva"_s,
                            .guidance = u"A kártya bármikor visszatehető az előnézeti tervbe."_s,
                            .detail = linked ? skipped_item.connection_label : QString()});
  }
  return with_result(context, std::move(next), *detached);
}

}  // namespace zorvek
