#include "application/project/autosave_service.h"

#include "application/project/project_service.h"
#include "local_logging/library_log.h"
#include "local_logging/local_logging.h"

#include <QTimer>

#include <utility>

namespace zorvek {

AutosaveService::AutosaveService(ProjectService& projects, AutosaveReports reports, QObject* parent)
    : QObject(parent), projects_(projects), reports_(std::move(reports)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(DELAY_MS);
  connect(timer_, &QTimer::timeout, this, [this] { due(); });
  changes_ = projects_.listeners().on_domain_change([this] { schedule(); });
}

AutosaveService::~AutosaveService() = default;

bool AutosaveService::run() {
  if (!projects_.dirty()) return false;
  projects_.autosave();
  ++run_count_;
  return true;
}

bool AutosaveService::pending() const { return timer_->isActive(); }

void AutosaveService::schedule() { timer_->start(); }

void AutosaveService::write_now() {
  timer_->stop();
  write_reported();
}

void AutosaveService::stop() {
  timer_->stop();
  due_while_held_ = false;
}

void AutosaveService::hold() { ++holds_; }

void AutosaveService::release() {
  if (holds_ == 0) return;
  --holds_;
  if (holds_ == 0 && due_while_held_) {
    due_while_held_ = false;
    timer_->start();
  }
}

bool AutosaveService::pause_for_question() {
  const bool was_pending = timer_->isActive();
  timer_->stop();
  return was_pending;
}

void AutosaveService::resume_after_question(bool was_pending) {
  if (was_pending && projects_.dirty()) timer_->start();
}

void AutosaveService::due() {
  // The delay may also be declared over from outside; it is over either way.
  timer_->stop();
  if (holds_ > 0) {
    due_while_held_ = true;
    return;
  }
  write_reported();
}

void AutosaveService::write_reported() {
  // A timer's body: nothing may escape it. A failure goes to its report; a failing report is
  // only logged.
  try {
    try {
      if (run() && reports_.written) reports_.written();
    } catch (...) {
      log_failure(library_log(), QtCriticalMsg, QStringLiteral("Autosave failed"), std::current_exception());
      if (reports_.failed) reports_.failed(std::current_exception());
    }
  } catch (...) {
    log_failure(library_log(), QtCriticalMsg, QStringLiteral("The autosave's report failed"),
                std::current_exception());
  }
}

}  // namespace zorvek
