#pragma once

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>

namespace zorvek {

// What a weekly timetable says by listing groups of one class in the same lesson: they run
// side by side (class splits, a grade's language groups). Gives the mandatory parallel-group
// rules that record it for the built, fully placed project, one per set of groups that the
// timetable holds together, so that those lessons are no clash of the class. A set whose
// groups also meet apart in ways the rule would have to pair across times is narrowed to its
// subjects, then also to its teachers; when even that would pair lessons at different times
// it gets no rule, and the checks report those lessons as the timetable shows them.
QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp);

}  // namespace zorvek
