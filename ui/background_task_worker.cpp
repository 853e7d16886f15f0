/*
 * Runs a task on a worker thread while the caller waits in a nested event loop, then copies the
 * result, error and cancel state out of the joined worker.
 */
#include "ui/background_task_worker.h"

#include <QEventLoop>

#include <stdexcept>

namespace zorvek {

ImportWorker::ImportWorker(BackgroundTask task, QObject* parent) : QThread(parent), task_(std::move(task)) {}

void ImportWorker::run() {
  if (cancel_event_.load()) {
    cancelled_ = true;
    return;
  }
  try {
    // The test captures this, so a copy of it that the task keeps must not be called after the
    // worker is deleted.
    result_value_ = task_([this] { return cancel_event_.load(); });
    cancelled_ = cancel_event_.load();
  } catch (...) {
    error_ = std::current_exception();
    result_value_.reset();
    cancelled_ = false;
  }
}

BackgroundTaskRun::BackgroundTaskRun(BackgroundTask task, QObject* worker_parent, QObject* parent)
    : QObject(parent), worker_(new ImportWorker(std::move(task), worker_parent)) {}

bool BackgroundTaskRun::request_cancel() {
  if (worker_ == nullptr || worker_->cancel_requested()) return false;
  worker_->request_cancel();
  return true;
}

WorkerOutcome BackgroundTaskRun::exec() {
  if (ran_ || worker_ == nullptr) throw std::logic_error("BackgroundTaskRun::exec runs once");
  ran_ = true;
  QEventLoop loop;
  // Queued through the GUI thread's event queue, so a task that ends before the loop starts
  // still ends it.
  connect(worker_, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  worker_->start();
  loop.exec();
  worker_->wait();
  WorkerOutcome outcome{.result_value = worker_->result_value(), .error = worker_->error(),
                        .cancelled = worker_->cancelled()};
  // Must follow the copy into outcome. Once the deferred deletion has run, the QPointer reads null
  // and request_cancel returns false instead of reaching a dead worker.
  worker_->deleteLater();
  return outcome;
}

}  // namespace zorvek
