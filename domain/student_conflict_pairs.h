#pragma once

#include "domain/ordered_map.h"
#include "domain/records/resources.h"
#include "domain/rule_records.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <vector>

namespace zorvek {

// A mandatory rule of this type names groups that share students: no two of them may be taught
// at the same time.
inline constexpr QStringView STUDENT_CONFLICT_GROUP_RULE_TYPE =
    u"student_conflict_groups_not_same_time";

// Check types of conflict-group findings.
inline constexpr QStringView OVERLAP_CHECK_CODE = u"student_conflict_group_overlap";
inline constexpr QStringView INVALID_CHECK_CODE = u"student_conflict_group_invalid";
inline constexpr QStringView PARALLEL_CONTRADICTION_CHECK_CODE =
    u"student_conflict_group_parallel_contradiction";
// Why the planners leave a card unplaced because of a conflict group.
inline constexpr QStringView GENERATOR_OMISSION_REASON = OVERLAP_CHECK_CODE;

// Two distinct, non-empty group ids, the smaller (by code point) first; made by
// canonical_group_pair, so that A-B and B-A are the same value.
struct GroupPair {
  QString first;
  QString second;

  bool operator==(const GroupPair&) const = default;
  // Ascending pair order: by the first id, then the second, each by code point.
  friend bool operator<(const GroupPair& left, const GroupPair& right);
};

}  // namespace zorvek

template <>
struct std::hash<zorvek::GroupPair> {
  std::size_t operator()(const zorvek::GroupPair& pair) const noexcept {
    return qHashMulti(0, pair.first, pair.second);
  }
};

namespace zorvek {

// The rules a lookup is built from, given as a list of records or as the aggregate's rule map.
// It refers to the records, so it must not outlive them (pass it straight to a call).
class RuleSequence {
 public:
  // Implicit, so that either form can be passed where rules are asked for.
  RuleSequence(const QList<TimetableRule>& rules);
  RuleSequence(const OrderedMap<QString, TimetableRule>& rules);

  // The rules in ascending id order (code point order; equal ids keep their order).
  const std::vector<const TimetableRule*>& by_id() const { return rules_; }

 private:
  std::vector<const TimetableRule*> rules_;
};

// Each group pair, in ascending pair order, with the rules that join it in ascending id order.
using GroupPairRules = OrderedMap<GroupPair, QList<TimetableRule>>;

// The pair of two group ids. Raises std::logic_error when either is empty or both are
// equal: callers pass ids of a validated project, so that is a programming error.
GroupPair canonical_group_pair(const QString& first_group_id, const QString& second_group_id);
inline GroupPair canonical_pair(const QString& first_group_id, const QString& second_group_id) {
  return canonical_group_pair(first_group_id, second_group_id);
}

// Every pair of the distinct ids, in ascending pair order: A, B, C give AB, AC, BC.
QList<GroupPair> direct_group_pairs(const QStringList& group_ids);
inline QList<GroupPair> direct_pairs(const QStringList& group_ids) {
  return direct_group_pairs(group_ids);
}

// The student-conflict rules that join each pair of groups, by rule id.
struct ConflictPairLookup {
  OrderedMap<GroupPair, QStringList> provenance;

  // The ids of the rules joining the two groups; empty for an empty or repeated id and for
  // groups that no rule joins.
  QStringList rules_for(const QString& first, const QString& second) const;
  bool conflicts(const QString& first, const QString& second) const;
};

// The lookup of the active student-conflict rules (only the mandatory ones unless told
// otherwise) that name at least two groups without repeats. Group existence is not tested.
ConflictPairLookup build_pair_lookup(const RuleSequence& rules, bool require_mandatory = true);

// Whether the rule may be used as a hard constraint: an active, mandatory, named conflict group
// with an empty configuration that names two or more distinct, existing, active groups and
// nothing else.
bool valid_student_conflict_rule(const TimetableRule& rule,
                                 const OrderedMap<QString, Group>& groups);

// Pairs of groups kept apart by the usable student-conflict rules. Only pairs inside one rule's
// own group list count: rules joining A-B and B-C do not join A and C.
GroupPairRules build_student_conflict_pair_lookup(const RuleSequence& rules,
                                                  const OrderedMap<QString, Group>& groups);

// Pairs of groups joined by the active mandatory parallel-groups rules.
GroupPairRules build_mandatory_parallel_pair_lookup(const RuleSequence& rules);

struct ParallelContradiction {
  QString rule_id;
  GroupPair pair;

  bool operator==(const ParallelContradiction&) const = default;
};

// The mandatory parallel rules that join two of the candidate groups, one entry per rule and
// pair, pairs ascending and rules by id; empty when nothing contradicts keeping them apart.
QList<ParallelContradiction> parallel_contradictions(const QStringList& candidate_group_ids,
                                                     const RuleSequence& rules);

}  // namespace zorvek
