/*
 * Formats moments as local time down to the minute and computes the completion percentage in whole
 * numbers.
 */
#include "ui/start_center/start_center_texts.h"

#include <QDateTime>

namespace zorvek::start_center {

namespace {

const QString MINUTE_FORMAT = QStringLiteral("yyyy. MM. dd. HH:mm");

}  // namespace

std::optional<QString> local_minute_text(const QString& iso_text) {
  const QDateTime moment = QDateTime::fromString(iso_text.trimmed(), Qt::ISODateWithMs);
  if (!moment.isValid()) return std::nullopt;
  return moment.toLocalTime().toString(MINUTE_FORMAT);
}

QString local_minute_text(qint64 seconds_since_epoch) {
  return QDateTime::fromSecsSinceEpoch(seconds_since_epoch).toLocalTime().toString(MINUTE_FORMAT);
}

int completion_percent(int placed, int unplaced) {
  // Widened before adding, so that two large counts cannot overflow int.
  const long long total = static_cast<long long>(placed) + unplaced;
  if (total <= 0) return 0;
  const long long scaled = static_cast<long long>(placed) * 100;
  long long percent = scaled / total;
  const long long twice_rest = 2 * (scaled % total);
  // An exact half rounds up only from an odd value: 1 of 8 is 12.5 and stays 12, 3 of 8 is 37.5
  // and becomes 38.
  if (twice_rest > total || (twice_rest == total && percent % 2 != 0)) ++percent;
  return static_cast<int>(percent);
}

}  // namespace zorvek::start_center
