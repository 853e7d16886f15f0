#include "application/checks/rule_scope.h"

#include <algorithm>

namespace zorvek {
namespace {

bool share_any(const QStringList& ids, const QStringList& targets) {
  return std::any_of(ids.begin(), ids.end(), [&targets](const QString& id) { return targets.contains(id); });
}

}  // namespace

bool rule_matches_fact_scope(const ProjectAggregate& project, const TimetableRule& rule, const PlacementFact& fact) {
  if (fact.card == nullptr) return false;
  return rule_matches_fact_scope(rule, fact, fact_class_ids(project, fact));
}

bool rule_matches_fact_scope(const TimetableRule& rule, const PlacementFact& fact, const QStringList& class_ids) {
  if (fact.card == nullptr) return false;
  const LessonCard& card = *fact.card;
  const RuleTargets& targets = rule.targets;
  if (!targets.schedule_profiles.isEmpty() && !targets.schedule_profiles.contains(fact.profile_id)) return false;
  if (!targets.teachers.isEmpty() && !share_any(card.all_teacher_ids(), targets.teachers)) return false;
  if (!targets.classes.isEmpty() && !share_any(class_ids, targets.classes)) return false;
  if (!targets.groups.isEmpty() && !(card.group_id && targets.groups.contains(*card.group_id))) return false;
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  if (!targets.rooms.isEmpty() && !share_any(card.all_room_ids(), targets.rooms)) return false;
  return true;
}

QStringList student_partitions(const ProjectAggregate& project, const PlacementFact& fact, const TimetableRule& rule) {
  const std::optional<QString>& group = fact.card->group_id;
  if (group && !group->isEmpty() && rule.targets.groups.contains(*group)) return {QStringLiteral("group:") + *group};
  const QStringList& classes = fact_class_ids(project, fact);
  QStringList partitions;
  if (!rule.targets.classes.isEmpty()) {
    for (const QString& id : classes) {
      if (rule.targets.classes.contains(id)) partitions << QStringLiteral("class:") + id;
    }
    if (!partitions.isEmpty()) return partitions;
  }
  if (group && !group->isEmpty()) return {QStringLiteral("group:") + *group};
  for (const QString& id : classes) partitions << QStringLiteral("class:") + id;
  return partitions;
}

QString partition_member_id(const QString& partition) {
  for (QStringView prefix : {u"class:", u"group:"}) {
    if (partition.startsWith(prefix)) return partition.mid(prefix.size());
  }
  return partition;
}

QString partition_class_id(const ProjectAggregate& project, const QString& partition) {
  const QString id = partition_member_id(partition);
  if (partition.startsWith(u"class:")) return id;
  if (const Group* group = project.groups.find(id)) return group->class_id;
  return id;
}

QStringList judged_ids(const QStringList& ids, const QStringList& targets) {
  if (targets.isEmpty()) return ids;
  QStringList kept;
  for (const QString& id : ids) {
    if (targets.contains(id)) kept << id;
  }
  return kept;
}

}  // namespace zorvek
