// Rule, constraint, travel-time, conflict-group and whole-project edits. Rule and constraint
// edits are tried on a detached copy of the project first: the trial commits exactly as the
// live project would, yields the rule map or confirms the plan, and gives the candidate whose
// new issues measure the impact on placed lessons before anything is pushed.

#include "editing_session/rule_edits.h"

#include "application/checks/check_service.h"
#include "application/checks/lesson_card_dependencies.h"
#include "application/editing/constraint_appliers.h"
#include "application/editing/profile_change_shelving.h"
#include "application/editing/schedule_profile_service.h"
#include "application/planning/readiness/planning_repairs.h"
#include "application/project/project_owner_access.h"
#include "domain/errors.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"
#include "editing_session/rule_commands.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

const QString CONFLICT_GROUP_CONTRADICTION =
    QStringLiteral("Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak.");

// A project owner over a copy of the live project, sharing its repository and recovery
// store, without listeners: nothing done on it reaches the live project or the session.
struct DetachedTrial {
  explicit DetachedTrial(const ProjectService& live)
      : service(live.repository(), live.recovery_store(), live.project()), writer(service), rules(writer) {}

  // Members are constructed in declaration order, and the writer is built from the service and the
  // rules from the writer, so reordering these fields would hand over objects that don't exist
  // yet.
  ProjectService service;
  ProjectServiceWriter writer;
  RuleService rules;
};

}  // namespace

// Both arguments are kept as references, so the commands and events objects must outlive this one.
RuleEdits::RuleEdits(SessionCommands& commands, SessionEvents& events) : commands_(commands), events_(events) {}

// --- Impact -------------------------------------------------------------------------------

std::optional<RuleChangeImpact> RuleEdits::impact_of(const ProjectAggregate& candidate) {
  // The checks run on the candidate passed in, not on the live project, which is why the impact
  // can be known before the push.
  return analyze_rule_change_impact(candidate, commands_.check_service().preview_project_issues(candidate));
}

void RuleEdits::publish_impact(const std::optional<RuleChangeImpact>& impact) {
  // Stored even when empty, so an edit without impact clears the result of the one before it. It
  // is set before the signal, so a listener that reads the field sees the new value; an empty
  // impact sends no signal.
  last_rule_change_impact = impact;
  if (impact) emit events_.ruleChangeImpact(*impact);
}

// --- Plain rule edits ---------------------------------------------------------------------

RuleEdits::RuleEditOutcome RuleEdits::plain_rule_edit(
    const std::function<std::optional<TimetableRule>(RuleService&)>& operation, const QString& text) {
  // Copied before the trial because the undo entry needs the old map after the live one has been
  // replaced.
  const OrderedMap<QString, TimetableRule> before = commands_.project().timetable_rules;
  DetachedTrial trial(commands_.projects());
  // Runs on the trial, so an exception thrown here leaves the live project, the undo stack and the
  // last impact as they were.
  std::optional<TimetableRule> result = operation(trial.rules);
  const ProjectAggregate& candidate = trial.service.project();
  // An edit that leaves the map equal adds no undo entry and returns an empty outcome, even if the
  // operation gave back a rule. The last published impact stays in place.
  if (candidate.timetable_rules == before) return {};
  const std::optional<RuleChangeImpact> impact = impact_of(candidate);
  // When the push is refused, the trial's rule is dropped and nothing is published, so callers
  // don't receive a rule the live project lacks.
  if (!commands_.push_command(new EditTimetableRulesCommand(commands_, before, candidate.timetable_rules, text)))
    return {};
  publish_impact(impact);
  return {.pushed = true, .rule = std::move(result)};
}

std::optional<TimetableRule> RuleEdits::add_timetable_rule(const RuleDraft& draft) {
  return plain_rule_edit([&](RuleService& rules) { return std::optional(rules.add_rule(draft)); },
                         QStringLiteral("Szabály létrehozása"))
      .rule;
}

std::optional<TimetableRule> RuleEdits::edit_timetable_rule(const QString& rule_id, const RuleChanges& changes) {
  return plain_rule_edit([&](RuleService& rules) { return std::optional(rules.edit_rule(rule_id, changes)); },
                         QStringLiteral("Szabály szerkesztése"))
      .rule;
}

