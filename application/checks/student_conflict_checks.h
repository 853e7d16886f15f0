#pragma once

#include "application/checks/held_collection.h"
#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"
#include "domain/student_conflict_pairs.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// Student conflict groups: well formed, not contradicting a mandatory parallel rule, and
// respected by the timetable. The rule side is kept between calls: it reads only the rules
// and the groups, which previews never change.
class StudentConflictChecks {
 public:
  StudentConflictChecks() = default;
  StudentConflictChecks(const StudentConflictChecks&) = delete;
  StudentConflictChecks& operator=(const StudentConflictChecks&) = delete;

  // Why a student conflict group rule cannot be used, ascending; empty for a usable one.
  static QStringList student_conflict_invalid_reasons(const ProjectAggregate& project, const TimetableRule& rule);
  std::vector<CheckIssue> student_conflict_group_issues(const ProjectAggregate& project,
                                                        const std::vector<PlacementFact>& facts);
  std::vector<CheckIssue> student_conflict_group_issues(const ProjectAggregate& project,
                                                        const std::vector<const PlacementFact*>& facts);

 private:
  // The findings about the conflict rules themselves and, per conflicting group pair, what
  // its overlap findings name.
  struct ConflictRules {
    struct PairFindings {
      GroupPair pair;
      QStringList rule_ids;
      QString description;
    };
    std::vector<CheckIssue> rule_issues;
    std::vector<PairFindings> pairs;
    QSet<QString> paired_groups;
  };
  struct ConflictRulesKey {
    HeldCollection<OrderedMap<QString, TimetableRule>> rules;
    HeldCollection<OrderedMap<QString, Group>> groups;
  };
  const ConflictRules& conflict_rules_of(const ProjectAggregate& project);

  std::optional<ConflictRulesKey> rules_key_;
  ConflictRules rules_value_;
};

}  // namespace zorvek
