// Plans of automatic placement over the viewed scope and their application.

#include "editing_session/batch_plans.h"

#include "application/planning/services/batch_placement_planner.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/batch_plan_editing.h"
#include "application/planning/services/planning_change_set.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/placement_suggestion.h"
#include "editing_session/card_commands.h"
#include "editing_session/placement_snapshot_command.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"

#include <utility>

namespace zorvek {

BatchPlans::BatchPlans(SessionCommands& commands, const SessionGrid& grid) : commands_(commands), grid_(grid) {}

// Plans placements without pushing a command, so the project stays as it is until the resulting
// plan is applied. An explicit card list travels in the request; otherwise the cards are gathered
// here from the grid according to the scope.
BatchPlacementPlan BatchPlans::build_batch_placement_plan(const QString& scope,
                                                                const std::optional<QStringList>& lesson_ids,
                                                                const std::function<bool()>& cancelled,
                                                                const BatchPlanningProgress& progress) {
  const BatchPlanningRequest request{.scope = scope, .lesson_ids = lesson_ids, .cancelled = cancelled,
                                     .progress = progress};
  const ProjectAggregate& current = commands_.project();
  // Validation comes before any cards are gathered, so the scope text is checked before the
  // branches below interpret it.
  validate_batch_planning_request(current, request);
  QStringList scope_cards;
  // This tests whether a list was given, not whether it has entries: an empty list still
  // suppresses gathering and leaves scope_cards empty.
  if (!lesson_ids) {
    if (scope == u"filtered") {
      scope_cards = grid_.visible_unplaced();
    } else {
      for (const QString& id : grid_.unplaced()) {
        const LessonCard* card = current.lesson_cards.find(id);
        // Ids without a card in the project are dropped. Scope "project" keeps the unplaced cards
        // of every profile, while other scopes reaching this branch keep only those of the viewed
        // profile. With one unplaced card in the viewed profile and two elsewhere, "project"
        // gathers three and the others one.
        if (card && (scope == u"project" || card_profile_id(current, *card) == grid_.view().schedule_profile_id)) {
          scope_cards.push_back(id);
        }
      }
    }
  }
  const QList<TimetableRule> active = commands_.rule_service().rules(/*include_inactive=*/false);
  const BatchPlanningSource source{.project = current,
                                   .checks = commands_.check_service(),
                                   .active_rules = active,
                                   .viewed_profile_id = grid_.view().schedule_profile_id,
                                   .view_week_start = grid_.view().week_start,
                                   .scope_card_ids = scope_cards};
  // The qualifier is needed: inside the class, the unqualified name would find this member
  // function and hide the free planner function.
  return zorvek::build_batch_placement_plan(source, request);
}

// Rechecks the plan against the current project and viewed profile, since either may have changed
// after planning. What gets pushed is the plan returned by that check, not the argument. A false
// result can mean the check gave no plan or push_command itself returned false.
bool BatchPlans::apply_batch_placement_plan(const BatchPlacementPlan& plan) {
  std::optional<BatchPlacementPlan> ready =
      batch_plan_ready_to_apply(commands_.check_service(), commands_.project(), grid_.view().schedule_profile_id, plan);
  if (!ready) return false;
  return commands_.push_command(new BatchPlacementCommand(commands_, *ready));
}

// Applies a change set as a single command holding the placements before and after it. The
// acceptance check runs first against the current project and the three fingerprints; if it
// refuses, no command is created.
bool BatchPlans::apply_planning_change_set(const PlanningChangeSet& change_set, const QString& scope_fingerprint,
                                                 const QString& protection_fingerprint,
                                                 const QString& settings_fingerprint, const QString& command_text) {
  // All three fingerprints are plain strings, so naming the fields keeps them from being swapped
  // unnoticed.
  const ChangeSetFingerprints fingerprints{
      .scope = scope_fingerprint, .protection = protection_fingerprint, .settings = settings_fingerprint};
  if (!planning_change_set_acceptable(commands_.check_service(), commands_.project(), change_set, fingerprints))
    return false;
  return commands_.push_command(
      new PlacementSnapshotCommand(commands_, planning_change_set_title(change_set, command_text),
                                   change_set.before_placements, change_set.after_placements));
}

namespace {

// Gives the three plan editing methods below the same view of the session: current project,
// checks, viewed profile and week. The rules come from the caller, which keeps them in a local
// variable that lives through the whole planner call.
BatchPlanEditContext edit_context(const ProjectAggregate& project, CheckService& checks,
                                  const QList<TimetableRule>& active_rules, const SessionView& view) {
  return {.project = project, .checks = checks, .active_rules = active_rules,
          .viewed_profile_id = view.schedule_profile_id, .view_week_start = view.week_start};
}

}  // namespace

std::vector<PlacementSuggestion> BatchPlans::batch_plan_target_options(const BatchPlacementPlan& plan,
                                                                             const QString& lesson_id) {
  const QList<TimetableRule> active = commands_.rule_service().rules(/*include_inactive=*/false);
  return zorvek::batch_plan_target_options(
      edit_context(commands_.project(), commands_.check_service(), active, grid_.view()), plan, lesson_id);
}

// The given plan is left untouched and the edited one is returned. Callers must carry the returned
// plan forward, because applying the earlier one would lose the new target.
BatchPlacementPlan BatchPlans::set_batch_plan_target(const BatchPlacementPlan& plan, const QString& lesson_id,
                                                           GridCell target) {
  const QList<TimetableRule> active = commands_.rule_service().rules(/*include_inactive=*/false);
  return zorvek::set_batch_plan_target(
      edit_context(commands_.project(), commands_.check_service(), active, grid_.view()), plan, lesson_id, target);
}

// Like retargeting, this changes neither the project nor the plan passed in; the skip exists only
// in the returned plan.
BatchPlacementPlan BatchPlans::skip_batch_plan_item(const BatchPlacementPlan& plan, const QString& lesson_id) {
  const QList<TimetableRule> active = commands_.rule_service().rules(/*include_inactive=*/false);
  return zorvek::skip_batch_plan_item(
      edit_context(commands_.project(), commands_.check_service(), active, grid_.view()), plan, lesson_id);
}

}  // namespace zorvek
