/*
 * Expands rules that name several groups into lookups keyed by pairs of groups. RuleSequence puts
 * the rules in id order, direct_group_pairs splits each rule's groups into canonical pairs, and a
 * std::map gathers the rules per pair before the result is filled in ascending pair order. The
 * lookups differ in which rules they admit. parallel_contradictions then matches candidate pairs
 * against the mandatory parallel rules.
 */
#include "domain/student_conflict_pairs.h"

#include "domain/rule_catalog.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

constexpr QStringView PARALLEL_GROUPS_RULE_TYPE = u"parallel_groups_same_time";

bool is_mandatory(const TimetableRule& rule) {
  // The first entry of REQUIREMENT_LEVELS has to stay the mandatory level; reordering that list
  // would change which rules count here.
  return rule.requirement_level == REQUIREMENT_LEVELS[0];
}

bool has_distinct_ids(const QStringList& ids) {
  // The set swallows repeats, so the sizes agree only when no id occurs twice.
  return QSet<QString>(ids.begin(), ids.end()).size() == ids.size();
}

void sort_by_id(std::vector<const TimetableRule*>& rules) {
  std::stable_sort(rules.begin(), rules.end(),
                   [](const TimetableRule* left, const TimetableRule* right) {
                     return code_point_less(left->id, right->id);
                   });
}

// Appends every rule that `counts` to the pairs of its groups; pairs come out ascending.
template <class Counts>
GroupPairRules pair_lookup(const RuleSequence& rules, Counts counts) {
  // The std::map supplies the ascending pair order; the rules of one pair keep the id order in
  // which the loop meets them.
  std::map<GroupPair, QList<TimetableRule>> pairs;
  for (const TimetableRule* rule : rules.by_id()) {
    if (!counts(*rule)) continue;
    for (const GroupPair& pair : direct_group_pairs(rule->targets.groups)) {
      // The rule is stored by value, once per pair it joins, so the lookup stays usable after the
      // records behind the RuleSequence are gone.
      pairs[pair].append(*rule);
    }
  }
  GroupPairRules lookup;
  for (auto& [pair, joined] : pairs) lookup.insert_or_assign(pair, std::move(joined));
  return lookup;
}

}  // namespace

bool operator<(const GroupPair& left, const GroupPair& right) { return code_point_pair_less(left, right); }

RuleSequence::RuleSequence(const QList<TimetableRule>& rules) {
  rules_.reserve(static_cast<std::size_t>(rules.size()));
  for (const TimetableRule& rule : rules) rules_.push_back(&rule);
  sort_by_id(rules_);
}

RuleSequence::RuleSequence(const OrderedMap<QString, TimetableRule>& rules) {
  rules_.reserve(rules.size());
  for (const auto& entry : rules) rules_.push_back(&entry.second);
  sort_by_id(rules_);
}

GroupPair canonical_group_pair(const QString& first_group_id, const QString& second_group_id) {
  if (first_group_id.isEmpty() || second_group_id.isEmpty() || first_group_id == second_group_id) {
    throw std::logic_error("A conflict pair requires two distinct group IDs.");
  }
  // Whichever way round the ids are passed, the key is the same: (B, A) and (A, B) both give A-B.
  if (code_point_less(second_group_id, first_group_id)) return {second_group_id, first_group_id};
  return {first_group_id, second_group_id};
}

QList<GroupPair> direct_group_pairs(const QStringList& group_ids) {
  // Dropping repeats first means canonical_group_pair never gets two equal ids. An empty id next
  // to another id still makes it throw, while a list with fewer than two distinct ids gives no
  // pairs.
  const QStringList ids = sorted_distinct(group_ids);
  QList<GroupPair> pairs;
  for (qsizetype i = 0; i < ids.size(); ++i) {
    for (qsizetype j = i + 1; j < ids.size(); ++j) {
      pairs.append(canonical_group_pair(ids[i], ids[j]));
    }
  }
  return pairs;
}

