#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// The weeks that the capacity findings judge, and how their texts name one. A school of A and
// B weeks (switched on, or holding lessons of one of the weeks) is judged in each week and the
// text says which ("(A hét)"); a school of one week has that week only, judged once, and its
// texts name no week, for there is no other to tell it from.
QStringList capacity_weeks(const ProjectAggregate& project);

// " (A hét)" for week "A" of a school of A and B weeks; empty in a school of one week.
QString capacity_week_note(const ProjectAggregate& project, const QString& week);

}  // namespace zorvek
