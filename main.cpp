// The program's entry: a child process started for the splash or for a planning run runs
// only that; the main process sets up its logs and application and runs the main window.
#include "application/planning/process/child.h"
#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"
#include "ui/program_start.h"
#include "ui/splash_process.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
  if (zorvek::is_planning_child_command_line(argc, argv)) return zorvek::run_planning_child(argc, argv);
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(argv[index], zorvek::SPLASH_CHILD_ARGUMENT) == 0) return zorvek::run_splash_process();
  }
  zorvek::configure_logging();
  try {
    const std::unique_ptr<QApplication> app = zorvek::create_application(argc, argv);
    return zorvek::run_main_window(zorvek::start_platform_splash());
  } catch (...) {
    // The start failed before the window could report anything: the log keeps the cause and
    // the terminal shows the person's text of it (a broken installation names its file).
    zorvek::log_failure(zorvek::library_log(), QtCriticalMsg,
                        QStringLiteral("A program indítása nem sikerült"), std::current_exception());
    std::fprintf(stderr, "A ZORVEK Ridevuz nem indult el: %s\n",
                 zorvek::user_failure_text(std::current_exception()).toUtf8().constData());
    return 1;
  }
}
