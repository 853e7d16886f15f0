/*
 * Shows the splash in a child process and holds both ends of the talk with it. The parent starts
 * the program, waits for the line that reports the window, and gets a handle whose finish or
 * destructor ends the child. In the child, a thread blocks on standard input and sets a flag,
 * which a timer on the GUI thread polls to start the fade and then quit.
 */
#include "ui/splash_process.h"

#include "ui/splash.h"
#include "ui_system/font_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace zorvek {

namespace {

constexpr int STOP_POLL_MS = 25;
constexpr int GIVE_UP_JOIN_MS = 250;
constexpr int KILL_JOIN_MS = 500;
constexpr const char* SHOWN_LINE = "shown";
constexpr const char* STOP_LINE = "stop\n";

int milliseconds(double seconds) { return static_cast<int>(seconds * 1000.0); }

void ask_to_stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.write(STOP_LINE);
  // QProcess buffers writes; without an event loop the line goes out only during such a wait.
  process.waitForBytesWritten(GIVE_UP_JOIN_MS);
  process.closeWriteChannel();
}

void end_child(QProcess& process, int join_ms) {
  if (process.state() == QProcess::NotRunning) return;
  ask_to_stop(process);
  // With a join of 0, as in the destructor, a child still running is killed without time to fade;
  // finish() gives it that time.
  if (process.waitForFinished(join_ms)) return;
  process.kill();
  process.waitForFinished(KILL_JOIN_MS);
}

bool wait_for_shown(QProcess& process, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  QByteArray received;
  while (clock.elapsed() < timeout_ms) {
    if (process.canReadLine() || process.waitForReadyRead(static_cast<int>(timeout_ms - clock.elapsed()))) {
      // Output can arrive in pieces, such as "sho" and then "wn", so it is collected before the
      // search.
      received += process.readAll();
      if (received.contains(SHOWN_LINE)) return true;
    } else if (process.state() == QProcess::NotRunning) {
      return false;
    }
  }
  return false;
}

// Set when the parent writes "stop" or its end of the input closes.
std::atomic<bool> stop_requested{false};

void watch_input() {
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    if (std::strncmp(line, "stop", 4) == 0) break;
  }
  stop_requested.store(true);
}

}  // namespace

SplashProcessHandle::SplashProcessHandle(std::unique_ptr<QProcess> process) : process_(std::move(process)) {}
SplashProcessHandle::SplashProcessHandle(SplashProcessHandle&&) noexcept = default;
SplashProcessHandle& SplashProcessHandle::operator=(SplashProcessHandle&&) noexcept = default;
SplashProcessHandle::~SplashProcessHandle() {
  if (process_) end_child(*process_, 0);
}

void SplashProcessHandle::finish(double timeout_seconds) {
  if (process_) end_child(*process_, milliseconds(timeout_seconds));
}

std::optional<SplashProcessHandle> start_splash_process(const QString& program, double timeout_seconds) {
  auto process = std::make_unique<QProcess>();
  // Standard output stays readable for the "shown" line, while the child's errors go to the
  // parent's error stream.
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->start(program, {QString::fromLatin1(SPLASH_CHILD_ARGUMENT)});
  if (!process->waitForStarted(milliseconds(timeout_seconds))) {
    end_child(*process, GIVE_UP_JOIN_MS);
    return std::nullopt;
  }
  if (!wait_for_shown(*process, milliseconds(timeout_seconds))) {
    end_child(*process, GIVE_UP_JOIN_MS);
    return std::nullopt;
  }
  return SplashProcessHandle(std::move(process));
}

int run_splash_process() {
  // Started before the application, so that an early stop is noticed. It is detached because it
  // may block on input for good; the flag it sets is global and outlives this function.
  std::thread(watch_input).detach();
  if (stop_requested.load()) return 0;
  // QApplication keeps references to these, so they must outlive it.
  int argc = 1;
  char name[] = "zorvek-splash";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZORVEK Ridevuz"));
  try {
    register_inter_fonts(app);
  } catch (const std::exception&) {
    // Without the fonts the splash still shows, in the system's font.
  }
  ZorvekSplash splash;
  splash.show_centered();
  QCoreApplication::processEvents();
  std::fputs("shown\n", stdout);
  // Output to a pipe is held back in a buffer; unflushed, the parent would wait in vain.
  std::fflush(stdout);

  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &splash, [&poll, &splash] {
    if (!stop_requested.load()) return;
    poll.stop();
    splash.fade_out([] { QCoreApplication::quit(); });
  });
  poll.start(STOP_POLL_MS);
  return QApplication::exec();
}

}  // namespace zorvek
