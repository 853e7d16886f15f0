/*
 * Writes controlled import values in two forms: plain text for people and canonical data for
 * records. Both go through the alternatives of the variant in turn, and an absent value matches
 * none and reaches the empty return at the end. The two date-time texts share time_text and differ
 * in the separator and the UTC offset.
 */
#include "importing/import_scalar.h"

#include <algorithm>

namespace zorvek {

namespace {

QString time_text(const QTime& time, QChar separator_before) {
  QString text = separator_before + time.toString(QStringLiteral("HH:mm:ss"));
  // Milliseconds are widened to six digits: 7 ms becomes 7000 and is written as .007000.
  if (time.msec() != 0) text += QStringLiteral(".%1").arg(time.msec() * 1000, 6, 10, QChar(u'0'));
  return text;
}

}  // namespace

QString scalar_text(const ImportScalar& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  if (const auto* integer = std::get_if<qint64>(&value)) return QString::number(*integer);
  if (const auto* boolean = std::get_if<bool>(&value)) return *boolean ? QStringLiteral("True") : QStringLiteral("False");
  if (const auto* decimal = std::get_if<ImportDecimal>(&value)) return decimal->to_plain_text();
  if (const auto* date = std::get_if<QDate>(&value)) return date->toString(QStringLiteral("yyyy-MM-dd"));
  if (const auto* date_time = std::get_if<QDateTime>(&value)) {
    return date_time->date().toString(QStringLiteral("yyyy-MM-dd")) + time_text(date_time->time(), u' ');
  }
  return QString();
}

QString iso_date_time_text(const QDateTime& value) {
  QString text = value.date().toString(QStringLiteral("yyyy-MM-dd")) + time_text(value.time(), u'T');
  // A time whose spec is not Qt::UTC gets no offset, so its text does not tell the zone.
  if (value.timeSpec() == Qt::UTC) text += QStringLiteral("+00:00");
  return text;
}

CanonicalData canonical_scalar(const ImportScalar& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  if (const auto* integer = std::get_if<qint64>(&value)) return *integer;
  if (const auto* boolean = std::get_if<bool>(&value)) return *boolean;
  // The wrapping keeps the decimal 1.5 apart from the text "1.5".
  if (const auto* decimal = std::get_if<ImportDecimal>(&value)) {
    return CanonicalData::map({{QStringLiteral("$decimal"), decimal->to_plain_text()}});
  }
  if (const auto* date = std::get_if<QDate>(&value)) return CanonicalData(*date);
  if (const auto* date_time = std::get_if<QDateTime>(&value)) {
    return CanonicalData::map({{QStringLiteral("$iso"), iso_date_time_text(*date_time)}});
  }
  return CanonicalData();
}

CanonicalData canonical_items(const ImportItems& items) {
  CanonicalData::List list;
  list.reserve(items.size());
  for (const auto& [key, value] : items) list.emplace_back(CanonicalData::List{key, canonical_scalar(value)});
  return CanonicalData(std::move(list));
}

ImportItems sorted_by_key(ImportItems items) {
  // QString's < compares code units, so the order does not depend on the user's locale.
  std::stable_sort(items.begin(), items.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  return items;
}

}  // namespace zorvek
