/*
 * Runs one planning request as a process of its own, from the inherited descriptors to the exit
 * code. Control passes from the descriptor checks to reading the header, project image and
 * optional domains, in that order, then to the mode's task and one terminal message. A detached
 * thread and the run share a cancellation event, which is tested before the task, after it and at
 * each progress report. Exceptions from the task become messages instead of leaving the process.
 */
#include "application/planning/process/child.h"

#include "application/planning/process/protocol.h"
#include "application/planning/process/tasks.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/errors.h"

#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <typeinfo>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace zorvek {

namespace {

constexpr int BAD_START_EXIT_CODE = 2;

QString kind_name(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence the std::free deleter. When demangling fails,
  // the raw type name is used.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

// The outcome of the run: true for cancelled, else the completed payload.
std::optional<QJsonValue> run_task(const PlanningProcessRequest& request, const CancellationEvent& cancel_event,
                                   PlanningChildMessages& messages) {
  // An empty return stands for cancelled. Testing here spares the whole task when the request was
  // cancelled while it was still being read.
  if (cancel_event.is_set()) return std::nullopt;
  const PlanningTaskOutcome outcome =
      planning_process_task(request.mode).run({.request = request,
                 .cancel_event = cancel_event,
                 .progress = [&messages](int done, int total, const QString& stage) {
                   messages.progress(done, total, stage);
                 },
                 .timed_phase_started = [&messages] { messages.timed_phase_started(); }});
  // A result finished after the cancellation request is thrown away.
  if (outcome.cancelled || cancel_event.is_set()) return std::nullopt;
  return outcome.payload;
}

// -- The process entry ------------------------------------------------------------------

std::optional<int> descriptor_argument(const char* text) {
  char* end = nullptr;
  // strtol reports overflow only through errno and never clears it, so it must be zero beforehand.
  // "7" is accepted; "7x" leaves end at the x, and "2" falls among the standard streams, so both
  // are refused.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 3 || value > 65535) return std::nullopt;
  return static_cast<int>(value);
}

// A number that is not open fails fstat. O_ACCMODE masks out status flags such as O_NONBLOCK, so
// only the access direction is compared.
bool descriptor_is(int fd, bool socket, int access) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (socket ? !S_ISSOCK(info.st_mode) : !S_ISFIFO(info.st_mode)) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == access;
}

struct ChildDescriptors {
  int request = -1;
  int message = -1;
  int cancel = -1;
};

// The first marker found decides. With the marker at index 1 the three numbers sit at 2, 3 and 4,
// so argc must be exactly 5.
std::optional<ChildDescriptors> child_descriptors(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(argv[index], PLANNING_CHILD_ARGUMENT) != 0) continue;
    // The marker and its three numbers end the command line.
    if (index + 4 != argc) return std::nullopt;
    const auto request = descriptor_argument(argv[index + 1]);
    const auto message = descriptor_argument(argv[index + 2]);
    const auto cancel = descriptor_argument(argv[index + 3]);
    // The numbers must differ because the request descriptor is closed after reading, which would
    // also close a cancellation socket sharing its number.
    if (!request || !message || !cancel || *request == *message || *request == *cancel || *message == *cancel) {
      return std::nullopt;
    }
    // Sockets are open in both directions and report O_RDWR, even though the child only reads or
    // watches them.
    if (!descriptor_is(*request, true, O_RDWR) || !descriptor_is(*message, false, O_WRONLY) ||
        !descriptor_is(*cancel, true, O_RDWR)) {
      return std::nullopt;
    }
    return ChildDescriptors{.request = *request, .message = *message, .cancel = *cancel};
  }
  return std::nullopt;
}

// A byte on the cancellation socket, or its end (the main process closed it or is gone),
// sets the run's event. The thread lives until the process ends.
void watch_cancellation(int fd, CancellationEvent event) {
  // The event is captured by value, so the detached thread does not depend on the caller's frame.
  std::thread([fd, event] {
    pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
    // Only an interrupted poll is repeated. Any other return, a poll error included, falls through
    // and cancels the run.
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
    event.set();
  }).detach();
}

int refuse_start() {
  std::fputs("A tervezőfolyamatot csak a ZORVEK Ridevuz indíthatja el.\n", stderr);
  return BAD_START_EXIT_CODE;
}

}  // namespace

PlanningChildMessages::PlanningChildMessages(const PlanningProcessRequest& request,
                                             const CancellationEvent& cancel_event,
                                             PlanningMessageConnection& connection)
    : generation_(request.generation), mode_(request.mode), cancel_event_(cancel_event), connection_(connection) {}

bool PlanningChildMessages::send(const QString& kind, const QJsonValue& payload) {
  const QByteArray body = planning_message_json(planning_process_message(kind, generation_, mode_, payload));
  // The limit applies to the body without its frame. Throwing before any byte is sent keeps the
  // stream intact, so a failed message can still follow.
  if (body.size() > MAX_PLANNING_MESSAGE_BYTES) {
    throw PlanningMessageTooLargeError();
  }
  return connection_.send(planning_frame(body));
}

