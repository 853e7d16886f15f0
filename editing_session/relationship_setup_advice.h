#pragma once

#include "application/checks/compound_planning_graph.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>

#include <utility>

namespace zorvek {

// One problem of a rule's setup and what to do about it.
using SetupAdvice = std::pair<QString, QString>;

// The setup advice of an active, mandatory parallel-group rule: the linked-unit issues that
// name it, a duplicate rule over the same groups, and shared teachers whose parallel cards
// name different rooms. Any other rule gets none. The graph is the project's compiled
// compound graph, compiled once by the caller for all the rules it advises on.
QList<SetupAdvice> relationship_setup_advice(const ProjectAggregate& project, const TimetableRule& rule,
                                             const CompoundPlanningGraph& graph);

}  // namespace zorvek
