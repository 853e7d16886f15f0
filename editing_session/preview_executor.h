#pragma once

#include "application/checks/preview_matrix.h"
#include "editing_session/check_baseline.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace zorvek {

// Drag previews of projects with more placements than this are built on the worker.
inline constexpr std::size_t PREVIEW_WORKER_PLACEMENT_THRESHOLD = 250;

// One drag-preview matrix to build off the GUI thread: the inputs that identify it, the
// snapshot it reads, and, once it has run, its outcome. The worker writes the outcome
// before it sets `finished`; the GUI thread reads it only after the finished signal.
struct PreviewTask {
  const void* owner = nullptr;  // the session that submitted it
  int generation = 0;
  int revision = 0;
  QString card_id{};
  QString profile_id{};
  std::optional<QString> teaching_period_id{};
  QString week_scope{};
  QString week_start{};
  std::shared_ptr<const PreviewWorkerSnapshot> snapshot{};

  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::optional<PreviewMatrixSnapshot> result{};  // none when it failed or was cancelled
  QString thread_name{};                          // of the thread it ran on
};

// The one worker of the program's drag previews: a single thread named "zorvek-preview" that
// runs one task at a time, in the order submitted, and announces every finished task. It is
// made on first use, shared by every session with preview workers, and stopped when the
// application object goes away.
class PreviewExecutor final : public QObject {
  Q_OBJECT

 public:
  // The executor, started on first use; none without an application object (the worker
  // needs its event loop) or once the application is shutting down.
  static PreviewExecutor* instance();

  static inline const QString THREAD_NAME = QStringLiteral("zorvek-preview");

  // Queues the task; a task cancelled before it starts is announced without running.
  void submit(const std::shared_ptr<PreviewTask>& task);
  // Runs an empty task and returns once it has run, so the thread is up before the first drag.
  void warm_up();

 signals:
  // Emitted on the worker thread; receivers connect with a queued connection.
  void taskFinished(std::shared_ptr<PreviewTask> task);

 private:
  PreviewExecutor();
  ~PreviewExecutor() override;
  static void shut_down();
  void run(const std::shared_ptr<PreviewTask>& task);

  QThread* thread_;
  QObject* worker_;  // lives on the thread; queued calls to it run there
};

}  // namespace zorvek
