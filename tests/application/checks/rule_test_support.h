#pragma once

#include "tests/application/checks/check_fixture.h"
#include "tests/application/checks/detached_checks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zorvek::testing {

// The findings of one rule of the project over all of its placements.
inline std::vector<CheckIssue> rule_findings(const ProjectAggregate& project, const QString& rule_id,
                                             bool allow_incomplete_relations = false) {
  DetachedChecks checks(project, 1);
  const ProjectAggregate& checked = checks.owner.project();
  const std::vector<PlacementFact> facts = placement_facts(checked);
  return checks.service.rule_checks().evaluate_rule(checked, facts, checked.timetable_rules.at(rule_id),
                                                    allow_incomplete_relations);
}

// Each finding as "check type:violation value:affected ids", in the order found.
inline QStringList outline(const std::vector<CheckIssue>& issues) {
  QStringList lines;
  for (const CheckIssue& issue : issues) {
    lines << QStringLiteral("%1:%2:%3").arg(issue.check_type).arg(issue.violation_value).arg(issue.affected_ids.join(u','));
  }
  return lines;
}

// One school set up by `build`, whose rule "r" is expected to give `expected` findings.
struct RuleCase {
  const char* name;
  std::function<void(CheckProject&)> build;
  QStringList expected;
};

inline void expect_rule_cases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& rule_case : cases) {
    SCOPED_TRACE(rule_case.name);
    CheckProject school;
    rule_case.build(school);
    EXPECT_EQ(outline(rule_findings(school.project, "r")).join(u" | ").toStdString(),
              rule_case.expected.join(u" | ").toStdString());
  }
}

}  // namespace zorvek::testing
