#pragma once

#include "application/planning/readiness/planning_test_report.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

// What the readiness test is given besides the project and the cards.
struct PlanningTestOptions {
  // Check issues of the current placements; only errors on locked selected cards are used.
  std::vector<CheckIssue> placement_issues{};
  // Also run the exact resource core test when nothing RED was found.
  bool include_exact_resource_test = false;
  // Called on the caller's thread after each check: (checks done, checks in all, stage).
  std::function<void(int done, int total, const QString& stage)> progress{};
  // Asked between the checks and, from a watcher thread, during the exact solve; when it
  // answers true the test ends with BatchPlanningCancelled.
  std::function<bool()> is_cancelled{};
};

// The readiness test of the cards (every card of the project when none are given): the
// preflight, the mandatory room lists, the weekly room minimums, the weekly capacity of
// teachers and classes with an exact matching test per teacher and week, the room that a
// mandatory late-start limit leaves a class or group, the locked cards that break a mandatory
// rule and, on request, the exact resource core test. RED findings are proven obstacles,
// YELLOW ones tight conditions; a GREEN report promises no solution. Reads only; failures of
// the preflight, the graph or the solver reach the caller.
PlanningTestReport analyze_planning_test(const ProjectAggregate& project,
                                         const std::optional<QStringList>& card_ids = std::nullopt,
                                         const PlanningTestOptions& options = {});

}  // namespace zorvek
