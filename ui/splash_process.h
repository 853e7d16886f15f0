#pragma once

#include <QString>

#include <memory>
#include <optional>

class QProcess;

namespace zorvek {

// The argument with which the program starts itself as the splash child.
inline constexpr const char* SPLASH_CHILD_ARGUMENT = "--zorvek-splash";

// A running splash child. The two signals between the processes are lines on its standard
// streams: the child writes "shown" once its window is on screen, and the parent's "stop" (or
// the end of the child's input, also when the parent dies) makes it fade out and end.
class SplashProcessHandle {
 public:
  explicit SplashProcessHandle(std::unique_ptr<QProcess> process);
  SplashProcessHandle(SplashProcessHandle&&) noexcept;
  SplashProcessHandle& operator=(SplashProcessHandle&&) noexcept;
  ~SplashProcessHandle();

  // Asks the child to stop and waits up to `timeout_seconds` for it (room for its fade);
  // a child still alive then is killed and given 0.5 s more.
  void finish(double timeout_seconds = 2.0);
  QProcess& process() const { return *process_; }

 private:
  std::unique_ptr<QProcess> process_;
};

// Starts `program` as the splash child and waits up to `timeout_seconds` for its window.
// Nothing when it does not show in time: the child is then asked to stop, given 0.25 s,
// killed when still alive and given 0.5 s more, and the caller shows the splash in its own
// process instead.
std::optional<SplashProcessHandle> start_splash_process(const QString& program, double timeout_seconds = 2.0);

// The body of the splash child: its own application, the splash centred on the screen, then
// the stop signal polled every 25 ms. Returns the exit code.
int run_splash_process();

}  // namespace zorvek
