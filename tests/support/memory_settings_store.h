#pragma once

#include "application/project/settings_store.h"

#include <QVariantMap>

namespace zorvek::testing {

// Settings kept in memory, counting how often they were written out.
class MemorySettingsStore final : public SettingsStore {
 public:
  QVariant value(const QString& key, const QVariant& fallback) const override { return values.value(key, fallback); }
  void setValue(const QString& key, const QVariant& value) override { values[key] = value; }
  void sync() override { ++syncs; }

  QVariantMap values;
  int syncs = 0;
};

}  // namespace zorvek::testing
