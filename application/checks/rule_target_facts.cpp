/*
 * Indexes the given facts by teacher and by class as positions in the list, then answers a rule
 * with the merged positions of its targets. The result is a first narrowing and may hold facts the
 * rule does not select. The list of facts is held by reference and must outlive this object.
 */
#include "application/checks/rule_target_facts.h"

#include "domain/project_aggregate.h"
#include "domain/rule_catalog.h"
#include "domain/rule_records.h"

#include <algorithm>

namespace zorvek {

RuleTargetFacts::RuleTargetFacts(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts)
    : facts_(facts) {
  for (int position = 0; position < static_cast<int>(facts.size()); ++position) {
    const PlacementFact& fact = *facts[static_cast<std::size_t>(position)];
    if (fact.card == nullptr) continue;  // never selected
    for (const QString& teacher : fact.card->all_teacher_ids()) by_teacher_[teacher].push_back(position);
    for (const QString& class_id : fact_class_ids(project, fact)) by_class_[class_id].push_back(position);
  }
}

const std::vector<const PlacementFact*>* RuleTargetFacts::candidates(const TimetableRule& rule) {
  if (rule.rule_type == u"group_placement_policy" || rule.rule_type == ROOM_PREFERENCE_RULE_TYPE) return nullptr;
  // Teachers take precedence: a rule that names both teachers and classes is narrowed by its
  // teachers alone.
  if (!rule.targets.teachers.isEmpty()) return union_of(by_teacher_, rule.targets.teachers);
  if (!rule.targets.classes.isEmpty()) return union_of(by_class_, rule.targets.classes);
  return nullptr;
}

const std::vector<const PlacementFact*>* RuleTargetFacts::union_of(const QHash<QString, std::vector<int>>& positions,
                                                                   const QStringList& ids) {
  std::vector<int> merged;
  for (const QString& id : ids) {
    const auto found = positions.constFind(id);
    if (found != positions.constEnd()) merged.insert(merged.end(), found->begin(), found->end());
  }
  // Sorting positions restores the order of the facts, and a lesson shared by two target teachers
  // is kept once: {0, 4} and {2, 4} become 0, 2, 4.
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  // The returned pointer leads to this one buffer, so the next narrowed call overwrites the
  // earlier answer. Targets without lessons give an empty list, which differs from null, the sign
  // for all facts.
  narrowed_.clear();
  narrowed_.reserve(merged.size());
  for (const int position : merged) narrowed_.push_back(facts_[static_cast<std::size_t>(position)]);
  return &narrowed_;
}

}  // namespace zorvek
