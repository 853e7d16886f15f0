#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace zorvek {

// The current UTC time as ISO 8601 text with whole seconds and the offset "+00:00",
// e.g. "2025-09-01T07:45:00+00:00". Every stored time stamp has this form.
QString utc_now();

// Where new records take their time stamps from: utc_now in the program; a test passes a
// clock of its own to see what was stamped.
using UtcClock = std::function<QString()>;

// Whether the text is an ISO 8601 date and time of day: "YYYY-MM-DDTHH:MM:SS" of a real
// calendar day and clock time, optionally with a decimal fraction of the second, and
// optionally with "Z" or an offset "+HH:MM" / "-HH:MM".
bool is_iso_timestamp(QStringView text);

}  // namespace zorvek
