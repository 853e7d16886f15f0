/*
 * Runs one planning child at a time and turns its messages, its end and its time limits into
 * signals. start encodes the request, launches the child and starts a timer; each tick of poll
 * reads frames, enforces deadlines, judges a child that has ended and tidies up retired ones. A
 * run that reaches its outcome moves from active_ to retired_ before the signal goes out, so
 * another can start while the old process is still ending. shutdown stops the timer, ends all
 * children and emits no outcome.
 */
#include "application/planning/process/runtime.h"

#include "application/planning/process/protocol.h"
#include "application/planning/process/request.h"
#include "domain/errors.h"
#include "local_logging/library_log.h"

#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace zorvek {

namespace {

const char* const ALREADY_RUNNING = "Már fut automatikus tervezési folyamat.";
const char* const INVALID_REPLY = "Érvénytelen válasz érkezett a tervezőfolyamattól.";
const char* const STARTING = "Tervezőfolyamat indítása…";

constexpr double TERMINATE_GRACE_S = PlanningProcessRuntime::TERMINATE_GRACE_MS / 1000.0;
constexpr double RETIRED_GRACE_S = PlanningProcessRuntime::RETIRED_GRACE_MS / 1000.0;

// A monotonic clock, so changing the system time neither shortens nor extends a deadline. Only
// differences between two readings mean anything.
double now_s() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString unexpected_end(const std::optional<int>& exit_code) {
  const QString prefix = QStringLiteral("A tervezőfolyamat váratlanul leállt");
  return exit_code ? prefix + QStringLiteral(" (kód: %1).").arg(*exit_code) : prefix + u'.';
}

}  // namespace

// The state of the active run. Points in time are now_s() seconds, and an empty optional means
// that the limit does not apply or the step has not happened yet.
struct PlanningProcessRuntime::ProcessRun {
  int generation = 0;
  PlanningMode mode = PlanningMode::Placement;
  std::unique_ptr<PlanningChildProcess> process{};
  std::unique_ptr<PlanningFrameReceiver> receiver{};
  PlanningCancelSignal cancel_event{};
  std::unique_ptr<PlanningRequestWriter> writer{};
  std::optional<double> hard_time_limit_s{};
  std::optional<double> hard_deadline_at{};
  // A placement run's watchdog only starts with its timed phase; a child that never says
  // anything would otherwise run unwatched for ever.
  std::optional<double> first_message_deadline_at{};
  std::optional<double> cancel_requested_at{};
  std::optional<double> terminate_requested_at{};
  bool terminal_received = false;
};

struct PlanningProcessRuntime::RetiredProcess {
  std::unique_ptr<PlanningChildProcess> process{};
  std::unique_ptr<PlanningRequestWriter> writer{};
  double retired_at = 0.0;
  std::optional<double> terminate_requested_at{};
};

PlanningProcessRuntime::PlanningProcessRuntime(QObject* parent, PlanningProcessTarget target, int poll_interval_ms,
                                               int cancel_grace_ms)
    : QObject(parent), target_(std::move(target)), cancel_grace_s_(std::max(0, cancel_grace_ms) / 1000.0) {
  qRegisterMetaType<PlanningRunResult>();
  timer_.setInterval(std::max(1, poll_interval_ms));
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Qt does not support exceptions that leave a slot through the event loop, so they end here in
    // the log.
    try {
      poll();
    } catch (const std::exception& error) {
      qCCritical(library_log).noquote() << "PlanningProcessRuntime::poll" << QString::fromUtf8(error.what());
    } catch (...) {
      qCCritical(library_log).noquote() << "PlanningProcessRuntime::poll" << "ismeretlen hiba";
    }
  });
}

PlanningProcessRuntime::~PlanningProcessRuntime() { shutdown(0); }

std::optional<int> PlanningProcessRuntime::active_generation() const {
  if (!active_) return std::nullopt;
  return active_->generation;
}

void PlanningProcessRuntime::ensure_timer() {
  if (!timer_.isActive()) timer_.start();
}

PlanningCancelSignal PlanningProcessRuntime::start(int generation, PlanningMode mode, const PlanningSnapshot& snapshot,
                                                   const PlanningProtection& protection,
                                                   const OptimisationSettings& settings) {
  const SearchBudget& budget = settings.budget;
  reap_retired();
  if (active_) throw ZorvekError(text(ALREADY_RUNNING));
  const double started = now_s();
  auto run = std::make_unique<ProcessRun>();
  run->generation = generation;
  run->mode = mode;
  if (budget.hard_time_limit_s && *budget.hard_time_limit_s > 0.0) run->hard_time_limit_s = budget.hard_time_limit_s;
  if (run->hard_time_limit_s) {
    if (mode == PlanningMode::Placement) {
      // A placement's limit counts from its timed phase, so here only the first message is timed,
      // with the grace on top: a limit of 60 s and a grace of 5 s allow 65 s of silence. Other
      // modes are timed from the start.
      run->first_message_deadline_at = started + *run->hard_time_limit_s + cancel_grace_s_;
    } else {
      run->hard_deadline_at = started + *run->hard_time_limit_s;
    }
  }
  // Encoded before the child is launched and before active_ is set: if this raises, no process has
  // been started and the runtime is still free for another run.
  QByteArray request = encode_planning_request({.generation = generation,
                                                .mode = mode,
                                                .snapshot = snapshot,
                                                .protection = protection,
                                                .settings = settings});
  StartedPlanningChild child = start_planning_child(target_, generation);
  run->process = std::move(child.process);
  run->receiver = std::make_unique<PlanningFrameReceiver>(child.message_fd, MAX_PLANNING_MESSAGE_BYTES);
  run->cancel_event = PlanningCancelSignal(child.cancel_fd);
  run->writer = std::make_unique<PlanningRequestWriter>(child.request_fd, std::move(request));
  PlanningCancelSignal event = run->cancel_event;
  active_ = std::move(run);
  ensure_timer();
  emit progress(generation, mode, 0, 0, text(STARTING));
  return event;
}

