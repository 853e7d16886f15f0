#pragma once

#include <QPointer>
#include <QThread>

#include <any>
#include <atomic>
#include <exception>
#include <functional>

class QEventLoop;

namespace zorvek {

// Answers whether the GUI thread asked the task to stop.
using CancellationTest = std::function<bool()>;
// A job for a worker thread: it touches no widget and no open project, polls the test at
// points of its own choosing and, once asked to stop, ends soon by raising its flow's
// cancellation error or by returning.
using BackgroundTask = std::function<std::any(const CancellationTest&)>;

// A thread that runs one task once and keeps its outcome. The GUI thread reads the outcome
// only after the thread has finished and been joined; the cancel flag is the one member both
// threads touch while the task runs.
class ImportWorker : public QThread {
  Q_OBJECT

 public:
  explicit ImportWorker(BackgroundTask task, QObject* parent = nullptr);

  // Sets the cancel flag; never blocks, and setting it again changes nothing.
  void request_cancel() noexcept { cancel_event_.store(true); }
  bool cancel_requested() const noexcept { return cancel_event_.load(); }

  const std::any& result_value() const noexcept { return result_value_; }
  std::exception_ptr error() const noexcept { return error_; }
  bool cancelled() const noexcept { return cancelled_; }

 protected:
  // Exactly one of: cancelled before the task started (the task is never called); the task
  // returned (its result kept, cancelled when a request came meanwhile); the task raised
  // (the error kept, cancelled false even for its cancellation error). No error leaves the
  // thread.
  void run() override;

 private:
  BackgroundTask task_;
  std::any result_value_;
  std::exception_ptr error_;
  std::atomic<bool> cancel_event_{false};
  bool cancelled_ = false;
};

// What a finished worker left.
struct WorkerOutcome {
  std::any result_value;
  std::exception_ptr error;
  bool cancelled = false;
};

// One run of a worker behind a waiting surface: the GUI thread keeps processing events in a
// nested loop until the worker's finished notification, then joins it and schedules it for
// deletion. The cancel control is connected to request_cancel.
class BackgroundTaskRun : public QObject {
  Q_OBJECT

 public:
  BackgroundTaskRun(BackgroundTask task, QObject* worker_parent, QObject* parent = nullptr);

  // Asks the worker to stop the first time; returns whether this call did, so the caller
  // shows that cancellation is under way only once.
  bool request_cancel();
  // Starts the worker and returns its outcome once it has finished. Runs once.
  WorkerOutcome exec();

 private:
  QPointer<ImportWorker> worker_;
  bool ran_ = false;
};

// The runners' report of an outcome: a cancelled run, or one that ended in the flow's
// cancellation error, raises that error (a result is dropped); any other error is raised on
// the GUI thread; otherwise the result is returned.
template <typename CancelledError, typename... CancelArguments>
std::any take_worker_result(const WorkerOutcome& outcome, CancelArguments&&... cancel_arguments) {
  if (outcome.error) {
    try {
      std::rethrow_exception(outcome.error);
    } catch (const CancelledError&) {
      throw;
    }
  }
  if (outcome.cancelled) throw CancelledError(std::forward<CancelArguments>(cancel_arguments)...);
  return outcome.result_value;
}

}  // namespace zorvek
