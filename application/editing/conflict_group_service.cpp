/*
 * Plans changes to student conflict group rules and carries them out, in either direction. The
 * plan methods only read the project and return the rule as it is before and after; apply then
 * swaps one side for the other, provided the live rule still has the signature of the side being
 * replaced. Contradictions with parallel rules are merely listed in a plan, so that they can be
 * shown, but they make apply throw. Creating and copying run both steps at once.
 */
#include "application/editing/conflict_group_service.h"

#include "application/editing/rule_service.h"
#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/ids.h"
#include "domain/rule_validation.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "fingerprints/stable_fingerprint.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

bool is_conflict_group(const TimetableRule& rule) { return rule.rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE; }

// The rules of the project but the one with the id.
QList<TimetableRule> other_rules(const OrderedMap<QString, TimetableRule>& rules, const QString& rule_id) {
  QList<TimetableRule> others;
  for (const auto& [id, rule] : rules) {
    if (id != rule_id) others.push_back(rule);
  }
  return others;
}

// Keeps the order of the first list, so sorted input gives a sorted difference.
template <class T>
QList<T> difference_of(const QList<T>& from, const QList<T>& without) {
  QList<T> difference;
  for (const T& item : from) {
    if (!without.contains(item)) difference.push_back(item);
  }
  return difference;
}

}  // namespace

// From {a, b} to {b, c}, b is kept, c is added and a is removed. An empty side stands for a rule
// that does not exist, so a creation has only added members and a deletion only removed ones.
MembershipDelta membership_delta(const QStringList& before, const QStringList& after) {
  MembershipDelta delta;
  for (const QString& id : after) (before.contains(id) ? delta.kept : delta.added).append(id);
  for (const QString& id : before) {
    if (!after.contains(id)) delta.removed.append(id);
  }
  for (QStringList* list : {&delta.kept, &delta.added, &delta.removed}) {
    std::sort(list->begin(), list->end(), code_point_less);
  }
  const QList<GroupPair> pairs_before = direct_group_pairs(before);
  const QList<GroupPair> pairs_after = direct_group_pairs(after);
  delta.created_pairs = difference_of(pairs_after, pairs_before);
  delta.removed_pairs = difference_of(pairs_before, pairs_after);
  return delta;
}

// The absence of a rule has a fingerprint of its own, which lets apply compare a missing rule like
// a present one. Priority, config and requirement level are not included; a change to them shows
// only if updated_at changes as well.
QString ConflictGroupService::signature(const std::optional<TimetableRule>& rule) {
  if (!rule) return stable_fingerprint(CanonicalData());
  return stable_fingerprint(CanonicalObjectBuilder::record(6)
                                .add(u"active"_s, rule->active)
                                .add(u"groups"_s, CanonicalData(rule->targets.groups))
                                .add(u"id"_s, rule->id)
                                .add(u"name"_s, rule->name)
                                .add(u"notes"_s, rule->notes)
                                .add(u"updated_at"_s, rule->updated_at)
                                .build());
}

QList<TimetableRule> ConflictGroupService::rules(bool include_inactive) const {
  // Holds the folded name so that each name is folded once and not at every comparison. The
  // pointers lead into the live project and are used only until the rules are copied out below.
  struct Keyed {
    QString folded_name;
    const TimetableRule* rule;
  };
  std::vector<Keyed> keyed;
  for (const auto& entry : project().timetable_rules) {
    const TimetableRule& rule = entry.second;
    if (is_conflict_group(rule) && (include_inactive || rule.active)) keyed.push_back({folded_text(rule.name), &rule});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.folded_name != b.folded_name) return code_point_less(a.folded_name, b.folded_name);
    return code_point_less(a.rule->id, b.rule->id);
  });
  QList<TimetableRule> listed;
  for (const Keyed& entry : keyed) listed.push_back(*entry.rule);
  return listed;
}

