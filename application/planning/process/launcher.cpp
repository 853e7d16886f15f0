/*
 * Starts a planning process with posix_spawn and gives the caller handles to watch, stop and feed
 * it. start_planning_child opens two socket pairs and a pipe, places the child's ends on
 * descriptors 3, 4 and 5, and returns the other ends together with a PlanningChildProcess. The
 * caller then owns those three descriptors; PlanningRequestWriter and PlanningCancelSignal each
 * close the one they are given. Until the spawn has succeeded, OpenDescriptors holds everything,
 * so a failure at any step leaves nothing open.
 */
#include "application/planning/process/launcher.h"

#include "application/planning/process/child.h"
#include "application/planning/process/pipes.h"
#include "domain/errors.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zorvek {

namespace {

// join polls at this interval, so it can notice the child's end about this much late.
constexpr int JOIN_STEP_MS = 2;
// The child finds its request socket, message pipe and cancellation socket here.
constexpr std::array<int, 3> CHILD_DESCRIPTORS{3, 4, 5};

[[noreturn]] void fail_start(const QString& reason) {
  throw ZorvekError(PLANNING_START_FAILED_PREFIX.toString() + reason);
}

QString system_reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The path comes from Qt when an application object exists; before that, the Linux link
// /proc/self/exe names the running file.
QString running_program() {
  if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationFilePath();
  return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// Descriptors opened for one start, closed on every way out unless released.
class OpenDescriptors {
 public:
  ~OpenDescriptors() {
    for (int& fd : fds_) close_descriptor(fd);
  }
  int add(int fd) {
    fds_.push_back(fd);
    return fd;
  }
  // Gives the descriptor up to the caller: its entry becomes -1, which close_descriptor skips in
  // the destructor.
  int release(int fd) {
    for (int& held : fds_) {
      if (held == fd) held = -1;
    }
    return fd;
  }

 private:
  std::vector<int> fds_;
};

// Both ends are close-on-exec from birth, so a process started meanwhile by another thread does
// not inherit them. For the pipe, ends[0] reads and ends[1] writes.
void make_pair(OpenDescriptors& open, std::array<int, 2>& ends, bool socket) {
  const int result = socket ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data())
                            : ::pipe2(ends.data(), O_CLOEXEC);
  if (result != 0) fail_start(system_reason(errno));
  open.add(ends[0]);
  open.add(ends[1]);
}

// A duplicate above the numbers the child receives, so that moving the three ends to 3, 4
// and 5 in the child never overwrites one of them on the way.
int above_child_numbers(OpenDescriptors& open, int fd) {
  // F_DUPFD_CLOEXEC picks the lowest free number that is at least 16, well clear of 3 to 5.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 16);
  if (moved < 0) fail_start(system_reason(errno));
  return open.add(moved);
}

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
};

}  // namespace

