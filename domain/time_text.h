#pragma once

#include <QString>

namespace zorvek {

// The current UTC time as ISO 8601 text with whole seconds and the offset "+00:00",
// e.g. "2025-09-01T07:45:00+00:00". Every stored time stamp has this form.
QString utc_now();

}  // namespace zorvek
