#pragma once

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>

#include <utility>

namespace zorvek {

// One problem of a rule's setup and what to do about it.
using SetupAdvice = std::pair<QString, QString>;

// The setup advice of an active, mandatory parallel-group rule: the linked-unit issues of the
// rule's own compiled graph, a duplicate rule over the same groups, and shared teachers whose
// parallel cards name different rooms. Any other rule gets none.
QList<SetupAdvice> relationship_setup_advice(const ProjectAggregate& project, const TimetableRule& rule);

}  // namespace zorvek
