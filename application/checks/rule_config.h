#pragma once

#include "domain/errors.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zorvek {

// Raised by RuleConfig when a stored configuration value is missing or of the wrong shape.
// Validation keeps such rules out of edited projects, but a damaged file can still carry
// one: damaged data, so one of the project's own errors. The rule evaluation turns it into a
// finding that names the rule; elsewhere it reads like any other data the program cannot use.
class DamagedRuleConfig : public ZorvekError {
 public:
  explicit DamagedRuleConfig(const QString& key)
      : ZorvekError(QStringLiteral("Egy szabály beállítása sérült („%1”), ezért a szabály nem értékelhető. "
                                   "Nyisd meg és mentsd újra a szabályt.")
                        .arg(key)),
        key_(key) {}
  const QString& key() const { return key_; }

 private:
  QString key_;
};

// Typed reads of a rule configuration. The plain reads raise DamagedRuleConfig for a missing
// key or a value of another type; the `_or` reads take the default only for a missing key.
class RuleConfig {
 public:
  explicit RuleConfig(const QJsonObject& config) : config_(config) {}

  bool has(QStringView key) const;
  // A whole number (a boolean is no number).
  int integer(QStringView key) const;
  int integer_or(QStringView key, int fallback) const;
  QString text(QStringView key) const;
  QString text_or(QStringView key, const QString& fallback) const;
  bool boolean(QStringView key) const;
  bool boolean_or(QStringView key, bool fallback) const;
  // A list of texts.
  QStringList ids(QStringView key) const;
  QStringList ids_or(QStringView key, const QStringList& fallback) const;
  // A list of whole numbers.
  QList<int> integers(QStringView key) const;
  QList<int> integers_or(QStringView key, const QList<int>& fallback) const;
  // The concrete weeks of `week_mode`, "every" when the key is absent.
  QStringList configured_weeks() const;

 private:
  QJsonValue required(QStringView key) const;

  QJsonObject config_;
};

// The whole number of a JSON value, or null for any other value (booleans included).
std::optional<int> json_integer(const QJsonValue& value);

}  // namespace zorvek
