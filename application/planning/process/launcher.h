#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace zorvek {

// The program that a planning child runs and the arguments it gets before the child marker.
// An empty program is the running program itself: the child is a fresh process of it, never
// a copy of the running one.
struct PlanningProcessTarget {
  QString program{};
  QStringList arguments{};
};

// A started child process, ended by the operating system's signals and reaped by waitpid.
// Nothing here blocks except join, which waits at most the given time.
class PlanningChildProcess {
 public:
  explicit PlanningChildProcess(pid_t pid) : pid_(pid) {}
  PlanningChildProcess(const PlanningChildProcess&) = delete;
  PlanningChildProcess& operator=(const PlanningChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether the child still runs; an ended child is reaped here, once.
  bool alive();
  // The exit code of a child that ended by returning or exiting; none while it runs and for
  // a child ended by a signal.
  std::optional<int> exit_code() const { return exit_code_; }
  // SIGTERM and SIGKILL; nothing once the child was reaped (its id may belong to another
  // process by then).
  void terminate();
  void kill();
  // Waits up to `timeout_ms` for the child to end; true when it has.
  bool join(int timeout_ms);

 private:
  pid_t pid_;
  bool reaped_ = false;
  std::optional<int> exit_code_{};
};

// The sending side of the cross-process cancellation event: one byte on the run's
// cancellation socket asks the child to stop; the socket's end (when the last copy goes, or
// the main process dies) does too. Copies share the event.
class PlanningCancelSignal {
 public:
  PlanningCancelSignal() = default;
  explicit PlanningCancelSignal(int fd);

  // Sets the event; later calls change nothing. Never blocks and never raises.
  void set() const;
  bool is_set() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Writes a request into the child's request socket on a thread of its own, so that the
// user-interface thread never waits for a child that reads slowly or not at all; the socket
// is closed once everything is written. Destruction stops a write still blocked and waits
// for the thread.
class PlanningRequestWriter {
 public:
  PlanningRequestWriter(int fd, QByteArray bytes);
  ~PlanningRequestWriter();
  PlanningRequestWriter(const PlanningRequestWriter&) = delete;
  PlanningRequestWriter& operator=(const PlanningRequestWriter&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A started planning child and the main process's ends of its three channels.
struct StartedPlanningChild {
  std::unique_ptr<PlanningChildProcess> process{};
  int request_fd = -1;  // socket: the request is written here
  int message_fd = -1;  // pipe: the child's messages are read here
  int cancel_fd = -1;   // socket: a byte cancels
};

// How every failure to start a planning child begins, so the window can tell it from a
// failure of the project.
inline constexpr QStringView PLANNING_START_FAILED_PREFIX = u"A tervezőfolyamat nem indítható el: ";

// Starts the target as the planning child named "zorvek-planning-{generation}" (its
// argv[0]), with the three descriptors inherited as the only open ones besides the standard
// streams, its input on /dev/null, default signal handling and an empty signal mask. Raises
// ZorvekError starting with PLANNING_START_FAILED_PREFIX with nothing left open on failure.
StartedPlanningChild start_planning_child(const PlanningProcessTarget& target, qint64 generation);

}  // namespace zorvek
