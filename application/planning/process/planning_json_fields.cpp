#include "application/planning/process/planning_json_fields.h"

#include <cmath>
#include <limits>

namespace zorvek {

namespace {

// JSON numbers are doubles: beyond 2^53 a whole number is no longer exact.
constexpr qint64 LARGEST_EXACT_INTEGER = qint64{1} << 53;

}  // namespace

std::optional<qint64> json_whole_number(const QJsonValue& value, qint64 minimum, qint64 maximum) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  if (number < -static_cast<double>(LARGEST_EXACT_INTEGER) || number > static_cast<double>(LARGEST_EXACT_INTEGER)) {
    return std::nullopt;
  }
  const auto whole = static_cast<qint64>(number);
  if (whole < minimum || whole > maximum) return std::nullopt;
  return whole;
}

JsonFields::JsonFields(const QJsonValue& value) : object_(value.toObject()), ok_(value.isObject()) {}

QJsonValue JsonFields::value(const char* key) {
  const auto found = object_.constFind(QLatin1StringView(key));
  if (found == object_.constEnd()) {
    fail();
    return QJsonValue(QJsonValue::Undefined);
  }
  return *found;
}

QString JsonFields::text(const char* key) {
  const QJsonValue member = value(key);
  if (!member.isString()) {
    fail();
    return {};
  }
  return member.toString();
}

std::optional<QString> JsonFields::optional_text(const char* key) {
  const QJsonValue member = value(key);
  if (member.isNull()) return std::nullopt;
  if (!member.isString()) {
    fail();
    return std::nullopt;
  }
  return member.toString();
}

int JsonFields::integer(const char* key) {
  const auto whole =
      json_whole_number(value(key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!whole) {
    fail();
    return 0;
  }
  return static_cast<int>(*whole);
}

std::optional<int> JsonFields::optional_integer(const char* key) {
  const QJsonValue member = value(key);
  if (member.isNull()) return std::nullopt;
  const auto whole = json_whole_number(member, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!whole) {
    fail();
    return std::nullopt;
  }
  return static_cast<int>(*whole);
}

qint64 JsonFields::integer64(const char* key) {
  const auto whole = json_whole_number(value(key), -LARGEST_EXACT_INTEGER, LARGEST_EXACT_INTEGER);
  if (!whole) {
    fail();
    return 0;
  }
  return *whole;
}

double JsonFields::real(const char* key) {
  const QJsonValue member = value(key);
  if (!member.isDouble()) {
    fail();
    return 0.0;
  }
  return member.toDouble();
}

std::optional<double> JsonFields::optional_real(const char* key) {
  const QJsonValue member = value(key);
  if (member.isNull()) return std::nullopt;
  if (!member.isDouble()) {
    fail();
    return std::nullopt;
  }
  return member.toDouble();
}

bool JsonFields::boolean(const char* key) {
  const QJsonValue member = value(key);
  if (!member.isBool()) {
    fail();
    return false;
  }
  return member.toBool();
}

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
    if (!number) {
      fail();
      return {};
    }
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
