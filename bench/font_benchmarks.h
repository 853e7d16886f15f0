#pragma once

#include "bench/qt_benchmarks.h"
#include "ui_system/font_loader.h"

namespace zorvek::bench {

// The main of a benchmark that draws with the program's own fonts, registered as the program
// registers them (QGuiApplication, or QApplication for widgets); it draws offscreen unless the
// caller chose a platform.
template <typename Application>
int run_font_benchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return run_benchmarks_in<Application>(argc, argv, {},
                                        [](Application& application) { register_inter_fonts(application); });
}

}  // namespace zorvek::bench
