#pragma once

#include <QString>

namespace zorvek {

// A text as the data lists and details show it: a dash where nothing is given, so that an
// empty cell reads as "not set" rather than as missing.
QString or_dash(const QString& text);

}  // namespace zorvek