// Takes the same path as adding a rule; what differs is the undo text.
std::optional<TimetableRule> RuleEdits::copy_timetable_rule(const RuleDraft& copy) {
  return plain_rule_edit([&](RuleService& rules) { return std::optional(rules.add_rule(copy)); },
                         QStringLiteral("Szabály másolása"))
      .rule;
}

bool RuleEdits::set_timetable_rule_active(const QString& rule_id, bool active) {
  // The operation has no rule to return, so success is read from the pushed flag; the rule value
  // is empty either way.
  return plain_rule_edit(
             [&](RuleService& rules) {
               rules.set_active(rule_id, active);
               return std::optional<TimetableRule>();
             },
             QStringLiteral("Szabály állapotának módosítása"))
      .pushed;
}

bool RuleEdits::delete_timetable_rule(const QString& rule_id) {
  return plain_rule_edit(
             [&](RuleService& rules) {
               rules.delete_rule(rule_id);
               return std::optional<TimetableRule>();
             },
             QStringLiteral("Szabály törlése"))
      .pushed;
}

// --- Managed constraints ------------------------------------------------------------------

bool RuleEdits::push_constraints(const std::function<void(RuleService&)>& apply_on_trial,
                                        const std::function<QUndoCommand*()>& make_command) {
  // Doesn't compare the project before and after, so callers must first make sure their plan
  // changes something, or an empty undo entry would be pushed.
  DetachedTrial trial(commands_.projects());
  apply_on_trial(trial.rules);
  const std::optional<RuleChangeImpact> impact = impact_of(trial.service.project());
  // The command is built here, after the trial and the impact check, so an exception from either
  // leaves no command allocated. A refused push also keeps the previous impact.
  if (!commands_.push_command(make_command())) return false;
  publish_impact(impact);
  return true;
}

bool RuleEdits::set_teacher_constraints(const QStringList& teacher_ids,
                                               const TeacherConstraintSettings& settings) {
  const TeacherConstraintsPlan plan =
      EntityConstraintPlanner(commands_.rule_service()).plan_teacher_constraints(teacher_ids, settings);
  if (!plan.changed()) return false;
  // The lambdas hold the local plan by reference, which works because push_constraints calls both
  // before it returns. The command then keeps its own copy.
  return push_constraints([&](RuleService& rules) { apply_teacher_constraints(rules, plan, true); },
                          [&] { return new EditTeacherConstraintsCommand(commands_, plan); });
}

// The common path of the class, subject, room and group edits below: their planners build the plan
// from the live rule service, and this skips unchanged plans and pushes the rest as one command.
bool RuleEdits::push_entity_constraints_plan(const EntityConstraintsPlan& plan) {
  if (!plan.changed()) return false;
  return push_constraints([&](RuleService& rules) { apply_entity_constraints(rules, plan, true); },
                          [&] { return new EditEntityConstraintsCommand(commands_, plan); });
}

bool RuleEdits::set_class_constraints(const QString& class_id, const TargetConstraintSettings& settings) {
  return push_entity_constraints_plan(
      EntityConstraintPlanner(commands_.rule_service()).plan_class_constraints(class_id, settings));
}

bool RuleEdits::set_subject_constraints(const QString& subject_id, const SubjectConstraintSettings& settings) {
  return push_entity_constraints_plan(
      EntityConstraintPlanner(commands_.rule_service()).plan_subject_constraints(subject_id, settings));
}

bool RuleEdits::set_room_constraints(const QString& room_id, const UnavailableIntervals& unavailable_intervals) {
  return push_entity_constraints_plan(
      EntityConstraintPlanner(commands_.rule_service()).plan_room_constraints(room_id, unavailable_intervals));
}

bool RuleEdits::set_group_parallel_constraints(const QString& group_id, const QStringList& partner_group_ids) {
  return push_entity_constraints_plan(
      GroupLinkPlanner(commands_.rule_service()).plan_group_parallel_constraints(group_id, partner_group_ids));
}

bool RuleEdits::link_parallel_groups(const QStringList& group_ids) {
  return push_entity_constraints_plan(
      GroupLinkPlanner(commands_.rule_service()).plan_parallel_group_link_addition(group_ids));
}

