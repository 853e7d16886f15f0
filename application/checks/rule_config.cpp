/*
 * Turns the raw JSON of a rule's configuration into typed values, or raises DamagedRuleConfig with
 * the key at fault. The plain reads fetch their value through one lookup and then check its type,
 * with no conversion between types. The `_or` reads ask for presence first and hand over to the
 * plain read, so a default stands in for an absent key but does not hide a damaged value.
 */
#include "application/checks/rule_config.h"

#include "application/timetable/site_travel.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace zorvek {

std::optional<int> json_integer(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // The range is tested before the cast, because casting a double outside the int range is
  // undefined in C++. So 3.0 gives 3, while 3.5 and 2147483648 give null.
  if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(number);
}

// A key stored with a JSON null counts as present, so the `_or` reads raise for it instead of
// taking the fallback.
bool RuleConfig::has(QStringView key) const { return config_.contains(key); }

QJsonValue RuleConfig::required(QStringView key) const {
  const auto found = config_.constFind(key);
  if (found == config_.constEnd()) throw DamagedRuleConfig(key.toString());
  return *found;
}

int RuleConfig::integer(QStringView key) const {
  const std::optional<int> value = json_integer(required(key));
  if (!value) throw DamagedRuleConfig(key.toString());
  return *value;
}

int RuleConfig::integer_or(QStringView key, int fallback) const { return has(key) ? integer(key) : fallback; }

QString RuleConfig::text(QStringView key) const {
  const QJsonValue value = required(key);
  if (!value.isString()) throw DamagedRuleConfig(key.toString());
  return value.toString();
}

QString RuleConfig::text_or(QStringView key, const QString& fallback) const {
  return has(key) ? text(key) : fallback;
}

bool RuleConfig::boolean(QStringView key) const {
  const QJsonValue value = required(key);
  if (!value.isBool()) throw DamagedRuleConfig(key.toString());
  return value.toBool();
}

bool RuleConfig::boolean_or(QStringView key, bool fallback) const { return has(key) ? boolean(key) : fallback; }

QStringList RuleConfig::ids(QStringView key) const {
  const QJsonValue value = required(key);
  if (!value.isArray()) throw DamagedRuleConfig(key.toString());
  QStringList ids;
  for (const QJsonValue& item : value.toArray()) {
    // One item that is no text damages the whole list; an empty array is accepted and gives an
    // empty list.
    if (!item.isString()) throw DamagedRuleConfig(key.toString());
    ids << item.toString();
  }
  return ids;
}

QStringList RuleConfig::ids_or(QStringView key, const QStringList& fallback) const {
  return has(key) ? ids(key) : fallback;
}

QList<int> RuleConfig::integers(QStringView key) const {
  const QJsonValue value = required(key);
  if (!value.isArray()) throw DamagedRuleConfig(key.toString());
  QList<int> numbers;
  for (const QJsonValue& item : value.toArray()) {
    const std::optional<int> number = json_integer(item);
    if (!number) throw DamagedRuleConfig(key.toString());
    numbers << *number;
  }
  return numbers;
}

QList<int> RuleConfig::integers_or(QStringView key, const QList<int>& fallback) const {
  return has(key) ? integers(key) : fallback;
}

QStringList RuleConfig::configured_weeks() const {
  return effective_weeks(text_or(u"week_mode", QStringLiteral("every")));
}

}  // namespace zorvek
