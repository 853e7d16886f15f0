/*
 * Builds the notice from the path text alone: the folder is made absolute and shown with the
 * platform's own separators.
 */
#include "ui/shell/output_services.h"

#include <QDir>
#include <QFileInfo>

namespace zorvek {

QString unopened_output_notice(const QString& path) {
  return QStringLiteral("A fájl elkészült, de a rendszer nem nyitotta meg. A fájl mappája: %1 · Innen megnyithatod "
                        "egy arra alkalmas programmal.")
      .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

}  // namespace zorvek
