#include "application/project/autosave_service.h"

#include "application/project/autosave_write.h"
#include "application/project/project_change_listeners.h"
#include "local_logging/library_log.h"
#include "local_logging/local_logging.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <QTimer>

#include <future>
#include <utility>

namespace zorvek {

// A write on its own thread: the record it writes stays here, unchanged, until its result is
// taken back.
struct AutosaveService::InFlightWrite {
  InFlightWrite(AutosaveWrite prepared, int write_number) : write(std::move(prepared)), number(write_number) {}

  const AutosaveWrite write;
  const int number;  // which write this is, so that a late word of an earlier one settles nothing
  std::future<std::optional<FileStamp>> stamp_after{};
};

AutosaveService::AutosaveService(ProjectChangeListeners& changes, AutosavedProject& project)
    : project_(project), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(DELAY_MS);
  connect(timer_, &QTimer::timeout, this, [this] { due(); });
  changes_ = changes.on_domain_change([this] { schedule(); });
}

AutosaveService::~AutosaveService() {
  // The project service is going as well: its state need not take the result, and whoever
  // was told of autosaves may be gone already.
  if (in_flight_) in_flight_->stamp_after.wait();
}

bool AutosaveService::run() {
  settle_write();
  std::optional<AutosaveWrite> write = project_.prepare_autosave_write();
  if (!write) return false;
  project_.adopt_autosave_write(*write, write->run());
  ++run_count_;
  return true;
}

bool AutosaveService::pending() const { return timer_->isActive(); }

void AutosaveService::schedule() { timer_->start(); }

void AutosaveService::write_now() {
  timer_->stop();
  start_write();
  settle_write();
}

void AutosaveService::stop() {
  timer_->stop();
  due_while_held_ = false;
  settle_write();
}

void AutosaveService::hold() {
  settle_write();
  ++holds_;
}

void AutosaveService::release() {
  if (holds_ == 0) return;
  --holds_;
  if (holds_ == 0 && due_while_held_) {
    due_while_held_ = false;
    timer_->start();
  }
}

bool AutosaveService::pause_for_question() {
  settle_write();
  const bool was_pending = timer_->isActive();
  timer_->stop();
  return was_pending;
}

void AutosaveService::resume_after_question(bool was_pending) {
  if (was_pending && project_.dirty()) timer_->start();
}

void AutosaveService::due() {
  // The delay may also be declared over from outside; it is over either way.
  timer_->stop();
  if (holds_ > 0) {
    due_while_held_ = true;
    return;
  }
  start_write();
}

void AutosaveService::start_write() {
  // A timer's body: nothing may escape it.
  try {
    settle_write();
    std::optional<AutosaveWrite> prepared = project_.prepare_autosave_write();
    if (!prepared) return;
    auto flight = std::make_unique<InFlightWrite>(std::move(*prepared), ++writes_started_);
    const AutosaveWrite* write = &flight->write;
    const int number = flight->number;
    flight->stamp_after = std::async(std::launch::async, [this, write, number] {
      // However the write ends, this thread takes its result once it gets round to it.
      const auto tell = qScopeGuard([this, number] {
        QMetaObject::invokeMethod(
            this, [this, number] { if (in_flight_ && in_flight_->number == number) settle_write(); },
            Qt::QueuedConnection);
      });
      return write->run();
    });
    in_flight_ = std::move(flight);
  } catch (...) {
    report_failure();
  }
}

void AutosaveService::settle_write() {
  if (!in_flight_) return;
  const std::unique_ptr<InFlightWrite> flight = std::move(in_flight_);
  // Reached from slots and timers as well: nothing may escape it.
  try {
    project_.adopt_autosave_write(flight->write, flight->stamp_after.get());
    ++run_count_;
  } catch (...) {
    report_failure();
    return;
  }
  try {
    if (reports_) reports_->autosave_written();
  } catch (...) {
    log_failure(library_log(), QtCriticalMsg, QStringLiteral("The autosave's report failed"),
                std::current_exception());
  }
}

void AutosaveService::report_failure() {
  const std::exception_ptr failure = std::current_exception();
  log_failure(library_log(), QtCriticalMsg, QStringLiteral("Autosave failed"), failure);
  try {
    if (reports_) reports_->autosave_failed(failure);
  } catch (...) {
    log_failure(library_log(), QtCriticalMsg, QStringLiteral("The autosave's report failed"),
                std::current_exception());
  }
}

}  // namespace zorvek
