/*
 * Passes each call on to the QSettings object it owns, where a value that was set may wait in
 * memory until sync() writes it out.
 */
#include "application/project/settings_store.h"

namespace zorvek {

QSettingsStore::QSettingsStore()
    : QSettingsStore(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QStringLiteral("ZORVEK"),
                                                 QStringLiteral("ZORVEK Ridevuz"))) {}

// The pointer must not be null, because the other methods use it without a test.
QSettingsStore::QSettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

QVariant QSettingsStore::value(const QString& key, const QVariant& default_value) const {
  return settings_->value(key, default_value);
}

void QSettingsStore::setValue(const QString& key, const QVariant& value) { settings_->setValue(key, value); }

void QSettingsStore::sync() { settings_->sync(); }

}  // namespace zorvek