void PlanningChildMessages::progress(int done, int total, const QString& stage) {
  if (cancel_event_.is_set()) return;
  const std::lock_guard lock(progress_mutex_);
  const Clock::time_point now = Clock::now();
  // With reports at 0, 30 and 60 ms, the second is dropped and the third sent: the interval counts
  // from the last report sent, not the last one received.
  if (last_progress_ && done != total && now - *last_progress_ < PROGRESS_INTERVAL) return;
  last_progress_ = now;
  send(QString::fromUtf16(MESSAGE_PROGRESS), progress_payload(done, total, stage));
}

void PlanningChildMessages::timed_phase_started() { send(QString::fromUtf16(MESSAGE_TIMED_PHASE_STARTED)); }

QString planning_failure_detail(std::exception_ptr failure) {
  // The failure must not be null; both callers pass the current exception from inside a handler.
  // Rethrowing recovers its type, so a std::bad_alloc is reported by that name.
  try {
    std::rethrow_exception(failure);
  } catch (const ZorvekError& error) {
    const QString text = error.message().trimmed();
    return text.isEmpty() ? kind_name(typeid(error)) : text;
  } catch (const std::exception& error) {
    // A fault of the program is named by its kind: its own text is not written for a person.
    return kind_name(typeid(error));
  } catch (...) {
    return QStringLiteral("ismeretlen hiba");
  }
}

void run_planning_process(const PlanningProcessRequest& request, const CancellationEvent& cancel_event,
                          PlanningMessageConnection& connection) {
  PlanningChildMessages messages(request, cancel_event, connection);
  try {
    // The inner block turns the outcome into the terminal message. A completed result that is too
    // large throws from send and is reported as failed by the last handler.
    try {
      if (const std::optional<QJsonValue> payload = run_task(request, cancel_event, messages)) {
        messages.send(QString::fromUtf16(MESSAGE_COMPLETED), *payload);
      } else {
        messages.send(QString::fromUtf16(MESSAGE_CANCELLED));
      }
    } catch (const BatchPlanningCancelled&) {
      messages.send(QString::fromUtf16(MESSAGE_CANCELLED));
    } catch (...) {
      messages.send(QString::fromUtf16(MESSAGE_FAILED), planning_failure_text(planning_failure_detail(std::current_exception())));
    }
  } catch (...) {
    // Only the failed message itself can get here; there is nothing left to tell.
  }
  connection.close();
}

// The marker counts at any position, even with its numbers missing; child_descriptors then refuses
// the malformed line.
bool is_planning_child_command_line(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(argv[index], PLANNING_CHILD_ARGUMENT) == 0) return true;
  }
  return false;
}

int run_planning_child(int argc, char** argv) {
  const std::optional<ChildDescriptors> descriptors = child_descriptors(argc, argv);
  if (!descriptors) return refuse_start();
  // A closed message pipe must end writes with an error, not the process.
  std::signal(SIGPIPE, SIG_IGN);
#ifdef __linux__
  // The child never outlives the main process, even when the main process is killed.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  const CancellationEvent cancel_event;
  // Watching starts before the request is read, so a cancellation arriving meanwhile is already
  // recorded when the run begins.
  watch_cancellation(descriptors->cancel, cancel_event);

  const std::optional<QByteArray> header = read_frame(descriptors->request, MAX_PLANNING_REQUEST_HEADER_BYTES);
  std::optional<PlanningProcessRequest> request =
      header ? read_planning_request_header(*header) : std::optional<PlanningProcessRequest>();
  if (!request) return refuse_start();
  // Messages carry the header's generation and mode, so nothing can be reported until the header
  // has been accepted.
  PipeMessageConnection connection(descriptors->message);
  const std::optional<QByteArray> image = read_frame(descriptors->request, MAX_PLANNING_PROJECT_IMAGE_BYTES);
  if (!image) return refuse_start();
  std::optional<QByteArray> domains;
  // The header announces whether a third frame follows; reading for one that was not announced
  // could block.
  if (request->prepared_domains_follow) {
    domains = read_frame(descriptors->request, MAX_PLANNING_PREPARED_DOMAINS_BYTES);
    if (!domains) return refuse_start();
  }
  int request_fd = descriptors->request;
  close_descriptor(request_fd);
  // From here the request is identified, so an image or domains that cannot be attached are
  // reported as a failed message rather than by the exit code.
  try {
    attach_project_image(*request, *image);
    if (domains) attach_prepared_domains(*request, *domains);
  } catch (...) {
    PlanningChildMessages messages(*request, cancel_event, connection);
    try {
      messages.send(QString::fromUtf16(MESSAGE_FAILED),
                    planning_failure_text(planning_failure_detail(std::current_exception())));
    } catch (...) {
    }
    connection.close();
    // Exit code 0 means only that the request was taken up; the terminal message tells how it
    // ended.
    return 0;
  }
  run_planning_process(*request, cancel_event, connection);
  return 0;
}

}  // namespace zorvek
