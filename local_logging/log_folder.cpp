/*
 * Joins path parts only; an empty base counts as none and falls back to the default data folder.
 */
#include "local_logging/log_folder.h"

#include "local_logging/data_folder.h"

#include <QDir>

namespace zorvek {

QString log_folder(const std::optional<QString>& base) {
  const QString data = base && !base->isEmpty() ? QDir(*base).filePath(QStringLiteral("ZORVEK V2"))
                                                : default_data_folder();
  return QDir(data).filePath(QStringLiteral("logs"));
}

}  // namespace zorvek
