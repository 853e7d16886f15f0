#include "domain/time_text.h"

#include <QDateTime>

namespace zorvek {

QString utc_now() {
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
         QStringLiteral("+00:00");
}

}  // namespace zorvek
