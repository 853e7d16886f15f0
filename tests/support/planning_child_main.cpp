// The program that the planning runtime tests start as the planning child. The first
// argument names how it behaves; "real" is the program's own child entry, every other one a
// child that misbehaves in one way. The marker and the three descriptor numbers end the
// command line as they do for the program itself.
#include "application/planning/process/child.h"
#include "application/planning/process/pipes.h"
#include "application/planning/process/planning_result_json.h"
#include "application/planning/process/protocol.h"
#include "application/planning/process/request.h"
#include "application/planning/services/feasibility_result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace zorvek;

int term_log_fd = -1;

// Writes the monotonic time of the SIGTERM, in nanoseconds, with async-signal-safe calls only.
void note_sigterm(int) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  long long value = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  char digits[32];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  char text[32];
  for (int index = 0; index < length; ++index) text[index] = digits[length - 1 - index];
  static_cast<void>(::write(term_log_fd, text, static_cast<size_t>(length)));
}

void sleep_for_ever() {
  while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void wait_for_cancel(int fd) {
  pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
  while (::poll(&watched, 1, -1) < 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  const char* behaviour = argv[1];
  if (std::strcmp(behaviour, "real") == 0) return run_planning_child(argc, argv);
  const int request_fd = std::atoi(argv[argc - 3]);
  const int message_fd = std::atoi(argv[argc - 2]);
  const int cancel_fd = std::atoi(argv[argc - 1]);
  if (std::strcmp(behaviour, "exit") == 0) return std::atoi(argv[2]);

  std::signal(SIGPIPE, SIG_IGN);
  const std::optional<QByteArray> header = read_frame(request_fd, MAX_PLANNING_REQUEST_HEADER_BYTES);
  const std::optional<PlanningProcessRequest> request =
      header ? read_planning_request_header(*header) : std::optional<PlanningProcessRequest>();
  if (!request) return 2;
  PipeMessageConnection connection(message_fd);
  const auto send = [&](const char16_t* kind, const QJsonValue& payload = QJsonValue(QJsonValue::Null)) {
    connection.send(planning_frame(planning_message_json(
        planning_process_message(QString::fromUtf16(kind), request->generation, request->mode, payload))));
  };

  if (std::strcmp(behaviour, "ignore_cancel") == 0) {
    term_log_fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::signal(SIGTERM, note_sigterm);
    send(MESSAGE_PROGRESS, progress_payload(1, 10, QStringLiteral("dolgozik")));
    sleep_for_ever();
  }
  if (std::strcmp(behaviour, "flood") == 0) {
    const int count = std::atoi(argv[2]);
    for (int index = 0; index < count; ++index) {
      send(MESSAGE_PROGRESS, progress_payload(index, count, QStringLiteral("lépés")));
    }
    // The file tells the test that every message is in the pipe.
    ::close(::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0600));
    wait_for_cancel(cancel_fd);
    send(MESSAGE_CANCELLED);
    return 0;
  }
  if (std::strcmp(behaviour, "complete") == 0) {
    const FeasibilityResult result{.status = FeasibilityStatus::Feasible,
                                   .snapshot_fingerprint = request->snapshot.fingerprint,
                                   .scope = request->snapshot.scope,
                                   .message_hu = QStringLiteral("kész")};
    send(MESSAGE_COMPLETED, to_json(result));
    return 0;
  }
  if (std::strcmp(behaviour, "foreign") == 0) {
    // A well-formed message of another run, then one that is not a message at all.
    connection.send(planning_frame(planning_message_json(planning_process_message(
        QString::fromUtf16(MESSAGE_PROGRESS), request->generation + 1, request->mode, progress_payload(1, 2, {})))));
    connection.send(planning_frame(QByteArrayLiteral("[\"zorvek-planning\",2,\"progress\",1,\"placement\",null]")));
    sleep_for_ever();
  }
  if (std::strcmp(behaviour, "silent") == 0) sleep_for_ever();
  // What a failed check inside the solver library does to the process: it dies by SIGABRT.
  if (std::strcmp(behaviour, "abort") == 0) std::abort();
  return 2;
}
