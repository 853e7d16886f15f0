#pragma once

#include "application/planning/process/runtime.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"
#include "editing_session/planning_pool_workers.h"
#include "ui/planning/planning_run_progress.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace zorvek {

// What one run is asked for, as the page had it when the run was requested: the mode, the
// run's own copy of the page's snapshot, the protected cards, the settings with the run's one
// budget, whether the scope's linked cards may be drawn in and whether the run assigns rooms.
// The controller keeps it until the run starts, through a domain preparation or the wait for a
// forgotten child, so that the run is the one the person asked for.
struct PlanningRunInputs {
  PlanningMode mode = PlanningMode::Placement;
  PlanningSnapshot snapshot{};
  PlanningProtection protection{};
  OptimisationSettings settings{};
  bool closure_accepted = false;
  bool assign_rooms = false;
};

// The solver domains worth preparing ahead of a deep run of the inputs, or none. The request
// holds its own copy of the project; its generation and event are set at start.
std::optional<DomainPreparationRequest> global_domain_preparation_request(const PlanningRunInputs& inputs);

// What a started run was asked for, handed back with its result: the depth it searched to and
// whether it assigns rooms.
struct PlanningRunChoices {
  SearchBudget budget = SearchBudget::normal();
  bool assign_rooms = false;
};

// The automatic planning runs of one page, without any widget: the start in the planning
// child (or on its own one-thread pool), the domain preparation ahead of deep runs, the
// progress of the active work, cancellation, forgetting and shutdown. Every run and
// preparation carries the generation current at its start; an end signal of any other
// generation changes nothing but the bookkeeping, so a forgotten run's late result is dropped.
class PlanningRunController : public QObject {
  Q_OBJECT

 public:
  using PreparedDomains = std::pair<DomainPreparationKey, std::shared_ptr<const PreparedGlobalPlacementDomains>>;

  explicit PlanningRunController(QObject* parent = nullptr);
  ~PlanningRunController() override;

  // --- Progress ----------------------------------------------------------------------
  // Starts or ends the busy state: the progress counters, the 1000 ms hint timer, the
  // busyChanged signal and, when starting, the first stage.
  void set_running(bool active);
  // Progress of a run; dropped unless the generation and the mode are the current ones.
  void progress_changed(int generation, PlanningMode mode, int done, int total, const QString& stage);
  // Starts busy work for a run of the mode (the run itself, its domain preparation or its wait
  // for a forgotten child): a new generation, a fresh cancellation event for the work to watch
  // and the busy state on. Returns the event.
  CancellationEvent begin_busy_work(PlanningMode mode);
  // The busy work of the current generation ended: the event is dropped and the state off.
  void end_busy_work();

  // --- Start -------------------------------------------------------------------------
  // The run after the readiness gate: with prepared domains when a deep run needs them.
  // Ignored while busy.
  void start_with_domain_preparation(PlanningRunInputs inputs);
  // start_run now, or once the child of a forgotten run has gone. Ignored while busy.
  void start_when_runtime_free(PlanningRunInputs inputs);
  // Starts the run at once; ignored while busy or while a child is held.
  void start_run(PlanningRunInputs inputs);
  // The program the planning child runs (the running program by default). Tests point it at a
  // stand-in; replacing it while a child is held is refused.
  void set_planning_process_target(const PlanningProcessTarget& target);

  // --- Stop and forget ---------------------------------------------------------------
  // True when the current work was asked to stop and its end is still to come; a start that
  // only waited for a forgotten child ends at once, as cancelled.
  bool cancel();
  // Stops any work and drops its bookkeeping, so that no result of it is shown.
  void forget();
  // A domain edit: the work of the earlier state can only produce a stale result.
  void forget_after_domain_edit();
  void forget_prepared_domains() { prepared_global_domains_cache_.reset(); }
  bool has_active_workers() const;
  // For application close: stops everything at once when nothing runs. A planning child gets
  // the short grace of a cancel before it is killed; work in this process is waited for at most
  // about the time-out. False when something did not stop.
  bool shutdown_workers(int timeout_ms = 2000);

