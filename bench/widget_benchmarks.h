#pragma once

#include "bench/qt_benchmarks.h"

#include <QApplication>

namespace zorvek::bench {

// The main of a benchmark that builds widgets: they draw offscreen unless the caller chose a
// platform, so the runs need no screen.
inline int run_widget_benchmarks(int argc, char** argv, const std::function<void()>& release = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return run_benchmarks_in<QApplication>(argc, argv, release);
}

}  // namespace zorvek::bench
