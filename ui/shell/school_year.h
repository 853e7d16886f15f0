#pragma once

#include <QDate>
#include <QString>

namespace zorvek {

// The school year that a new project plans, "YYYY/YYYY": from June on the year that starts
// in the coming September (timetables are planned in the summer before), before June the
// year that is running.
QString planned_school_year(const QDate& today);

}  // namespace zorvek