// An id that belongs to a rule of another type is treated as not found, which keeps editing,
// deleting and copying here away from other rules.
const TimetableRule& ConflictGroupService::existing_group_rule(const QString& rule_id) const {
  const TimetableRule* rule = project().timetable_rules.find(rule_id);
  if (rule == nullptr || !is_conflict_group(*rule)) {
    throw ReferentialIntegrityError(u"Az ütközési csoport nem található."_s);
  }
  return *rule;
}

// Repeated ids are refused, not silently dropped, and this happens before the count, so {a, a}
// fails as a duplicate and not as too short. The sorted order matters beyond display:
// reject_duplicate_set compares member lists element by element.
QStringList ConflictGroupService::normalized_members(const QStringList& group_ids) const {
  QStringList members = group_ids;
  if (members.removeDuplicates() > 0) {
    throw ValidationError(u"Egy csoport csak egyszer szerepelhet az ütközési csoportban."_s);
  }
  std::sort(members.begin(), members.end(), code_point_less);
  if (members.size() < 2) throw ValidationError(u"Az ütközési csoporthoz legalább két tag szükséges."_s);
  for (const QString& id : members) {
    if (!project().groups.contains(id)) {
      throw ReferentialIntegrityError(u"A kiválasztott ZORVEK-csoport nem található."_s);
    }
  }
  return members;
}

// Expects ids that exist in the project. An inactive conflict group may hold inactive groups; they
// are looked at once it becomes active.
void ConflictGroupService::validate_active_members(const QStringList& members, bool active) const {
  if (!active) return;
  for (const QString& id : members) {
    if (!project().groups.at(id).active) {
      throw ValidationError(u"Aktív ütközési csoporthoz csak aktív ZORVEK-csoport választható."_s);
    }
  }
}

// Only an identical member list counts, so {a, b} and {a, b, c} may both be active. The excluded
// id stops an edited rule from matching its own stored version.
void ConflictGroupService::reject_duplicate_set(const QStringList& members, const std::optional<QString>& exclude_id,
                                                bool active) const {
  if (!active) return;
  for (const auto& [id, rule] : project().timetable_rules) {
    if (exclude_id && id == *exclude_id) continue;
    if (is_conflict_group(rule) && rule.active && rule.targets.groups == members) {
      throw ValidationError(u"Pontosan ilyen aktív ütközési csoport már létezik."_s);
    }
  }
}

ConflictGroupPlan ConflictGroupService::plan_create(const QString& name, const QStringList& group_ids,
                                                    const QString& notes, bool active) const {
  const QStringList members = normalized_members(group_ids);
  validate_active_members(members, active);
  reject_duplicate_set(members, std::nullopt, active);
  const QString now = utc_now();
  // The id is fixed during planning, so applying the plan, reverting it and applying it again all
  // concern the same rule id.
  const TimetableRule rule{.id = new_id(),
                           .name = required_text(name, u"Ütközési csoport neve"_s),
                           .rule_type = STUDENT_CONFLICT_GROUP_RULE_TYPE.toString(),
                           .requirement_level = u"mandatory"_s,
                           .targets = {.groups = members},
                           .active = active,
                           .priority = 100,
                           .notes = notes.trimmed(),
                           .created_at = now,
                           .updated_at = now};
  validate_rule_definition(rule);
  return ConflictGroupPlan{
      .rule_id = rule.id,
      .after = rule,
      .delta = membership_delta({}, members),
      .base_signature = signature(std::nullopt),
      .contradictions = active ? parallel_contradictions(members, project().timetable_rules)
                               : QList<ParallelContradiction>{}};
}

