#pragma once

#include "application/project/project_service_listeners.h"

#include <QObject>

#include <exception>
#include <functional>

class QTimer;

namespace zorvek {

class ProjectService;

// How a due autosave is reported: `written` after a write, `failed` with its cause (the project
// stays with unsaved changes). Either may be empty.
struct AutosaveReports {
  std::function<void()> written{};
  std::function<void(std::exception_ptr)> failed{};
};

// The autosave of the open project. Every change of the project starts a short delay again;
// once it has passed, a project with unsaved changes is written: its own file in place, or
// the recovery snapshot of a project without one. While a hold stands (an output or the
// wizard reads the project, and a write would change it underneath) a due autosave waits and
// runs once the last hold is released. While the person is asked about the unsaved changes
// it pauses, and starts again only if the changes stay unsaved.
class AutosaveService : public QObject {
  Q_OBJECT

 public:
  static constexpr int DELAY_MS = 1500;

  explicit AutosaveService(ProjectService& projects, AutosaveReports reports = {}, QObject* parent = nullptr);
  ~AutosaveService() override;

  // Writes a project with unsaved changes now and returns true; false when there was nothing
  // to save. A failure propagates and leaves run_count as it was.
  bool run();
  int run_count() const noexcept { return run_count_; }

  // The delay after the last change; it runs while an autosave is pending.
  QTimer* timer() const noexcept { return timer_; }
  bool pending() const;
  // Starts the delay again, as a change of the project does.
  void schedule();
  // Writes at once, reported as a due autosave is: a new project's first recovery snapshot,
  // the last edits before a shutdown nobody is asked about.
  void write_now();
  // The program stops: nothing more is written.
  void stop();

  void hold();
  // A release without a hold changes nothing.
  void release();
  bool held() const noexcept { return holds_ > 0; }

  // A question about the unsaved changes stands: a pending autosave waits for its answer
  // instead of writing edits that the person may be about to give up. Returns whether one
  // was pending, for resume_after_question.
  bool pause_for_question();
  // The answer kept the project open: a paused autosave starts again while changes remain.
  void resume_after_question(bool was_pending);

 private:
  // The delay has passed.
  void due();
  void write_reported();

  ProjectService& projects_;
  AutosaveReports reports_;
  QTimer* timer_ = nullptr;
  ListenerHandle changes_;
  int run_count_ = 0;
  int holds_ = 0;
  bool due_while_held_ = false;
};

}  // namespace zorvek
