#pragma once

#include <QString>

#include <optional>

namespace zorvek::start_center {

// "%Y. %m. %d. %H:%M" of an ISO 8601 moment in local time; a moment without an offset
// counts as local, a trailing "Z" as UTC. Nothing when the text does not parse.
std::optional<QString> local_minute_text(const QString& iso_text);
// The same form for seconds since the epoch.
QString local_minute_text(qint64 seconds_since_epoch);

// Placed of all (placed + unplaced) lesson cards in per cent, to the nearest whole number
// with an exact half going to the even neighbour; 0 without cards.
int completion_percent(int placed, int unplaced);

}  // namespace zorvek::start_center
