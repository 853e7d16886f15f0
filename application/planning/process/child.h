#pragma once

#include "application/planning/process/pipes.h"
#include "application/planning/process/request.h"
#include "application/planning/services/search_control.h"
#include "domain/errors.h"

#include <QJsonValue>
#include <QString>

#include <chrono>
#include <exception>
#include <mutex>
#include <optional>

namespace zorvek {

// The marker with which the program starts itself as a planning child, followed on the
// command line by the numbers of its three inherited descriptors: the request socket, the
// sending end of the message pipe and the cancellation socket.
inline constexpr const char* PLANNING_CHILD_ARGUMENT = "--zorvek-planning-child";

// Whether the command line asks for the planning child.
bool is_planning_child_command_line(int argc, char** argv);

// The planning child process from its command line to its end: checks the three
// descriptors (a socket to read, a pipe to write, a socket to watch), reads and validates
// the request, watches the cancellation socket (a byte, or its end when the main process is
// gone, sets the run's event), runs the request and returns the exit code. It reads nothing
// but its descriptors and opens no file. Anything but a well-formed request from the main
// process ends it at once with exit code 2 and no message.
int run_planning_child(int argc, char** argv);

// A message of the run is longer than the receiver accepts: the run reports this failure
// instead of leaving the receiver an unreadable frame.
class PlanningMessageTooLargeError : public ZorvekError {
 public:
  PlanningMessageTooLargeError()
      : ZorvekError(QStringLiteral("A tervezés eredménye túl nagy ahhoz, hogy a tervezőfolyamat átadja.")) {}
};

// The messages of one run in the child, from the run's thread and the solver's watcher
// thread alike: each built whole and sent as one frame.
class PlanningChildMessages {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(50);

  PlanningChildMessages(const PlanningProcessRequest& request, const CancellationEvent& cancel_event,
                        PlanningMessageConnection& connection);

  // Sends one message of the run; false when the other end is gone. Raises
  // PlanningMessageTooLargeError for a message longer than the receiver accepts.
  bool send(const QString& kind, const QJsonValue& payload = QJsonValue(QJsonValue::Null));
  // The progress callback of the services: dropped once cancellation is asked for and
  // within 0.05 s of the last sent report (a done-equals-total report excepted).
  void progress(int done, int total, const QString& stage);
  // Sent as it comes, also after a cancellation request.
  void timed_phase_started();

 private:
  qint64 generation_;
  PlanningMode mode_;
  CancellationEvent cancel_event_;
  PlanningMessageConnection& connection_;
  std::mutex progress_mutex_;
  std::optional<Clock::time_point> last_progress_{};
};

// The child's entry for one request: runs the service of the request's mode with throttled
// progress (at most one report per 0.05 s, a done-equals-total report always, none after a
// cancellation request) and sends exactly one terminal message: completed with the result,
// cancelled (the event set before or during the run, a cancelled status, or a cancellation
// raised from inside the planner), or failed with "A vizsgálat nem fejezhető be: " and the
// failure's first 1000 characters. Closes the connection at the end and never raises. A
// closed connection does not stop the run.
void run_planning_process(const PlanningProcessRequest& request, const CancellationEvent& cancel_event,
                          PlanningMessageConnection& connection);

// The detail of a failure as a failed message names it: the project's own failure by its
// text trimmed (its kind when the text is empty), any other by the name of its kind.
QString planning_failure_detail(std::exception_ptr failure);

}  // namespace zorvek
