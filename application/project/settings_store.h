#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace zorvek {

// The user settings that the program keeps between runs. Values are texts, lists of texts,
// numbers or booleans; a list of one text may come back as that text alone.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored value, or default_value when the key is absent.
  virtual QVariant value(const QString& key, const QVariant& default_value = {}) const = 0;
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  // Writes pending values to permanent storage.
  virtual void sync() = 0;
};

// The platform's settings store: under the organisation "ZORVEK" and the application
// "ZORVEK Ridevuz" in the user's scope, or any QSettings given to it (tests pass one over a
// scratch ini file).
class QSettingsStore final : public SettingsStore {
 public:
  QSettingsStore();
  explicit QSettingsStore(std::unique_ptr<QSettings> settings);

  QVariant value(const QString& key, const QVariant& default_value = {}) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void sync() override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace zorvek