bool PlanningProcessRuntime::cancel(std::optional<int> generation) {
  if (!active_ || (generation && *generation != active_->generation)) return false;
  active_->cancel_event.set();
  // The first request's time is kept, so repeated calls do not extend the grace.
  if (!active_->cancel_requested_at) active_->cancel_requested_at = now_s();
  ensure_timer();
  return true;
}

void PlanningProcessRuntime::poll() {
  // Draining emits signals, and a receiver may end this run or start another from inside them. The
  // pointer is therefore only compared with active_ and never dereferenced.
  const ProcessRun* run = active_.get();
  if (run != nullptr) drain_messages(false);
  if (run != nullptr && active_.get() == run) enforce_deadlines();
  if (run != nullptr && active_.get() == run && !active_->process->alive()) judge_ended_child();
  reap_retired();
  if (!active_ && retired_.empty()) timer_.stop();
}

void PlanningProcessRuntime::drain_messages(bool to_the_end) {
  const ProcessRun* run = active_.get();
  int read = 0;
  // The cap per tick keeps a talkative child from holding up the event loop; the rest waits for
  // the next tick. judge_ended_child lifts the cap.
  while (active_.get() == run && (to_the_end || read < MAX_MESSAGES_PER_TICK)) {
    QByteArray frame;
    switch (active_->receiver->next(frame)) {
      case PlanningFrameReceiver::Result::Frame:
        ++read;
        if (!handle_frame(frame)) return;
        break;
      case PlanningFrameReceiver::Result::Oversized:
        emit_failed(text(INVALID_REPLY));
        return;
      case PlanningFrameReceiver::Result::Empty:
      case PlanningFrameReceiver::Result::Closed:
        // The end of the pipe is never reported by itself: the ended child is.
        return;
    }
  }
}

// Returns whether the drain may go on. False means that the run has reached its outcome and was
// retired, so the local reference must not be used any more.
bool PlanningProcessRuntime::handle_frame(const QByteArray& frame) {
  const std::optional<PlanningProcessMessage> message = read_planning_process_message(frame);
  if (!message) {
    emit_failed(text(INVALID_REPLY));
    return false;
  }
  ProcessRun& run = *active_;
  // A message of another generation or mode is skipped without effect; it does not even stop the
  // first-message deadline.
  if (message->generation != run.generation || message->mode != run.mode) return true;
  run.first_message_deadline_at.reset();
  const int generation = run.generation;
  if (message->kind == QStringView(MESSAGE_PROGRESS)) {
    if (run.cancel_requested_at) return true;
    if (const std::optional<PlanningProgressPayload> payload = read_progress_payload(message->payload)) {
      emit progress(generation, run.mode, payload->done, payload->total, payload->stage);
    }
    return true;
  }
  if (message->kind == QStringView(MESSAGE_TIMED_PHASE_STARTED)) {
    // Set once: a repeated message cannot push the deadline out, and outside placement, where
    // start has already set it, this changes nothing.
    if (!run.hard_deadline_at && run.hard_time_limit_s) run.hard_deadline_at = now_s() + *run.hard_time_limit_s;
    return true;
  }
  if (message->kind == QStringView(MESSAGE_COMPLETED)) {
    // A result that arrives after a cancel is dropped, even a complete one. The watchdog sets the
    // same field, so a run that passed its limit ends as cancelled here too.
    if (run.cancel_requested_at) {
      emit_cancelled();
      return false;
    }
    std::optional<PlanningRunResult> result = planning_process_task(run.mode).read_result(message->payload);
    if (!result) {
      emit_failed(text(INVALID_REPLY));
      return false;
    }
    // Copied because retire() destroys the run that the reference points to.
    const PlanningMode mode = run.mode;
    run.terminal_received = true;
    // Retired before the signal, so that its receiver may start the next run at once.
    retire();
    emit completed(generation, mode, *result);
    return false;
  }
  if (message->kind == QStringView(MESSAGE_FAILED)) {
    emit_failed(message->payload.isString() ? message->payload.toString() : text(INVALID_REPLY));
    return false;
  }
  // The reader let five kinds through and four are handled above, so this is the cancelled
  // message; it counts even if no cancel was requested.
  emit_cancelled();
  return false;
}

