#pragma once

class QApplication;

namespace zorvek {

// The diagnostics log, then the crash log; neither stops the start when it fails.
void configure_logging();

// Gives the one application object its identity (which also keys the settings store) and its
// look: the Fusion style, the Inter fonts, the stylesheet, the icon, the light palette and the
// Hungarian dialog buttons. Calling it again applies everything again. A missing font file
// raises the font loader's Hungarian error.
void set_up_application(QApplication& app);

// The rest of the start in the main process: the splash while the main window is built, the
// window shown maximised with its first layout done, then the event loop, whose exit code it
// returns. A failure while building or showing the window closes the splash and propagates.
int run_main_window(QApplication& app);

}  // namespace zorvek
