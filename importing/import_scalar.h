#pragma once

#include "fingerprints/canonical_data.h"
#include "importing/import_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <compare>
#include <utility>
#include <variant>
#include <vector>

namespace zorvek {

// One controlled value of the import engine: the details of a diagnostic, the metadata of a
// described file, a value of a parsed row. Absent, text, integer, boolean, exact decimal,
// date or date-time; never a list or a record, so no structure of a file can hide in it.
using ImportScalar = std::variant<std::monostate, QString, qint64, bool, ImportDecimal, QDate, QDateTime>;

// An ordered list of (key, value) pairs: details, metadata items and payloads.
using ImportItems = std::vector<std::pair<QString, ImportScalar>>;

// The text form of a value: text unchanged, an integer in decimal digits, a boolean as True
// or False, a decimal in plain positional form, a date as YYYY-MM-DD and a date-time as
// YYYY-MM-DD HH:MM:SS (with six digits of microseconds when there are any). Absent is empty.
QString scalar_text(const ImportScalar& value);

// The ISO 8601 text of a date-time as records carry it: "T" between date and time, the
// microseconds when there are any, and "+00:00" for a time in UTC.
QString iso_date_time_text(const QDateTime& value);

// The canonical form: decimals as {"$decimal": plain text}, dates and date-times as
// {"$iso": …}.
CanonicalData canonical_scalar(const ImportScalar& value);
CanonicalData canonical_items(const ImportItems& items);

// The pairs sorted by key; pairs with equal keys keep their order.
ImportItems sorted_by_key(ImportItems items);

}  // namespace zorvek
