/*
 * Reads typed members out of a JSON object and records whether all of them fitted. The scalar
 * getters pass a small reader to record or optional_record, which fetch the member through value()
 * and mark the failure; the list getters check the array and its items themselves. A failure does
 * not stop later getters, and ok_ never returns to true, so a caller can read all fields first and
 * check ok() once at the end.
 */
#include "application/planning/process/planning_json_fields.h"

#include <cmath>
#include <limits>

namespace zorvek {

namespace {

// JSON numbers are doubles: beyond 2^53 a whole number is no longer exact.
constexpr qint64 LARGEST_EXACT_INTEGER = qint64{1} << 53;

// The readers of one typed member: none when the member has another type. A scalar member
// is read the way a nested record is, so a mistyped one fails the reader like a bad record.
std::optional<QString> json_text(const QJsonValue& member) {
  if (!member.isString()) return std::nullopt;
  return member.toString();
}

// Checking against the limits of int first keeps the narrowing cast exact; 2147483648 gives none.
std::optional<int> json_int(const QJsonValue& member) {
  const auto whole = json_whole_number(member, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!whole) return std::nullopt;
  return static_cast<int>(*whole);
}

std::optional<double> json_real(const QJsonValue& member) {
  if (!member.isDouble()) return std::nullopt;
  return member.toDouble();
}

std::optional<bool> json_bool(const QJsonValue& member) {
  if (!member.isBool()) return std::nullopt;
  return member.toBool();
}

}  // namespace

// Accepts 3 and 3.0, which are the same double, and refuses 3.5. Both bounds are inclusive.
std::optional<qint64> json_whole_number(const QJsonValue& value, qint64 minimum, qint64 maximum) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // Infinity equals its own truncation, so it needs the separate check for finite values.
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  // This must come before the cast, because converting a double outside the range of qint64 is
  // undefined behaviour. Beyond the limit neighbouring integers share one double: 2^53 + 1 would
  // arrive as 2^53.
  if (number < -static_cast<double>(LARGEST_EXACT_INTEGER) || number > static_cast<double>(LARGEST_EXACT_INTEGER)) {
    return std::nullopt;
  }
  const auto whole = static_cast<qint64>(number);
  if (whole < minimum || whole > maximum) return std::nullopt;
  return whole;
}

// A value that is not an object gives an empty one, so the getters stay callable and find no
// member.
JsonFields::JsonFields(const QJsonValue& value) : object_(value.toObject()), ok_(value.isObject()) {}

// A member that is present but null is returned as null without failing; only an absent one fails
// here.
QJsonValue JsonFields::value(const char* key) {
  const auto found = object_.constFind(QLatin1StringView(key));
  if (found == object_.constEnd()) {
    fail();
    return QJsonValue(QJsonValue::Undefined);
  }
  return *found;
}

QString JsonFields::text(const char* key) { return record(key, json_text); }

// None comes back for null as well as for a missing or mistyped member; ok() tells these cases
// apart.
std::optional<QString> JsonFields::optional_text(const char* key) { return optional_record(key, json_text); }

int JsonFields::integer(const char* key) { return record(key, json_int); }

std::optional<int> JsonFields::optional_integer(const char* key) { return optional_record(key, json_int); }

qint64 JsonFields::integer64(const char* key) {
  return record(key, [](const QJsonValue& member) {
    return json_whole_number(member, -LARGEST_EXACT_INTEGER, LARGEST_EXACT_INTEGER);
  });
}

double JsonFields::real(const char* key) { return record(key, json_real); }

std::optional<double> JsonFields::optional_real(const char* key) { return optional_record(key, json_real); }

bool JsonFields::boolean(const char* key) { return record(key, json_bool); }

QList<int> JsonFields::integers(const char* key, int minimum, int maximum) {
  const QJsonValue member = value(key);
  if (!member.isArray()) {
    fail();
    return {};
  }
  QList<int> result;
  const QJsonArray array = member.toArray();
  result.reserve(array.size());
  for (const QJsonValue& item : array) {
    const std::optional<qint64> number = json_whole_number(item, minimum, maximum);
    // One bad item drops the whole list, so no caller gets a shortened one.
    if (!number) {
      fail();
      return {};
    }
    // The cast cannot overflow, as minimum and maximum are ints themselves.
    result.append(static_cast<int>(*number));
  }
  return result;
}

QStringList JsonFields::texts(const char* key) {
  const QJsonValue member = value(key);
  if (!member.isArray()) {
    fail();
    return {};
  }
  QStringList result;
  const QJsonArray array = member.toArray();
  result.reserve(array.size());
  for (const QJsonValue& item : array) {
    if (!item.isString()) {
      fail();
      return {};
    }
    result.append(item.toString());
  }
  return result;
}

}  // namespace zorvek