  // --- End signals -------------------------------------------------------------------
  void domain_preparation_completed(int generation, const DomainPreparationKey& key,
                                    const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared);
  void domain_preparation_failed(int generation, const QString& message);
  void run_completed(int generation, PlanningMode mode, const PlanningRunResult& result);
  void run_failed(int generation, const QString& message);
  void run_cancelled(int generation);

  // --- State -------------------------------------------------------------------------
  int generation() const noexcept { return generation_; }
  bool is_busy() const noexcept { return cancel_event_.has_value(); }
  bool cancellation_requested() const noexcept { return progress_.stopping(); }
  // The stage, counts and phase of the current work.
  const PlanningRunProgress& progress() const noexcept { return progress_; }
  PlanningRunProgress& progress() noexcept { return progress_; }
  // Whether a start waits for the child of a forgotten run to end.
  bool start_is_waiting_for_child() const noexcept { return start_waiting_for_child_.has_value(); }
  const std::optional<PreparedDomains>& prepared_global_domains() const noexcept {
    return prepared_global_domains_cache_;
  }
  PlanningProcessRuntime& process_runtime() noexcept { return *process_runtime_; }

 signals:
  void busyChanged(bool active);
  // A run of the mode starts now: what the page shows of the mode's last result is stale.
  void runStarting(zorvek::PlanningMode mode);
  void stageChanged(const QString& stage);
  // A run reported its progress; the counts are those of progress().
  void progressReported(const QString& stage);
  void busyHintChanged(const QString& hint);
  // A run of the current generation ended with a result of its mode.
  void runCompleted(zorvek::PlanningMode mode, const zorvek::PlanningRunResult& result,
                    const std::optional<zorvek::SearchBudget>& budget, bool assign_rooms);
  void runFailed(const QString& message);
  void runCancelled();
  // The start that waited for a forgotten child gave up.
  void startAbandoned();

 private:
  void connect_process_runtime();
  template <typename Signals>
  void connect_end_signals(Signals* reporter);
  void resume_waiting_start();
  void give_up_waiting_start();
  // Asks the current generation's work to stop: the child through the runtime, else the event.
  void stop_current_work();
  void start_on_pool(std::shared_ptr<QRunnable> task);
  // The bookkeeping of a failed or cancelled run's end; true when it was the current run,
  // whose busy state is then off.
  bool end_current_run(int generation);
  // The end of a domain preparation, with its domains when it completed: the cache takes
  // them (or is emptied) and the run starts, unless the work was forgotten or a cancel came.
  void end_domain_preparation(int generation, std::optional<PreparedDomains> prepared);

  int generation_ = 0;
  std::optional<CancellationEvent> cancel_event_{};
  // The mode of the current work; progress of any other is dropped.
  PlanningMode work_mode_ = PlanningMode::Placement;
  // The inputs of the current generation's run while its domains are prepared or it waits
  // for a forgotten child; none once it started, ended or was forgotten.
  std::optional<PlanningRunInputs> pending_run_{};
  QHash<int, PlanningRunChoices> run_choices_{};
  QThreadPool thread_pool_{};
  // Owned through the object tree; its progress reaches the busy state.
  PlanningProcessRuntime* process_runtime_ = nullptr;
  PlanningRunProgress progress_{};
  std::optional<PreparedDomains> prepared_global_domains_cache_{};
  // A started run or preparation whose final signal has not arrived, forgotten generations
  // included. A pool task is kept here until then; a run in the child process has no task
  // and is watched by the runtime.
  struct StartedWork {
    std::shared_ptr<QRunnable> task{};
    std::optional<CancellationEvent> cancel_event{};
  };
  std::map<int, StartedWork> workers_{};
  // The generation of a start that waits until the child of a forgotten run has ended.
  std::optional<int> start_waiting_for_child_{};
  QTimer child_exit_timer_{};
};

}  // namespace zorvek
