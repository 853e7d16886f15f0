#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QStringList>

namespace zorvek {

// Whether the fact falls within the rule's targets: no non-empty target list (profiles,
// teachers, classes, groups, subjects, rooms) excludes it. A fact without a card never does.
bool rule_matches_fact_scope(const ProjectAggregate& project, const TimetableRule& rule, const PlacementFact& fact);
// The same with the fact's classes given.
bool rule_matches_fact_scope(const TimetableRule& rule, const PlacementFact& fact, const QStringList& class_ids);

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
