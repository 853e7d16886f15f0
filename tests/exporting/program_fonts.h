#pragma once

// The program's own fonts for the tests that measure or picture drawn pages: registered once
// per test run, as the program registers them at its start.

#include "ui_system/font_loader.h"

#include <QGuiApplication>
#include <QVariant>

namespace zorvek::testing {

inline void use_program_fonts() {
  if (!qGuiApp->property("zorvekInterRegistration").isValid()) register_inter_fonts(*qGuiApp);
}

}  // namespace zorvek::testing
