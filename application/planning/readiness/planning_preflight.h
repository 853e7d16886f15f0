#pragma once

#include "application/checks/compound_planning_graph.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// One problem that keeps cards out of automatic planning, with what the user reads: what
// happened, what blocks and what to do.
struct PlanningPreflightIssue {
  QString code{};  // a compound graph code, a capacity code, "lesson_card_missing" or a card check
  QString what_happened_hu{};
  QString blocker_hu{};
  QString guidance_hu{};
  QStringList card_ids{};
  QStringList rule_ids{};
  QString target_kind{};  // "groups" for the class capacity issue; else empty
  QString target_id{};

  bool operator==(const PlanningPreflightIssue&) const = default;
};

// Every problem of the checked cards at once, with the cards quarantined together with the
// whole linked units around them. The graph is returned so that the run need not compile it
// again.
struct PlanningPreflightReport {
  CompoundPlanningGraph graph{};
  std::vector<PlanningPreflightIssue> issues{};  // by code, cards and rules; ties in check order
  QStringList blocked_card_ids{};                // sorted; a subset of selected_card_ids
  QStringList selected_card_ids{};               // the distinct checked ids, sorted

  bool operator==(const PlanningPreflightReport&) const = default;
};

// The preflight of the given cards (every card of the project when none are given): broken
// mandatory relations, weekly class capacity, teachers' mandatory time windows and missing
// references. Reads only and never fails on data problems.
PlanningPreflightReport run_planning_preflight(const ProjectAggregate& project,
                                               const std::optional<QStringList>& card_ids = std::nullopt);

// The capacity part alone: classes whose weekly lessons cannot fit their profiles' slots and
// teachers whose mandatory time windows leave too few slots, in check order.
std::vector<PlanningPreflightIssue> planning_capacity_issues(const ProjectAggregate& project,
                                                             const QStringList& selected,
                                                             const CompoundPlanningGraph& graph);

}  // namespace zorvek
