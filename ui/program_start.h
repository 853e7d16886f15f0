#pragma once

#include "ui/splash_process.h"

#include <memory>
#include <optional>

class QApplication;

namespace zorvek {

class MainWindow;

// The diagnostics log, then the crash log; neither stops the start when it fails.
void configure_logging();

// Qt's own texts (file dialogs, standard buttons, print and page setup) in Hungarian: loads the
// toolkit's Hungarian translation once per application, and the program's own Hungarian for the
// few texts it lacks (the file dialog's "Folder"). False when no translation file is found; the
// program then runs with the toolkit's English texts but for those few.
bool install_toolkit_translation(QApplication& app);

// The one application object with the program's identity (which also keys the settings store)
// and look: the Fusion style, the Inter fonts, the stylesheet, the icon, the light palette, the
// Hungarian dialog buttons and toolkit texts, and the wheel guard of value controls. An existing
// object is taken and given all of it again, and the result is empty; otherwise a new one is
// made over argc and argv (which must outlive it) and handed to the caller. On Windows a new one
// runs with the platform's dark mode off unless QT_QPA_PLATFORM says otherwise. A missing font
// file raises the font loader's Hungarian error.
std::unique_ptr<QApplication> create_application(int& argc, char** argv);

// On Windows the splash runs in a child process of the program, which animates while this
// process builds its window; the result holds it once it has shown (within 2 s). Elsewhere, and
// when the child does not show in time, the result is empty and the splash runs in this
// process.
std::optional<SplashProcessHandle> start_platform_splash();

// The start in the main process up to the shown window: the splash (the given child, or one in
// this process) while the main window is built, the window shown maximised with its first
// layout done (visible at once, never half drawn), then the splash ended and the window raised.
// A failure while building or showing the window ends the splash and propagates.
std::unique_ptr<MainWindow> start_main_window(std::optional<SplashProcessHandle> splash_child = {});

// start_main_window, then the event loop, whose exit code it returns; the start-up notices
// are shown as soon as the loop runs.
int run_main_window(std::optional<SplashProcessHandle> splash_child = {});

}  // namespace zorvek
