/*
 * Decides which facts a rule is aimed at and which classes, teachers or student audiences it
 * judges in them. RuleScopeMatcher wraps each target list of the rule in a TargetIds and puts its
 * questions to those; the free functions build a matcher for a single question and therefore ask
 * for no sets. The lists are held by reference, so the rule has to stay alive and unchanged while
 * a matcher is in use.
 */
#include "application/checks/rule_scope.h"

#include <algorithm>

namespace zorvek {
namespace {

// Below this many ids a list is asked as fast as a set, without making one.
constexpr qsizetype SHORT_TARGET_LIST = 8;

}  // namespace

TargetIds::TargetIds(const QStringList& ids, bool hashed) : ids_(ids) {
  // A set is made from nine ids upwards; a list of eight is still searched one by one.
  if (hashed && ids.size() > SHORT_TARGET_LIST) set_.emplace(ids.begin(), ids.end());
}

bool TargetIds::contains_any(const QStringList& ids) const {
  return std::any_of(ids.begin(), ids.end(), [this](const QString& id) { return contains(id); });
}

QStringList TargetIds::judged(const QStringList& ids) const {
  // An empty target list means no restriction, so the ids come back whole. Otherwise the given ids
  // keep their order, and not that of the targets.
  if (empty()) return ids;
  QStringList kept;
  for (const QString& id : ids) {
    if (contains(id)) kept << id;
  }
  return kept;
}

RuleScopeMatcher::RuleScopeMatcher(const TimetableRule& rule, Options options)
    : profiles_(rule.targets.schedule_profiles, options.hashed),
      teachers_(rule.targets.teachers, options.hashed),
      classes_(rule.targets.classes, options.hashed),
      groups_(rule.targets.groups, options.hashed),
      subjects_(rule.targets.subjects, options.hashed),
      rooms_(rule.targets.rooms, options.hashed),
      judge_rooms_(options.judge_rooms) {}

// The target lists are joined by "and", the ids within one list by "or": a rule with teachers T1
// and T2 and subject S takes a lesson of S held by either teacher.
bool RuleScopeMatcher::matches(const PlacementFact& fact, const QStringList& class_ids) const {
  if (fact.card == nullptr) return false;
  const LessonCard& card = *fact.card;
  if (!profiles_.empty() && !profiles_.contains(fact.profile_id)) return false;
  if (!teachers_.empty() && !card.any_teacher_id([this](const QString& id) { return teachers_.contains(id); })) {
    return false;
  }
  if (!classes_.empty() && !classes_.contains_any(class_ids)) return false;
  // A card without a group fails as soon as the rule names groups, even if its whole class
  // contains one of them.
  if (!groups_.empty() && !(card.group_id && groups_.contains(*card.group_id))) return false;
  if (!subjects_.empty() && !subjects_.contains(card.subject_id)) return false;
  if (judge_rooms_ && !rooms_.empty() && !rooms_.contains_any(card.all_room_ids())) return false;
  return true;
}

bool RuleScopeMatcher::matches(const ProjectAggregate& project, const PlacementFact& fact) const {
  if (fact.card == nullptr) return false;
  return matches(fact, fact_class_ids(project, fact));
}

bool rule_matches_fact_scope(const ProjectAggregate& project, const TimetableRule& rule, const PlacementFact& fact) {
  return RuleScopeMatcher(rule, {.hashed = false}).matches(project, fact);
}

bool rule_matches_fact_scope(const TimetableRule& rule, const PlacementFact& fact, const QStringList& class_ids) {
  return RuleScopeMatcher(rule, {.hashed = false}).matches(fact, class_ids);
}

QStringList student_partitions(const ProjectAggregate& project, const PlacementFact& fact, const TimetableRule& rule) {
  return RuleScopeMatcher(rule, {.hashed = false}).student_partitions(project, fact);
}

// Reads the card without a null test, so the fact must have one. For a card of group g1 in class
// c1, a rule aimed at g1 gives "group:g1", a rule aimed at c1 gives "class:c1", and a rule aimed
// at neither gives "group:g1".
QStringList RuleScopeMatcher::student_partitions(const ProjectAggregate& project, const PlacementFact& fact) const {
  const std::optional<QString>& group = fact.card->group_id;
  if (group && !group->isEmpty() && groups_.contains(*group)) return {QStringLiteral("group:") + *group};
  const QStringList& classes = fact_class_ids(project, fact);
  QStringList partitions;
  if (!classes_.empty()) {
    for (const QString& id : classes) {
      if (classes_.contains(id)) partitions << QStringLiteral("class:") + id;
    }
    // When none of the fact's classes is targeted, control falls through to the card's own
    // audience instead of returning nothing.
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
  // A group id the project does not know falls through and is returned as it is, so callers can
  // receive an id that is no class.
  if (const Group* group = project.groups.find(id)) return group->class_id;
  return id;
}

QStringList judged_ids(const QStringList& ids, const QStringList& targets) {
  return TargetIds(targets, false).judged(ids);
}

}  // namespace zorvek
