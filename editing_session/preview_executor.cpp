#include "editing_session/preview_executor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zorvek {
namespace {

PreviewExecutor* executor = nullptr;
bool shut = false;

}  // namespace

PreviewExecutor* PreviewExecutor::instance() {
  if (executor == nullptr && !shut && QCoreApplication::instance() != nullptr) {
    executor = new PreviewExecutor();
    qAddPostRoutine(&PreviewExecutor::shut_down);
  }
  return executor;
}

PreviewExecutor::PreviewExecutor() : thread_(new QThread()), worker_(new QObject()) {
  qRegisterMetaType<std::shared_ptr<PreviewTask>>();
  // Named before it starts, so that the operating system knows the thread by this name.
  thread_->setObjectName(THREAD_NAME);
  worker_->moveToThread(thread_);
  thread_->start();
}

PreviewExecutor::~PreviewExecutor() {
  thread_->quit();
  thread_->wait();
  delete worker_;
  delete thread_;
}

void PreviewExecutor::shut_down() {
  shut = true;
  delete executor;
  executor = nullptr;
}

void PreviewExecutor::submit(const std::shared_ptr<PreviewTask>& task) {
  QMetaObject::invokeMethod(worker_, [this, task] { run(task); }, Qt::QueuedConnection);
}

void PreviewExecutor::warm_up() {
  QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
}

void PreviewExecutor::run(const std::shared_ptr<PreviewTask>& task) {
  task->thread_name = QThread::currentThread()->objectName();
  if (!task->cancelled.load()) {
    // A failure stays on this thread: the task is announced without a result.
    try {
      const PreviewWorkerSnapshot& snapshot = *task->snapshot;
      task->result = build_preview_matrix_snapshot(snapshot.project, task->revision, task->card_id, task->profile_id,
                                                   task->teaching_period_id, task->week_scope, task->week_start,
                                                   &snapshot.facts, snapshot.index.get());
    } catch (...) {
      task->result.reset();
    }
  }
  // The snapshot is released here, so that the session may patch it again.
  task->snapshot.reset();
  task->finished.store(true);
  emit taskFinished(task);
}

}  // namespace zorvek
