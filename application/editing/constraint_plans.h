#pragma once

#include "domain/rule_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

// The managed rules of the teacher editor before and after one save, for the teachers saved.
struct TeacherConstraintsPlan {
  QStringList teacher_ids{};  // sorted, without repeats
  QList<TimetableRule> before{};
  QList<TimetableRule> after{};

  bool operator==(const TeacherConstraintsPlan&) const = default;
  bool changed() const { return before != after; }
};

// The managed rules of one other editor before and after one save. The rules replaced are
// those that the kind's predicate claims for each of scope_ids, or for entity_id when the
// scope is empty.
struct EntityConstraintsPlan {
  QString entity_kind{};  // one of ENTITY_CONSTRAINT_KINDS
  QString entity_id{};
  QList<TimetableRule> before{};
  QList<TimetableRule> after{};
  QStringList scope_ids{};

  bool operator==(const EntityConstraintsPlan&) const = default;
  bool changed() const { return before != after; }
  QStringList claimed_ids() const { return scope_ids.isEmpty() ? QStringList{entity_id} : scope_ids; }
};

// What a set of rules means, without names, ids, priorities, notes, versions and times: the
// sorted forms of (type, level, configuration, normalised targets, active flag). A planner
// whose new rules mean what the old ones meant keeps the old ones untouched.
QStringList rule_semantics(const QList<TimetableRule>& rules);
// The teacher editor's coarser form: (identity, level, active flag) of each rule.
QStringList teacher_constraint_semantics(const QList<TimetableRule>& rules);
// The identity under which the teacher editor reuses a rule: the teacher, the type and the
// limit, or for an unavailability the profile, weekday, start and end.
QString teacher_rule_identity(const TimetableRule& rule);

}  // namespace zorvek