ConflictGroupPlan ConflictGroupService::plan_edit(const QString& rule_id, const ConflictGroupEdit& edit) const {
  const TimetableRule& before = existing_group_rule(rule_id);
  TimetableRule after = before;
  if (edit.name) after.name = required_text(*edit.name, u"Ütközési csoport neve"_s);
  if (edit.group_ids) after.targets.groups = normalized_members(*edit.group_ids);
  if (edit.notes) after.notes = edit.notes->trimmed();
  if (edit.active) after.active = *edit.active;
  // The checks see the merged rule, not just the edited fields. Switching an old rule to active
  // therefore checks its stored members too, even when the edit names none.
  validate_active_members(after.targets.groups, after.active);
  after.requirement_level = u"mandatory"_s;
  after.config = {};
  reject_duplicate_set(after.targets.groups, rule_id, after.active);
  validate_rule_definition(after);
  // The comparison must come before the new time is set; otherwise an edit that changes nothing
  // would still count as changed. It follows the resets of level and config, so a difference there
  // counts as a change.
  if (after != before) after.updated_at = utc_now();
  QList<ParallelContradiction> contradictions;
  if (after.active) {
    contradictions = parallel_contradictions(after.targets.groups, other_rules(project().timetable_rules, rule_id));
  }
  return ConflictGroupPlan{.rule_id = rule_id,
                           .before = before,
                           .after = after,
                           .delta = membership_delta(before.targets.groups, after.targets.groups),
                           .base_signature = signature(before),
                           .contradictions = std::move(contradictions)};
}

// The after side stays empty, which is what makes apply erase the rule.
ConflictGroupPlan ConflictGroupService::plan_delete(const QString& rule_id) const {
  const TimetableRule& before = existing_group_rule(rule_id);
  return ConflictGroupPlan{.rule_id = rule_id,
                           .before = before,
                           .delta = membership_delta(before.targets.groups, {}),
                           .base_signature = signature(before)};
}

// For a creation the expected side is empty, so an existing rule with that id is refused;
// reverting it expects the created rule and erases it. Since the update time is part of the
// signature, a rule that was edited and then set back by hand is still refused if its time has
// moved on.
void ConflictGroupService::apply(const ConflictGroupPlan& plan, bool use_after) {
  const std::optional<TimetableRule>& expected = use_after ? plan.before : plan.after;
  const std::optional<TimetableRule>& target = use_after ? plan.after : plan.before;
  const TimetableRule* live = project().timetable_rules.find(plan.rule_id);
  const std::optional<TimetableRule> current = live ? std::optional<TimetableRule>(*live) : std::nullopt;
  if (signature(current) != signature(expected)) {
    throw ReferentialIntegrityError(u"Az előnézet óta az ütközési csoport megváltozott; frissítsd az előnézetet."_s);
  }
  ProjectAggregate candidate = project();
  if (target) {
    candidate.timetable_rules.insert_or_assign(plan.rule_id, *target);
  } else {
    candidate.timetable_rules.erase(plan.rule_id);
  }
  // The signature covers this one rule only. Parallel rules may have changed since the plan was
  // made, so they are checked again here; a deletion or an inactive target cannot contradict them.
  if (target && target->active &&
      !parallel_contradictions(target->targets.groups, other_rules(candidate.timetable_rules, plan.rule_id))
           .isEmpty()) {
    throw ValidationError(u"Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak."_s);
  }
  RuleService(projects_).commit(std::move(candidate));
}

TimetableRule ConflictGroupService::create(const QString& name, const QStringList& group_ids, const QString& notes,
                                           bool active) {
  const ConflictGroupPlan plan = plan_create(name, group_ids, notes, active);
  apply(plan);
  return project().timetable_rules.at(plan.rule_id);
}

TimetableRule ConflictGroupService::copy(const QString& rule_id) {
  // This has to be a copy: create commits a changed project, and a reference to the stored rule
  // might not outlive that.
  const TimetableRule source = existing_group_rule(rule_id);
  // The copy has the same members as its source, so an active one would be refused as a duplicate
  // whenever the source is active.
  return create(source.name + u" másolata"_s, source.targets.groups, source.notes, false);
}

}  // namespace zorvek