bool RuleEdits::link_alternating_parallel_bundle(const QStringList& group_ids) {
  return push_entity_constraints_plan(
      GroupLinkPlanner(commands_.rule_service()).plan_alternating_parallel_bundle(group_ids));
}

bool RuleEdits::set_group_placement_policy(const QString& group_id, const GroupPlacementRequest& request) {
  return push_entity_constraints_plan(
      GroupLinkPlanner(commands_.rule_service()).plan_group_placement_policy(group_id, request));
}

bool RuleEdits::set_group_scheduling_constraints(const QString& group_id, const GroupPlacementRequest& placement,
                                                        const QStringList& partner_group_ids,
                                                        const std::optional<TargetConstraintSettings>& availability) {
  // Every planner runs before anything is pushed, so one refusal refuses the whole save.
  const GroupLinkPlanner links(commands_.rule_service());
  // Both plans are made from the live rules, so neither sees the result of the other; they meet
  // when the batch is applied.
  QList<EntityConstraintsPlan> planned{links.plan_group_placement_policy(group_id, placement),
                                       links.plan_group_parallel_constraints(group_id, partner_group_ids)};
  // Without a value no availability plan joins the batch, which differs from passing empty
  // settings: those would be planned like any others.
  if (availability) {
    planned << EntityConstraintPlanner(commands_.rule_service())
                   .plan_target_constraints(QStringLiteral("group"), group_id, *availability);
  }
  QList<EntityConstraintsPlan> plans;
  // Unchanged plans are left out of the undo entry. If the placement is the same and the partners
  // differ, the command holds one plan; if nothing differs, the list is empty and nothing is
  // pushed.
  for (const EntityConstraintsPlan& plan : planned) {
    if (plan.changed()) plans << plan;
  }
  if (plans.isEmpty()) return false;
  return push_constraints([&](RuleService& rules) { apply_entity_constraints_batch(rules, plans, true); },
                          [&] { return new EditGroupSchedulingConstraintsCommand(commands_, plans); });
}

// --- Travel times and conflict groups -----------------------------------------------------

bool RuleEdits::set_site_travel_time(const QString& from_site_id, const QString& to_site_id,
                                            std::optional<int> minutes, bool copy_reverse) {
  // Travel times skip the detached trial: the plan holds the before and after lists, and the
  // command applies them. No impact is published, so last_rule_change_impact still belongs to the
  // last rule or constraint edit.
  const SiteTravelEditPlan plan =
      commands_.site_travel_edit_service().plan_set(from_site_id, to_site_id, minutes, copy_reverse);
  if (!plan.changed()) return false;
  return commands_.push_command(new SiteTravelEditCommand(commands_, plan));
}

// Lists what filling would add, by taking the plan's after list and leaving out pairs already in
// its before list. Nothing is pushed.
std::vector<RuleEdits::MissingReverseTravel> RuleEdits::missing_reverse_travel_time_preview() const {
  const SiteTravelEditPlan plan = commands_.site_travel_edit_service().plan_fill_missing_reverse();
  QSet<std::pair<QString, QString>> existing;
  // The pair is directed, so A to B doesn't count as B to A. With A to B stored and B to A added
  // by the plan, the preview lists B to A with its planned minutes.
  for (const SiteTravelTime& travel : plan.before) existing.insert({travel.from_site_id, travel.to_site_id});
  const ProjectAggregate& current = commands_.project();
  const auto site_name = [&current](const QString& id) {
    const Site* site = current.sites.find(id);
    // A travel time whose site is not in the project is shown by its id, so the row still appears.
    return site ? site->name : id;
  };
  std::vector<MissingReverseTravel> missing;
  for (const SiteTravelTime& travel : plan.after) {
    if (existing.contains({travel.from_site_id, travel.to_site_id})) continue;
    missing.push_back({site_name(travel.from_site_id), site_name(travel.to_site_id), travel.travel_minutes});
  }
  return missing;
}

bool RuleEdits::fill_missing_reverse_travel_times() {
  // Planned afresh instead of taken from the preview, so it fits the project at the time of the
  // call.
  const SiteTravelEditPlan plan = commands_.site_travel_edit_service().plan_fill_missing_reverse();
  if (!plan.changed()) return false;
  return commands_.push_command(new SiteTravelEditCommand(commands_, plan));
}

