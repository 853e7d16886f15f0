#include "ui/start_center/recent_presentation.h"

namespace zorvek::start_center {

QString status_kind(const QString& status) {
  if (status == QString::fromUtf8(STATUS_DIRTY) || status == QString::fromUtf8(STATUS_UPGRADE)) {
    return QStringLiteral("dirty");
  }
  if (status == QString::fromUtf8(STATUS_OPEN)) return QStringLiteral("active");
  if (status == QString::fromUtf8(STATUS_MISSING)) return QStringLiteral("missing");
  if (status == QString::fromUtf8(STATUS_UNREADABLE) || status == QString::fromUtf8(STATUS_UNSUPPORTED)) {
    return QStringLiteral("error");
  }
  return QStringLiteral("normal");
}

}  // namespace zorvek::start_center
