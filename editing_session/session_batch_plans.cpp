/*
 * Plans placements for many cards at once, lets a plan be adjusted card by card, and turns an
 * accepted plan into an undo command. Building and adjusting hand back a plan by value, computed
 * from the current project, the active rules and the viewed profile and week. Only the two apply
 * methods push a command, and each first tests its input against the project as it is at that
 * moment.
 */
#include "application/planning/services/batch_placement_planner.h"
#include "application/planning/services/batch_plan_currency.h"
#include "editing_session/card_commands.h"
#include "editing_session/editing_session.h"
#include "editing_session/placement_snapshot_command.h"

#include <utility>

namespace zorvek {

BatchPlacementPlan EditingSession::build_batch_placement_plan(const QString& scope,
                                                                const std::optional<QStringList>& lesson_ids,
                                                                const std::function<bool()>& cancelled,
                                                                const BatchPlanningProgress& progress) {
  const BatchPlanningRequest request{.scope = scope, .lesson_ids = lesson_ids, .cancelled = cancelled,
                                     .progress = progress};
  const ProjectAggregate& current = project();
  // Validation comes before any card is collected, because the loop below treats every scope other
  // than "filtered" and "project" as the viewed profile.
  validate_batch_planning_request(current, request);
  QStringList scope_cards;
  // An explicit list, even an empty one, leaves scope_cards empty; the ids then travel only in the
  // request.
  if (!lesson_ids) {
    if (scope == u"filtered") {
      scope_cards = visible_unplaced();
    } else {
      for (const QString& id : unplaced()) {
        const LessonCard* card = current.lesson_cards.find(id);
        // With cards A in the viewed profile and B in another, "project" collects both, while the
        // narrower scope collects only A. Ids without a card are dropped.
        if (card && (scope == u"project" || card_profile_id(current, *card) == view_.schedule_profile_id)) {
          scope_cards.push_back(id);
        }
      }
    }
  }
  const QList<TimetableRule> active = rule_service_->rules(/*include_inactive=*/false);
  const BatchPlanningSource source{.project = current,
                                   .checks = check_service_,
                                   .active_rules = active,
                                   .viewed_profile_id = view_.schedule_profile_id,
                                   .view_week_start = view_.week_start,
                                   .scope_card_ids = scope_cards};
  // The qualifier is needed: inside this method the unqualified name would find the member, which
  // hides the free function.
  return zorvek::build_batch_placement_plan(source, request);
}

// False means either that the plan was not ready and nothing was pushed, or that the command's
// first redo failed.
bool EditingSession::apply_batch_placement_plan(const BatchPlacementPlan& plan) {
  std::optional<BatchPlacementPlan> ready =
      batch_plan_ready_to_apply(check_service_, project(), view_.schedule_profile_id, plan);
  if (!ready) return false;
  // The command gets the plan returned by the readiness test, not the caller's argument.
  return push_command(new BatchPlacementCommand(*this, *ready));
}

bool EditingSession::apply_planning_change_set(const PlanningChangeSet& change_set, const QString& scope_fingerprint,
                                                 const QString& protection_fingerprint,
                                                 const QString& settings_fingerprint, const QString& command_text) {
  const ChangeSetFingerprints fingerprints{
      .scope = scope_fingerprint, .protection = protection_fingerprint, .settings = settings_fingerprint};
  // The three fingerprints are tested together with the change set, so a refusal here leaves the
  // undo stack untouched.
  if (!planning_change_set_acceptable(check_service_, project(), change_set, fingerprints)) return false;
  return push_command(new PlacementSnapshotCommand(*this, planning_change_set_title(change_set, command_text),
                                                change_set.before_placements, change_set.after_placements));
}

namespace {

BatchPlanEditContext edit_context(const ProjectAggregate& project, CheckService& checks,
                                  const QList<TimetableRule>& active_rules, const SessionView& view) {
  return {.project = project, .checks = checks, .active_rules = active_rules,
          .viewed_profile_id = view.schedule_profile_id, .view_week_start = view.week_start};
}

}  // namespace

// The rules are read again on each call, so a rule switched off since the plan was built no longer
// counts here.
std::vector<PlacementSuggestion> EditingSession::batch_plan_target_options(const BatchPlacementPlan& plan,
                                                                             const QString& lesson_id) {
  const QList<TimetableRule> active = rule_service_->rules(/*include_inactive=*/false);
  return zorvek::batch_plan_target_options(edit_context(project(), check_service_, active, view_), plan, lesson_id);
}

// The given plan stays unchanged; the caller must keep the returned one, or the new target is
// lost.
BatchPlacementPlan EditingSession::set_batch_plan_target(const BatchPlacementPlan& plan, const QString& lesson_id,
                                                           GridCell target) {
  const QList<TimetableRule> active = rule_service_->rules(/*include_inactive=*/false);
  return zorvek::set_batch_plan_target(edit_context(project(), check_service_, active, view_), plan, lesson_id,
                                       target);
}

BatchPlacementPlan EditingSession::skip_batch_plan_item(const BatchPlacementPlan& plan, const QString& lesson_id) {
  const QList<TimetableRule> active = rule_service_->rules(/*include_inactive=*/false);
  return zorvek::skip_batch_plan_item(edit_context(project(), check_service_, active, view_), plan, lesson_id);
}

}  // namespace zorvek
