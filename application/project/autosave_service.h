#pragma once

#include "application/project/autosave_write.h"
#include "application/project/project_service_listeners.h"
#include "persistence/file_stamp.h"

#include <QObject>

#include <exception>
#include <memory>
#include <optional>

class QTimer;

namespace zorvek {

class ProjectChangeListeners;
class ProjectService;

// Where due autosaves are reported: after a write, or with the cause of its failure (the
// project stays with unsaved changes).
class AutosaveReports {
 public:
  virtual ~AutosaveReports() = default;
  virtual void autosave_written() = 0;
  virtual void autosave_failed(std::exception_ptr failure) = 0;
};

// The autosave of the open project, owned by its ProjectService. Every change of the project
// starts a short delay again; once it has passed, a project with unsaved changes is written:
// its own file in place, or the recovery snapshot of a project without one. The project is
// copied on this thread and the copy written on a thread of its own, so that the window does
// not wait for the disk; the write's result is taken back here when it ends, or at once when
// anything else needs the project's file first. While a hold stands (an output or the
// wizard reads the project, and a write would change it underneath) a due autosave waits and
// runs once the last hold is released. While the person is asked about the unsaved changes
// it pauses, and starts again only if the changes stay unsaved.
class AutosaveService : public QObject {
  Q_OBJECT

 public:
  static constexpr int DELAY_MS = 1500;

  // Waits for a write still running.
  ~AutosaveService() override;

  // Where due autosaves are reported, none to report nowhere; the window is told while it shows
  // the project.
  void report_to(AutosaveReports* reports) noexcept { reports_ = reports; }

  // Writes a project with unsaved changes now, on this thread, and returns true; false when
  // there was nothing to save. A failure propagates and leaves run_count as it was.
  bool run();
  int run_count() const noexcept { return run_count_; }

  // The delay after the last change; it runs while an autosave is pending.
  QTimer* timer() const noexcept { return timer_; }
  bool pending() const;
  // Starts the delay again, as a change of the project does.
  void schedule();
  // Writes at once and waits for the write, reported as a due autosave is: a new project's
  // first recovery snapshot, the last edits before a shutdown nobody is asked about.
  void write_now();
  // A due autosave is being written on its own thread.
  bool writing() const noexcept { return in_flight_ != nullptr; }
  // Waits for a write still running and reports it; nothing when none runs.
  void settle_write();
  // The program stops: a write still running ends first, and nothing more is written.
  void stop();

  // A write still running ends first: the holder reads the project as it is on disk.
  void hold();
  // A release without a hold changes nothing.
  void release();
  bool held() const noexcept { return holds_ > 0; }

  // A question about the unsaved changes stands: a pending autosave waits for its answer
  // instead of writing edits that the person may be about to give up, and a write still
  // running ends first, so that the question is about what is really unsaved. Returns
  // whether one was pending, for resume_after_question.
  bool pause_for_question();
  // The answer kept the project open: a paused autosave starts again while changes remain.
  void resume_after_question(bool was_pending);

 private:
  friend class ProjectService;
  struct InFlightWrite;

  // Only the project service makes it (ProjectService::autosave_service), so that every
  // operation on the project can wait for its write. A change the listeners announce starts
  // the delay again.
  AutosaveService(ProjectChangeListeners& changes, AutosavedProject& project);

  // The delay has passed.
  void due();
  // Copies the project and starts its write on a thread of its own; a failure to start is
  // reported at once.
  void start_write();
  void report_failure();

  AutosavedProject& project_;
  AutosaveReports* reports_ = nullptr;
  QTimer* timer_ = nullptr;
  std::unique_ptr<InFlightWrite> in_flight_;
  int writes_started_ = 0;
  ListenerHandle changes_;
  int run_count_ = 0;
  int holds_ = 0;
  bool due_while_held_ = false;
};

}  // namespace zorvek
