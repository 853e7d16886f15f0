#pragma once

#include <QElapsedTimer>

namespace zorvek {

// The time since `clock` started, in milliseconds with a fraction: what the widgets report as
// their render and update times.
inline double elapsed_ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace zorvek
