#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace zorvek {

// Whether the fact falls within the rule's targets: no non-empty target list (profiles,
// teachers, classes, groups, subjects, rooms) excludes it. A fact without a card never does.
bool rule_matches_fact_scope(const ProjectAggregate& project, const TimetableRule& rule, const PlacementFact& fact);
// The same with the fact's classes given.
bool rule_matches_fact_scope(const TimetableRule& rule, const PlacementFact& fact, const QStringList& class_ids);

// A rule's target list asked whether it holds an id; a long list is asked through a set
// made once. A rule of a large school often names every class (or teacher), and a list costs
// a comparison per id it holds for each question. The list must outlive this.
class TargetIds {
 public:
  TargetIds(const QStringList& ids, bool hashed);
  bool empty() const { return ids_.isEmpty(); }
  bool contains(const QString& id) const { return set_ ? set_->contains(id) : ids_.contains(id); }
  bool contains_any(const QStringList& ids) const;
  // judged_ids against this list.
  QStringList judged(const QStringList& ids) const;

 private:
  const QStringList& ids_;
  std::optional<QSet<QString>> set_{};
};

// The target test of rule_matches_fact_scope, and the ids and partitions the rule judges, for
// one rule asked about many facts, through TargetIds. The rule must outlive the matcher.
class RuleScopeMatcher {
 public:
  struct Options {
    bool judge_rooms = true;  // false: the rooms list does not narrow the scope
    bool hashed = true;       // false: every list is asked as it is (a single question)
  };
  explicit RuleScopeMatcher(const TimetableRule& rule) : RuleScopeMatcher(rule, Options{}) {}
  RuleScopeMatcher(const TimetableRule& rule, Options options);

  bool matches(const PlacementFact& fact, const QStringList& class_ids) const;
  bool matches(const ProjectAggregate& project, const PlacementFact& fact) const;
  // judged_ids against the rule's classes and teachers.
  QStringList judged_classes(const QStringList& ids) const { return classes_.judged(ids); }
  QStringList judged_teachers(const QStringList& ids) const { return teachers_.judged(ids); }
  // student_partitions under the rule.
  QStringList student_partitions(const ProjectAggregate& project, const PlacementFact& fact) const;

 private:
  TargetIds profiles_;
  TargetIds teachers_;
  TargetIds classes_;
  TargetIds groups_;
  TargetIds subjects_;
  TargetIds rooms_;
  bool judge_rooms_;
};

// Only the targeted ids when the rule names some: a rule about teacher T judges T, not whoever
// else teaches T's cards.
QStringList judged_ids(const QStringList& ids, const QStringList& targets);

// The student audiences of a fact under a rule: the targeted group, else the targeted
// classes, else the card's group, else each of its classes ("group:" / "class:" keys).
QStringList student_partitions(const ProjectAggregate& project, const PlacementFact& fact, const TimetableRule& rule);

// The class or group id a partition key names, without its "class:" / "group:" prefix (an id
// without a prefix is returned as it is).
QString partition_member_id(const QString& partition);
// The class whose students a partition key judges: the class itself, or the group's class.
QString partition_class_id(const ProjectAggregate& project, const QString& partition);

}  // namespace zorvek
