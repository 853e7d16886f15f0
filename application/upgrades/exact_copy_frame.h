#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

#include <optional>

// The frame of the upgrade steps 18 to 27 (exact byte copies for backup and restore).
namespace zorvek::upgrades {

struct ExactCopyOutcome {
  bool migrated = false;
  std::optional<QString> backup_path{};
};

ExactCopyOutcome migrate_exact_copy_step(int step, const UpgradeContext& context, const QString& path);

}  // namespace zorvek::upgrades
