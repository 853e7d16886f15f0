#pragma once

#include <memory>

class QApplication;

namespace zorvek {

class FoundationMainWindow;

// The diagnostics log, then the crash log; neither stops the start when it fails.
void configure_logging();

// The one application object with the program's identity (which also keys the settings store)
// and look: the Fusion style, the Inter fonts, the stylesheet, the icon, the light palette and
// the Hungarian dialog buttons. An existing object is taken and given all of it again, and the
// result is empty; otherwise a new one is made over argc and argv (which must outlive it) and
// handed to the caller. On Windows a new one runs with the platform's dark mode off unless
// QT_QPA_PLATFORM says otherwise. A missing font file raises the font loader's Hungarian error.
std::unique_ptr<QApplication> create_application(int& argc, char** argv);

// The start in the main process up to the shown window: the splash while the main window is
// built, the window shown maximised with its first layout done (visible at once, never half
// drawn), then the splash ended and the window raised. A failure while building or showing the
// window closes the splash and propagates.
std::unique_ptr<FoundationMainWindow> start_main_window();

// start_main_window, then the event loop, whose exit code it returns.
int run_main_window();

}  // namespace zorvek