QStringList ConflictPairLookup::rules_for(const QString& first, const QString& second) const {
  // These cases must be answered before canonical_group_pair, which throws on them.
  if (first.isEmpty() || second.isEmpty() || first == second) return {};
  const QStringList* ids = provenance.find(canonical_group_pair(first, second));
  return ids ? *ids : QStringList();
}

bool ConflictPairLookup::conflicts(const QString& first, const QString& second) const {
  return !rules_for(first, second).isEmpty();
}

ConflictPairLookup build_pair_lookup(const RuleSequence& rules, bool require_mandatory) {
  std::map<GroupPair, std::set<QString, decltype(&code_point_less)>> pairs;
  for (const TimetableRule* rule : rules.by_id()) {
    const QStringList& groups = rule->targets.groups;
    // Looser than valid_student_conflict_rule: name, configuration and other targets are not
    // looked at. A rule that repeats a group is skipped as a whole, not reduced to its distinct
    // groups.
    const bool counts = rule->active && rule->rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE &&
                        (!require_mandatory || is_mandatory(*rule)) && groups.size() >= 2 &&
                        has_distinct_ids(groups);
    if (!counts) continue;
    for (const GroupPair& pair : direct_group_pairs(groups)) {
      // The set's comparator is a function pointer and must be handed over on creation; a set made
      // by pairs[pair] would hold a null one. Rules sharing an id leave a single entry.
      pairs.try_emplace(pair, &code_point_less).first->second.insert(rule->id);
    }
  }
  ConflictPairLookup lookup;
  for (const auto& [pair, ids] : pairs) {
    lookup.provenance.insert_or_assign(pair, QStringList(ids.begin(), ids.end()));
  }
  return lookup;
}

bool valid_student_conflict_rule(const TimetableRule& rule,
                                 const OrderedMap<QString, Group>& groups) {
  const RuleTargets& targets = rule.targets;
  const bool only_groups = targets.teachers.isEmpty() && targets.classes.isEmpty() &&
                           targets.subjects.isEmpty() && targets.rooms.isEmpty() &&
                           targets.schedule_profiles.isEmpty();
  // One missing or inactive group disqualifies the whole rule. all_of is also true for an empty
  // list, which the size check below rejects.
  const bool groups_usable =
      std::all_of(targets.groups.begin(), targets.groups.end(), [&groups](const QString& id) {
        const Group* group = groups.find(id);
        return group && group->active;
      });
  return rule.active && rule.rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE && is_mandatory(rule) &&
         !rule.name.trimmed().isEmpty() && rule.config.isEmpty() && targets.groups.size() >= 2 &&
         has_distinct_ids(targets.groups) && only_groups && groups_usable;
}

GroupPairRules build_student_conflict_pair_lookup(const RuleSequence& rules,
                                                  const OrderedMap<QString, Group>& groups) {
  // The predicate holds groups by reference, which is enough because pair_lookup uses it only
  // during this call.
  return pair_lookup(rules, [&groups](const TimetableRule& rule) {
    return valid_student_conflict_rule(rule, groups);
  });
}

GroupPairRules build_mandatory_parallel_pair_lookup(const RuleSequence& rules) {
  return pair_lookup(rules, [](const TimetableRule& rule) {
    // Groups are not checked for repeats or existence here; direct_group_pairs drops the repeats.
    return rule.active && rule.rule_type == PARALLEL_GROUPS_RULE_TYPE && is_mandatory(rule);
  });
}

QList<ParallelContradiction> parallel_contradictions(const QStringList& candidate_group_ids,
                                                     const RuleSequence& rules) {
  const GroupPairRules parallel = build_mandatory_parallel_pair_lookup(rules);
  QList<ParallelContradiction> contradictions;
  // Candidate pairs come in the same ascending order as the lookup's.
  for (const GroupPair& pair : direct_group_pairs(candidate_group_ids)) {
    // With candidates A, B, C and a parallel rule on B, C, D, the lookup holds BC, BD and CD, so
    // only BC is reported.
    const QList<TimetableRule>* joined = parallel.find(pair);
    if (!joined) continue;
    for (const TimetableRule& rule : *joined) contradictions.append({rule.id, pair});
  }
  return contradictions;
}

}  // namespace zorvek
