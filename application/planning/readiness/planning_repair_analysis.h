#pragma once

#include "application/planning/readiness/planning_repairs.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The stable id of a repair action: the id code, ":" and the first 16 hexadecimal digits of
// the SHA-256 of the code and the distinct values in code-point order, joined by NUL. The
// same set of values gives the same id whatever their order and repetition.
QString planning_repair_action_id(const QString& id_code, const QStringList& values);

// What can be prepared before a planning run of the cards (every card of the project when
// none are given): mandatory teacher daily minimums and mandatory subject time windows named
// as preferences to soften, afternoon cards to take out of automatic planning, and findings
// for a person to review (linked units mixing afternoon and regular lessons, class daily
// maximums beyond the profile's latest lesson, preflight problems). Applicable actions come
// first, then by folded title and id. Reads only and never fails on data problems.
PlanningRepairReport analyze_planning_repairs(const ProjectAggregate& project,
                                              const std::optional<QStringList>& card_ids = std::nullopt);

}  // namespace zorvek
