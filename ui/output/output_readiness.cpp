/*
 * Gives the first and last validity day of a school year, from its text or its starting calendar
 * year.
 */
#include "ui/output/output_readiness.h"

#include "data/project_factory.h"

namespace zorvek {

std::pair<QDate, QDate> school_year_validity_dates(const QString& school_year) {
  const auto [start, end] = school_year_period_dates(school_year);
  return {QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate)};
}

// 2024 gives 1 September 2024 to 18 June 2025.
std::pair<QDate, QDate> calendar_year_validity_dates(int year) {
  return {QDate(year, 9, 1), QDate(year + 1, 6, 18)};
}

}  // namespace zorvek
