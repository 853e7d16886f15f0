/*
 * Applies or reverts planned constraint rules of teachers and other entities. The rules claimed by
 * a plan's ids must equal the side being replaced before they are exchanged for the other side.
 * The work is done on a copy of the project that is committed once at the end, so a mismatch
 * throws with nothing committed.
 */
#include "application/editing/constraint_appliers.h"

#include "application/editing/managed_rule_claims.h"
#include "domain/errors.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Replaces the claimed rules of the candidate by `replacement` after checking that they are
// exactly `expected`.
void replace_claimed(ProjectAggregate& candidate, const std::function<bool(const TimetableRule&)>& claims,
                     const QList<TimetableRule>& expected, const QList<TimetableRule>& replacement) {
  // Both sides are keyed by id, so order plays no part, but an extra, missing or altered rule
  // makes them unequal.
  QHash<QString, TimetableRule> claimed;
  for (const auto& [id, rule] : candidate.timetable_rules) {
    if (claims(rule)) claimed.insert(id, rule);
  }
  QHash<QString, TimetableRule> wanted;
  for (const TimetableRule& rule : expected) wanted.insert(rule.id, rule);
  if (claimed != wanted) throw ValidationError(u"A szerkesztett korlátozó szabályok időközben megváltoztak."_s);
  // Erasing all claimed rules first removes those without a successor: going from {r1, r2} to {r2,
  // r3} drops r1 and puts r2 back in its new form.
  for (const QString& id : claimed.keys()) candidate.timetable_rules.erase(id);
  for (const TimetableRule& rule : replacement) candidate.timetable_rules.insert_or_assign(rule.id, rule);
}

}  // namespace

void apply_teacher_constraints(RuleService& rules, const TeacherConstraintsPlan& plan, bool use_after) {
  ProjectAggregate candidate = rules.projects().project();
  replace_claimed(
      candidate,
      [&](const TimetableRule& rule) {
        return std::any_of(plan.teacher_ids.begin(), plan.teacher_ids.end(),
                           [&](const QString& id) { return is_managed_teacher_rule(rule, id); });
      },
      use_after ? plan.before : plan.after, use_after ? plan.after : plan.before);
  rules.commit(std::move(candidate));
}

void apply_entity_constraints(RuleService& rules, const EntityConstraintsPlan& plan, bool use_after) {
  apply_entity_constraints_batch(rules, {plan}, use_after);
}

// All plans work on the same candidate, so a later plan is checked against the result of the
// earlier ones, and either all of them are committed or none.
void apply_entity_constraints_batch(RuleService& rules, const QList<EntityConstraintsPlan>& plans, bool use_after) {
  ProjectAggregate candidate = rules.projects().project();
  for (const EntityConstraintsPlan& plan : plans) {
    if (!is_entity_constraint_kind(plan.entity_kind)) throw ReferentialIntegrityError(u"Ismeretlen órarendi korlát."_s);
    const QStringList ids = plan.claimed_ids();
    replace_claimed(
        candidate,
        [&](const TimetableRule& rule) {
          return std::any_of(ids.begin(), ids.end(),
                             [&](const QString& id) { return is_claimed_by_kind(plan.entity_kind, rule, id); });
        },
        use_after ? plan.before : plan.after, use_after ? plan.after : plan.before);
  }
  rules.commit(std::move(candidate));
}

}  // namespace zorvek
