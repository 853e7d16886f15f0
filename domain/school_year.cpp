/*
 * Turns a school-year label into its dates and picks the label for a given day. Reading is strict
 * in school_year_period_dates, which throws on a bad label and whose ISO texts
 * school_year_validity_dates parses back into dates. school_year_first_monday reads the start year
 * by itself and falls back to the current year instead of throwing.
 */
#include "domain/school_year.h"

#include "domain/errors.h"

#include <QStringView>

#include <optional>

namespace zorvek {
namespace {

std::optional<int> year_of(QStringView text) {
  bool ok = false;
  const int year = text.trimmed().toInt(&ok);
  // With both years capped at 9999, "9999/10000" is refused although its years are consecutive.
  if (!ok || year < 1 || year > 9999) return std::nullopt;
  return year;
}

// Zero padding keeps the year four characters wide, as Qt::ISODate needs: 987 becomes "0987".
QString four_digits(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

}  // namespace

QString default_school_year(const QDate& today) {
  // 31 May 2025 gives "2024/2025", 1 June 2025 gives "2025/2026".
  const int first = today.month() >= 6 ? today.year() : today.year() - 1;
  return QStringLiteral("%1/%2").arg(QString::number(first), QString::number(first + 1));
}

std::pair<QString, QString> school_year_period_dates(const QString& school_year) {
  const QString text = school_year.trimmed();
  const qsizetype slash = text.indexOf(u'/');
  const std::optional<int> first = slash < 0 ? std::nullopt : year_of(QStringView(text).left(slash));
  // The split is at the first slash, so in "2025/2026/27" the second part is "2026/27", which is
  // no number.
  const std::optional<int> second = slash < 0 ? std::nullopt : year_of(QStringView(text).mid(slash + 1));
  if (!first || !second) throw ValidationError(QStringLiteral("Érvénytelen tanév: „%1”.").arg(school_year));
  if (*second != *first + 1) throw ValidationError(QStringLiteral("A tanév két egymást követő évből áll."));
  return {four_digits(*first) + QStringLiteral("-09-01"), four_digits(*second) + QStringLiteral("-06-18")};
}

std::pair<QDate, QDate> school_year_validity_dates(const QString& school_year) {
  const auto [start, end] = school_year_period_dates(school_year);
  return {QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate)};
}

std::pair<QDate, QDate> calendar_year_validity_dates(int year) {
  return {QDate(year, 9, 1), QDate(year + 1, 6, 18)};
}

QDate school_year_first_monday(const QString& school_year) {
  const QString trimmed = school_year.trimmed();
  bool ok = false;
  // Without a slash indexOf gives -1 and left(-1) keeps the whole text, so a bare "2025" is read
  // as 2025.
  int year = trimmed.left(trimmed.indexOf(u'/')).trimmed().toInt(&ok);
  if (!ok || year < 1 || year > 9999) year = QDate::currentDate().year();
  // 1 September 2026 is a Tuesday (2), so 6 days are added, giving the 7th; the final % 7 turns a
  // Monday's 7 into 0.
  const QDate first_september(year, 9, 1);
  // Days from 1 September to the Monday on or after it; dayOfWeek counts Monday as 1.
  return first_september.addDays((7 - (first_september.dayOfWeek() - 1)) % 7);
}

}  // namespace zorvek
