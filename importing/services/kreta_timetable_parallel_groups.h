#pragma once

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>

namespace zorvek {

// What a weekly timetable says by listing groups of one class in the same lesson: they run
// side by side (class splits, a grade's language groups). Gives the mandatory parallel-group
// rules that record it for the built, fully placed project, so that those lessons are no
// clash of the class. A set of groups that the timetable holds together gets one rule; where
// that rule would pair lessons at different times, even narrowed to the set's subjects,
// teachers and rooms, its groups are joined pair by pair instead (a block that also meets
// beside other groups). Lessons that no rule can join without pairing lessons at different
// times stay as the timetable shows them, and the checks report them.
QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp);

}  // namespace zorvek
