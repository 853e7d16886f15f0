#pragma once

#include "application/planning/process/launcher.h"
#include "application/planning/process/pipes.h"
#include "application/planning/process/tasks.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// The main-process side of planning runs in child processes. It starts one child per run,
// reads the child's messages from its pipe on a short timer of the user-interface thread
// (never blocking on the child), validates each, turns them into the four signals, stops a
// cancelled or overrunning child (its own end, then SIGTERM, then SIGKILL) and reaps every
// child it started. One run is active at a time; finished or abandoned children wait in a
// retired list until they have ended. Every signal carries the run's generation, and each
// run ends with exactly one of completed, failed and cancelled (none after shutdown).
class PlanningProcessRuntime : public QObject {
  Q_OBJECT

 public:
  static constexpr int POLL_INTERVAL_MS = 15;
  static constexpr int CANCEL_GRACE_MS = 200;
  static constexpr int TERMINATE_GRACE_MS = 50;
  static constexpr int RETIRED_GRACE_MS = 250;
  static constexpr int MAX_MESSAGES_PER_TICK = 64;

  // The target defaults to the running program; the poll interval is at least 1 ms and the
  // grace at least 0. Starts nothing.
  explicit PlanningProcessRuntime(QObject* parent = nullptr, PlanningProcessTarget target = {},
                                  int poll_interval_ms = POLL_INTERVAL_MS, int cancel_grace_ms = CANCEL_GRACE_MS);
  // Ends every child without waiting for its grace (shutdown with no time-out).
  ~PlanningProcessRuntime() override;

  // Starts one run and returns its cancellation event; the first progress ("Tervezőfolyamat
  // indítása…", 0 of 0) is emitted before it returns. Raises ZorvekError "Már fut
  // automatikus tervezési folyamat." while a run is active, and the start failure of the
  // child or of the request's encoding, in which case nothing is recorded or emitted.
  // The child is watched to the hard limit of the settings' budget, the one the run searches in.
  PlanningCancelSignal start(int generation, PlanningMode mode, const PlanningSnapshot& snapshot,
                             const PlanningProtection& protection, const OptimisationSettings& settings);

  // Asks the active run (of the given generation, when one is given) to stop. True when
  // there was such a run.
  bool cancel(std::optional<int> generation = std::nullopt);

  // Ends everything for application close, waiting at most `timeout_ms` in all (plus
  // 100 ms per child for SIGTERM and SIGKILL). Emits nothing. True when every child ended.
  bool shutdown(int timeout_ms = 2000);

  bool has_active_workers() const { return active_ != nullptr; }
  std::optional<int> active_generation() const;

  // One tick of the timer: reads and handles the active run's messages, enforces its
  // cancellation grace and watchdog, judges an ended child, and reaps retired children.
  void poll();

 signals:
  void progress(int generation, zorvek::PlanningMode mode, int done, int total, const QString& stage);
  void completed(int generation, zorvek::PlanningMode mode, const zorvek::PlanningRunResult& result);
  void failed(int generation, const QString& message);
  void cancelled(int generation);

 private:
  struct ProcessRun;
  struct RetiredProcess;

  void drain_messages(bool to_the_end);
  bool handle_frame(const QByteArray& frame);
  void enforce_deadlines();
  void judge_ended_child();
  void emit_failed(const QString& message);
  void emit_cancelled();
  void retire();
  void reap_retired();
  void ensure_timer();

  PlanningProcessTarget target_;
  double cancel_grace_s_;
  std::unique_ptr<ProcessRun> active_;
  std::vector<std::unique_ptr<RetiredProcess>> retired_;
  QTimer timer_;
};

}  // namespace zorvek
