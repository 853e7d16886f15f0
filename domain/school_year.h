#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace zorvek {

// The dates of a school year "YYYY/YYYY", in one place for the new project, the timetable
// weeks and the output's validity period.

// The school year that a new project plans, "YYYY/YYYY": from June on the year that starts
// in the coming September (timetables are planned in the summer before), before June the
// year that is running.
QString default_school_year(const QDate& today = QDate::currentDate());

// The default first and last day of a school year "YYYY/YYYY": 1 September of the first
// year and 18 June of the second. Raises ValidationError "A tanév két egymást követő évből
// áll." when the years are not consecutive, and "Érvénytelen tanév: „{text}”." when the text
// is not two years (1 to 9999) separated by "/".
std::pair<QString, QString> school_year_period_dates(const QString& school_year);

// The default validity period of a school year "YYYY/YYYY": 1 September of the first year to
// 18 June of the second. Raises ValidationError like school_year_period_dates.
std::pair<QDate, QDate> school_year_validity_dates(const QString& school_year);

// The period assumed when the school year cannot be read: 1 September of the given calendar
// year to 18 June of the next.
std::pair<QDate, QDate> calendar_year_validity_dates(int year);

// The first Monday on or after 1 September of the school year's start year (the number
// before the first "/"); an unreadable start year, or one outside 1 to 9999, counts as the
// current calendar year.
QDate school_year_first_monday(const QString& school_year);

}  // namespace zorvek