// waitpid with WNOHANG returns 0 while the child runs and its pid once it has ended. Any other
// failure than an interruption also counts as ended, but leaves no exit code. After that reaped_
// keeps the pid from being used again.
bool PlanningChildProcess::alive() {
  if (reaped_) return false;
  int status = 0;
  pid_t result = 0;
  do {
    result = ::waitpid(pid_, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return true;
  reaped_ = true;
  if (result == pid_ && WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
  return false;
}

void PlanningChildProcess::terminate() {
  // The leading :: is needed, since a plain kill would find the member function. An ended child
  // stays a zombie until alive() reaps it, so the pid cannot pass to another process between the
  // check and the signal.
  if (alive()) ::kill(pid_, SIGTERM);
}

void PlanningChildProcess::kill() {
  if (alive()) ::kill(pid_, SIGKILL);
}

// A timeout of zero or less makes a single check without sleeping. The steady clock keeps the wait
// unaffected by changes of the system time.
bool PlanningChildProcess::join(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
  while (alive()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(JOIN_STEP_MS));
  }
  return true;
}

// Held through a shared_ptr by the copies of a signal, so the socket closes when the last copy
// goes.
struct PlanningCancelSignal::State {
  explicit State(int descriptor) : fd(descriptor) {}
  ~State() { close_descriptor(fd); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  int fd;
  bool set = false;
};

PlanningCancelSignal::PlanningCancelSignal(int fd) : state_(std::make_shared<State>(fd)) {}

void PlanningCancelSignal::set() const {
  // A default-constructed signal has no state: set does nothing and is_set stays false.
  if (!state_ || state_->set) return;
  state_->set = true;
  const char byte = 1;
  // A full or closed socket needs no byte: the child has been told, or is gone.
  static_cast<void>(::send(state_->fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT));
}

bool PlanningCancelSignal::is_set() const { return state_ && state_->set; }

struct PlanningRequestWriter::State {
  int fd = -1;
  std::thread thread{};
};

PlanningRequestWriter::PlanningRequestWriter(int fd, QByteArray bytes) : state_(std::make_unique<State>()) {
  state_->fd = fd;
  // The thread works on its own copy of the descriptor number and owns the bytes. SHUT_WR gives
  // the child an end of stream after the last byte, while the descriptor itself stays open until
  // destruction.
  state_->thread = std::thread([fd, bytes = std::move(bytes)] {
    if (write_whole(fd, bytes)) ::shutdown(fd, SHUT_WR);
  });
}

PlanningRequestWriter::~PlanningRequestWriter() {
  // Unblocks a write into a child that stopped reading; the thread then ends at once.
  ::shutdown(state_->fd, SHUT_RDWR);
  // The join comes before the close, otherwise the number could be reused while the thread still
  // writes to it.
  if (state_->thread.joinable()) state_->thread.join();
  close_descriptor(state_->fd);
}

StartedPlanningChild start_planning_child(const PlanningProcessTarget& target, qint64 generation) {
  OpenDescriptors open;
  std::array<int, 2> request{-1, -1};
  std::array<int, 2> messages{-1, -1};
  std::array<int, 2> cancel{-1, -1};
  make_pair(open, request, true);
  make_pair(open, messages, false);
  make_pair(open, cancel, true);
  // Index 1 of each pair is the child's end, index 0 stays here. The order request, messages,
  // cancel must match CHILD_DESCRIPTORS.
  const std::array<int, 3> child_ends{above_child_numbers(open, request[1]), above_child_numbers(open, messages[1]),
                                      above_child_numbers(open, cancel[1])};

  SpawnSetup setup;
  ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // dup2 leaves the new descriptor without close-on-exec, so 3, 4 and 5 survive the exec.
  for (std::size_t index = 0; index < child_ends.size(); ++index) {
    ::posix_spawn_file_actions_adddup2(&setup.actions, child_ends[index], CHILD_DESCRIPTORS[index]);
  }
  ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, CHILD_DESCRIPTORS.back() + 1);
  // A child inherits the mask and the ignored signals of its parent; with SIGTERM blocked, for
  // instance, terminate() would have no effect.
  sigset_t signal_set;
  sigemptyset(&signal_set);
  ::posix_spawnattr_setsigmask(&setup.attributes, &signal_set);
  sigfillset(&signal_set);
  ::posix_spawnattr_setsigdefault(&setup.attributes, &signal_set);
  ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const QByteArray program = QFile::encodeName(target.program.isEmpty() ? running_program() : target.program);
  // For generation 7 and no target arguments, the list becomes zorvek-planning-7, the child
  // marker, 3, 4, 5.
  std::vector<QByteArray> arguments{QByteArray("zorvek-planning-") + QByteArray::number(generation)};
  for (const QString& argument : target.arguments) arguments.push_back(argument.toLocal8Bit());
  arguments.emplace_back(PLANNING_CHILD_ARGUMENT);
  for (int fd : CHILD_DESCRIPTORS) arguments.push_back(QByteArray::number(fd));
  // These pointers lead into the buffers of arguments, which must stay unchanged until posix_spawn
  // returns.
  std::vector<char*> argv;
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int result = ::posix_spawn(&pid, program.constData(), &setup.actions, &setup.attributes, argv.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (result != 0) fail_start(system_reason(result));
  // The process object is made first: if that throws, the descriptors are still held by open and
  // get closed. On return open closes the child's ends here, so the message pipe can reach its end
  // once the child is gone.
  return {.process = std::make_unique<PlanningChildProcess>(pid),
          .request_fd = open.release(request[0]),
          .message_fd = open.release(messages[0]),
          .cancel_fd = open.release(cancel[0])};
}

}  // namespace zorvek
