/*
 * Composes paths from the environment at each call, with the recovery folder built on the data
 * folder, so both follow LOCALAPPDATA together.
 */
#include "local_logging/data_folder.h"

#include <QDir>

namespace zorvek {

QString default_data_folder() {
  QString base = qEnvironmentVariable("LOCALAPPDATA");
  if (base.isEmpty()) base = QDir(QDir::homePath()).filePath(QStringLiteral("AppData/Local"));
  return QDir(base).filePath(QStringLiteral("ZORVEK V2"));
}

QString default_recovery_directory() {
  return QDir(default_data_folder()).filePath(QStringLiteral("recovery"));
}

}  // namespace zorvek