void PlanningProcessRuntime::enforce_deadlines() {
  ProcessRun& run = *active_;
  if (!run.process->alive()) return;
  const double now = now_s();
  if (!run.cancel_requested_at) {
    std::optional<double> deadline = run.hard_deadline_at;
    if (run.first_message_deadline_at && (!deadline || *run.first_message_deadline_at < *deadline)) {
      deadline = run.first_message_deadline_at;
    }
    if (!deadline || now < *deadline) return;
    // Past the watchdog: the child gets no grace.
    run.cancel_event.set();
    // Backdated so that the grace check below finds it used up: at now = 100 with a grace of 5 the
    // request counts as made at 95, and terminate() follows in this same tick.
    run.cancel_requested_at = now - cancel_grace_s_;
  }
  if (!run.terminate_requested_at) {
    if (now - *run.cancel_requested_at < cancel_grace_s_) return;
    run.process->terminate();
    run.terminate_requested_at = now;
    return;
  }
  if (now - *run.terminate_requested_at >= TERMINATE_GRACE_S) run.process->kill();
}

void PlanningProcessRuntime::judge_ended_child() {
  const ProcessRun* run = active_.get();
  // Everything the child wrote before it ended is read first: a child that sent its result
  // and ended at once has completed, whatever the timer's phase.
  drain_messages(true);
  // Draining may already have reported an outcome, and a receiver may even have started the next
  // run; then nothing is left to judge.
  if (active_.get() != run || active_->terminal_received) return;
  if (active_->cancel_requested_at) {
    emit_cancelled();
  } else {
    emit_failed(unexpected_end(active_->process->exit_code()));
  }
}

void PlanningProcessRuntime::emit_failed(const QString& message) {
  if (!active_ || active_->terminal_received) return;
  active_->terminal_received = true;
  // The child may still be running after an unreadable reply, so it is told to stop.
  active_->cancel_event.set();
  const int generation = active_->generation;
  retire();
  emit failed(generation, message);
}

void PlanningProcessRuntime::emit_cancelled() {
  if (!active_ || active_->terminal_received) return;
  active_->terminal_received = true;
  active_->cancel_event.set();
  const int generation = active_->generation;
  retire();
  emit cancelled(generation);
}

void PlanningProcessRuntime::retire() {
  active_->receiver->close();
  auto retired = std::make_unique<RetiredProcess>();
  retired->process = std::move(active_->process);
  retired->writer = std::move(active_->writer);
  retired->retired_at = now_s();
  // A terminate() already sent keeps its time, so the wait for kill() does not begin anew.
  retired->terminate_requested_at = active_->terminate_requested_at;
  active_.reset();
  retired_.push_back(std::move(retired));
  ensure_timer();
}

// Each call moves a live child at most one step on. It gets RETIRED_GRACE_S to end by itself, then
// terminate(), then kill() after TERMINATE_GRACE_S; entries whose process has ended are erased.
void PlanningProcessRuntime::reap_retired() {
  const double now = now_s();
  std::erase_if(retired_, [now](const std::unique_ptr<RetiredProcess>& retired) {
    if (!retired->process->alive()) return true;
    if (!retired->terminate_requested_at) {
      if (now - retired->retired_at >= RETIRED_GRACE_S) {
        retired->process->terminate();
        retired->terminate_requested_at = now;
      }
    } else if (now - *retired->terminate_requested_at >= TERMINATE_GRACE_S) {
      retired->process->kill();
    }
    return false;
  });
}

bool PlanningProcessRuntime::shutdown(int timeout_ms) {
  timer_.stop();
  std::vector<std::unique_ptr<RetiredProcess>> children;
  if (active_) {
    active_->cancel_event.set();
    active_->receiver->close();
    auto taken = std::make_unique<RetiredProcess>();
    taken->process = std::move(active_->process);
    taken->writer = std::move(active_->writer);
    active_.reset();
    children.push_back(std::move(taken));
  }
  for (auto& retired : retired_) children.push_back(std::move(retired));
  retired_.clear();
  // One deadline is shared by all children: with 3000 ms, if the first takes 2000, the second has
  // 1000 left. A negative timeout counts as zero.
  const double deadline = now_s() + std::max(0, timeout_ms) / 1000.0;
  bool all_ended = true;
  for (const auto& child : children) {
    const int left_ms = static_cast<int>(std::max(0.0, std::ceil((deadline - now_s()) * 1000.0)));
    if (!child->process->join(left_ms)) {
      child->process->terminate();
      // These waits come on top of the timeout: each child that does not end can add up to twice
      // TERMINATE_GRACE_MS, even with the destructor's shutdown(0).
      if (!child->process->join(TERMINATE_GRACE_MS)) {
        child->process->kill();
        child->process->join(TERMINATE_GRACE_MS);
      }
    }
    if (child->process->alive()) all_ended = false;
  }
  return all_ended;
}

}  // namespace zorvek