bool RuleEdits::apply_conflict_group_plan(const ConflictGroupPlan& plan) {
  if (!plan.changed()) return false;
  // The contradiction check applies when the plan ends in an active rule. A plan without an after
  // side, or with an inactive one, goes straight to the push.
  if (plan.after && plan.after->active) {
    QList<TimetableRule> others;
    for (const auto& [id, rule] : commands_.project().timetable_rules) {
      // The stored version of the edited rule is left out; otherwise the new version would be
      // compared with the one it replaces.
      if (id != plan.rule_id) others << rule;
    }
    if (!parallel_contradictions(plan.after->targets.groups, RuleSequence(others)).isEmpty()) {
      // Thrown before the push, so a contradicting group leaves no undo entry; callers must expect
      // an exception here besides a false result.
      throw ValidationError(CONFLICT_GROUP_CONTRADICTION);
    }
  }
  return commands_.push_command(new EditConflictGroupCommand(commands_, plan));
}

// --- Whole-project edits ------------------------------------------------------------------

bool RuleEdits::edit_schedule_profile_undoable(const QString& profile_id, const ScheduleProfileEdit& edit) {
  // This copy seeds the detached service and also becomes the undo side of the command, so both
  // start from the same state.
  const ProjectAggregate before = commands_.project();
  ProjectService detached(commands_.projects().repository(), commands_.projects().recovery_store(), before);
  ProjectServiceWriter writer(detached);
  MasterDataService master_data(writer);
  ScheduleProfileService(master_data).edit_schedule_profile(profile_id, edit);
  const ProjectAggregate after = detached.project();
  // The whole projects are compared, so an edit that ends where it began adds no undo entry.
  if (after == before) return false;
  return commands_.push_command(
      new EditProjectSnapshotCommand(commands_, before, after, QStringLiteral("Órarendi profil módosítása")));
}

bool RuleEdits::apply_planning_repair_actions(const PlanningRepairReport& report, const QStringList& action_ids) {
  QStringList ids = action_ids;
  ids.removeDuplicates();
  if (ids.isEmpty()) return false;
  // Together with the duplicate removal this makes the result independent of the order of
  // selection: b, a, b becomes a, b.
  std::sort(ids.begin(), ids.end(), code_point_less);
  const ProjectAggregate before = commands_.project();
  const ProjectAggregate after = apply_planning_repairs(before, report, ids);
  if (after == before) return false;
  return commands_.push_command(
      new EditProjectSnapshotCommand(commands_, before, after, QStringLiteral("Tervezési beállítások javítása")));
}

// Master-data edits that can move lessons off their schedule profile: they are tried on a
// detached copy first, so the person learns how many placed lessons go back to the shelf
// before the edit and the shelving are pushed together as one undo step.
RuleEdits::MasterDataEditPlan RuleEdits::plan_master_data_edit(
    const std::function<void(MasterDataService&)>& edit) const {
  MasterDataEditPlan plan{.before = commands_.project(), .after = {}, .shelved_lesson_ids = {}};
  ProjectService detached(commands_.projects().repository(), commands_.projects().recovery_store(), plan.before);
  ProjectServiceWriter writer(detached);
  MasterDataService master_data(writer);
  // An exception from the edit passes to the caller, who then gets no plan; the live project is
  // not involved yet.
  edit(master_data);
  plan.after = detached.project();
  // Must follow the assignment of plan.after, since the shelving compares it with the before side
  // and puts the affected lessons back on the shelf in it. The returned ids let the caller say how
  // many lessons are concerned.
  plan.shelved_lesson_ids = shelve_lessons_leaving_their_profile(plan.before, plan.after);
  return plan;
}

bool RuleEdits::apply_master_data_edit(const MasterDataEditPlan& plan, const QString& text) {
  if (!plan.changed()) return false;
  // Time may pass between planning and this call. The command replays the plan onto the current
  // project, and its redo refuses the step if it no longer fits, so a plan should be applied soon
  // after it is made.
  return commands_.push_command(new EditProjectSnapshotCommand(commands_, plan.before, plan.after, text));
}

}  // namespace zorvek
