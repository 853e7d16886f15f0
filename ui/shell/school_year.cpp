/*
 * Derives the label from month and year alone: May 2025 gives 2024/2025, June 2025 gives
 * 2025/2026.
 */
#include "ui/shell/school_year.h"

namespace zorvek {

QString planned_school_year(const QDate& today) {
  const int first = today.month() >= 6 ? today.year() : today.year() - 1;
  return QStringLiteral("%1/%2").arg(QString::number(first), QString::number(first + 1));
}

}  // namespace zorvek
