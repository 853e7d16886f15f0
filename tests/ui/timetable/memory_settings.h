#pragma once

#include "application/project/settings_store.h"

#include <QHash>

namespace zorvek::testing {

// Settings kept in memory, for widgets that remember sizes.
class MemorySettings final : public SettingsStore {
 public:
  QVariant value(const QString& key, const QVariant& default_value) const override {
    return values.value(key, default_value);
  }
  void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
  void sync() override {}

  QHash<QString, QVariant> values;
};

}  // namespace zorvek::testing
