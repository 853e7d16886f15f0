// The run lifecycle of the planning page: the domain preparation ahead of deep runs, the
// start in the planning child (or on the controller's pool), cancellation, forgetting,
// shutdown and the handlers of a run's end.

#include "ui/planning/planning_run_controller.h"

#include "application/planning/process/launcher.h"
#include "application/planning/services/global_domain_preparation.h"
#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/event_guard.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace zorvek {

namespace {

// Takes one planning request at a time from its inputs to a reported end. A start may first
// prepare domains on the pool, then waits until the runtime holds no child, and then runs in a
// child process or on the pool. generation_ ties this together: new work and forgetting both raise
// it, and an end signal with an older number is tidied away without being reported. pending_run_
// holds the inputs while a preparation or a stopping child is in the way, and cancel_event_
// belongs to the current work.
const char* const PREPARATION_STAGE = "A lehetséges időpontok előkészítése a tervezőnek…";
const char* const WAITING_STAGE = "Az előző tervezőfolyamat leállására vár…";

// A forgotten run's child is stopped within a few hundred milliseconds (its own end, then
// SIGTERM, then SIGKILL); a start that has waited this long says so instead of waiting on.
constexpr int CHILD_EXIT_WAIT_MS = 5000;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// What a domain preparation would work on, without the project copy the request carries.
struct PreparationPlan {
  GlobalDomainPreparation preparation{};
  DomainPreparationKey key{};
};

// Empty when this run has nothing to prepare. The key decides whether cached domains fit a run.
// Budget, protection and the accepted closure are not in it themselves; they count through the
// card ids and the candidate limit that they lead to.
std::optional<PreparationPlan> preparation_plan(const PlanningRunInputs& inputs) {
  std::optional<GlobalDomainPreparation> preparation = global_domain_preparation(
      inputs.snapshot, inputs.mode, inputs.settings.budget, inputs.protection, inputs.closure_accepted);
  if (!preparation) return std::nullopt;
  // The key copies the card ids, so it has to be built before the preparation is moved into the
  // plan below.
  DomainPreparationKey key{.snapshot_fingerprint = inputs.snapshot.fingerprint,
                           .mode = inputs.mode,
                           .lesson_ids = preparation->card_ids,
                           .assign_rooms = inputs.assign_rooms,
                           .candidate_limit = preparation->candidate_limit};
  return PreparationPlan{.preparation = std::move(*preparation), .key = std::move(key)};
}

// Leaves generation and cancel_event unset: they exist only once busy work has begun, and
// start_with_domain_preparation fills them in.
DomainPreparationRequest domain_preparation_request(const PlanningRunInputs& inputs, const PreparationPlan& plan) {
  GlobalDomainPreparationProject prepared =
      global_domain_preparation_project(inputs.snapshot, inputs.mode, plan.preparation);
  DomainPreparationRequest request{.key = plan.key,
                                   .project = std::move(prepared.project),
                                   .context = inputs.snapshot.context,
                                   .lesson_ids = plan.preparation.card_ids,
                                   .preferred_placements = std::move(prepared.preferred_placements),
                                   .candidate_limit = plan.preparation.candidate_limit};
  // The snapshot's context may carry another room choice; the run's own wins, just as start_run
  // sets it on the run's snapshot, so that domains and run agree.
  request.context.assign_rooms = inputs.assign_rooms;
  return request;
}

}  // namespace

std::optional<DomainPreparationRequest> global_domain_preparation_request(const PlanningRunInputs& inputs) {
  const std::optional<PreparationPlan> plan = preparation_plan(inputs);
  if (!plan) return std::nullopt;
  return domain_preparation_request(inputs, *plan);
}

PlanningRunController::PlanningRunController(QObject* parent) : QObject(parent) {
  // With a single thread the pool's tasks run one after another: a forgotten task that is still
  // stopping holds back the next one.
  thread_pool_.setMaxThreadCount(1);
  process_runtime_ = new PlanningProcessRuntime(this);
  connect(&progress_, &PlanningRunProgress::stageChanged, this, &PlanningRunController::stageChanged);
  connect(&progress_, &PlanningRunProgress::hintChanged, this, &PlanningRunController::busyHintChanged);
  child_exit_timer_.setSingleShot(true);
  connect(&child_exit_timer_, &QTimer::timeout, this, [this] {
    run_guarded("PlanningRunController::child_exit_timer", [this] { give_up_waiting_start(); });
  });
  connect_process_runtime();
}

PlanningRunController::~PlanningRunController() {
  // No pool task may outlive the controller it reports to, forgotten ones included; the
  // runtime, a child of the controller, ends its children when it goes.
  if (cancel_event_) cancel_event_->set();
  // Forgotten tasks are reached through this map, since cancel_event_ covers the current work at
  // most. The events must be set before waitForDone, which has no time limit here and would
  // otherwise sit out a whole run. Work in a child process has no event in its entry.
  for (const auto& [generation, work] : workers_) {
    if (work.cancel_event) work.cancel_event->set();
  }
  thread_pool_.clear();
  thread_pool_.waitForDone();
}

// Kept apart from the constructor because a replaced runtime has to be connected again.
void PlanningRunController::connect_process_runtime() {
  connect(process_runtime_, &PlanningProcessRuntime::progress, this,
          [this](int generation, PlanningMode mode, int done, int total, const QString& stage) {
            run_guarded("PlanningRunController::runtime_progress",
                        [&] { progress_changed(generation, mode, done, total, stage); });
          });
  connect_end_signals(process_runtime_);
}

// Used for the process runtime and for a pool worker's signals, so both ways of running end in the
// same three handlers. Signals must offer completed, failed and cancelled with these parameters.
template <typename Signals>
void PlanningRunController::connect_end_signals(Signals* reporter) {
  connect(reporter, &Signals::completed, this,
          [this](int generation, PlanningMode mode, const PlanningRunResult& result) {
            run_guarded("PlanningRunController::run_completed", [&] { run_completed(generation, mode, result); });
          });
  connect(reporter, &Signals::failed, this, [this](int generation, const QString& message) {
    run_guarded("PlanningRunController::run_failed", [&] { run_failed(generation, message); });
  });
  connect(reporter, &Signals::cancelled, this, [this](int generation) {
    run_guarded("PlanningRunController::run_cancelled", [&] { run_cancelled(generation); });
  });
}

void PlanningRunController::set_planning_process_target(const PlanningProcessTarget& target) {
  if (process_runtime_->has_active_workers()) {
    throw std::logic_error("The planning child's program cannot change while a child is held.");
  }
  // Deleting the old runtime also drops its connections, so the new one starts with none and is
  // wired below.
  delete process_runtime_;
  process_runtime_ = new PlanningProcessRuntime(this, target);
  connect_process_runtime();
}

// --- Domain preparation ---------------------------------------------------------------

void PlanningRunController::start_with_domain_preparation(PlanningRunInputs inputs) {
  // A request made while other work is busy is dropped without a signal.
  if (is_busy()) return;
  const std::optional<PreparationPlan> plan = preparation_plan(inputs);
  // The cache holds one prepared set. Repeating a run with an unchanged project, mode, cards, room
  // choice and candidate limit finds the same key and goes straight to the start.
  if (!plan || (prepared_global_domains_cache_ && prepared_global_domains_cache_->first == plan->key)) {
    start_when_runtime_free(std::move(inputs));
    return;
  }
  // Built while inputs is still whole, as it is moved into pending_run_ two steps later.
  DomainPreparationRequest request = domain_preparation_request(inputs, *plan);
  const CancellationEvent event = begin_busy_work(inputs.mode);
  pending_run_ = std::move(inputs);
  // Read after begin_busy_work, which has just raised the number; the older value would make the
  // preparation's own end look outdated.
  request.generation = generation_;
  request.cancel_event = event;
  auto worker = std::make_shared<DomainPreparationWorker>(std::move(request));
  const DomainPreparationSignals* reporter = worker->reporter.get();
  // The worker emits from a pool thread while the controller lives on the GUI thread, so Qt queues
  // these calls and the handlers need no locking.
  connect(reporter, &DomainPreparationSignals::completed, this,
          [this](int generation, const DomainPreparationKey& key,
                 const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared) {
            run_guarded("PlanningRunController::domain_preparation_completed",
                        [&] { domain_preparation_completed(generation, key, prepared); });
          });
  connect(reporter, &DomainPreparationSignals::failed, this, [this](int generation, const QString& message) {
    run_guarded("PlanningRunController::domain_preparation_failed",
                [&] { domain_preparation_failed(generation, message); });
  });
  connect(reporter, &DomainPreparationSignals::cancelled, this, [this](int generation) {
    run_guarded("PlanningRunController::preparation_cancelled", [&] { run_cancelled(generation); });
  });
  // Recorded before the task starts, so that shutdown_workers and the destructor can reach its
  // event even after the run is forgotten.
  workers_[generation_] = StartedWork{.task = worker, .cancel_event = event};
  progress_.set_stage(text(PREPARATION_STAGE));
  start_on_pool(std::move(worker));
}

void PlanningRunController::domain_preparation_completed(
    int generation, const DomainPreparationKey& key,
    const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared) {
  end_domain_preparation(generation, std::make_pair(key, prepared));
}

void PlanningRunController::domain_preparation_failed(int generation, const QString& message) {
  static_cast<void>(message);  // the planner builds its domains on its own: nothing to report
  // An empty result clears the cache, and the pending run still starts, just without prepared
  // domains.
  end_domain_preparation(generation, std::nullopt);
}

void PlanningRunController::end_domain_preparation(int generation, std::optional<PreparedDomains> prepared) {
  // Done before the generation check, because a forgotten preparation must leave the map too;
  // has_active_workers would otherwise stay true.
  workers_.erase(generation);
  if (generation != generation_) {
    resume_waiting_start();
    return;
  }
  // Stored even if the work is being stopped: a later start with the same key can then skip the
  // preparation.
  prepared_global_domains_cache_ = std::move(prepared);
  // A cancel that came while the end was on its way still means no run.
  if (progress_.stopping()) {
    run_cancelled(generation);
    return;
  }
  std::optional<PlanningRunInputs> inputs = std::exchange(pending_run_, std::nullopt);
  cancel_event_.reset();
  // The busy state has to end before the next call, which returns at once while is_busy holds.
  set_running(false);
  if (inputs) start_when_runtime_free(std::move(*inputs));
}

// --- Start -----------------------------------------------------------------------------

void PlanningRunController::start_when_runtime_free(PlanningRunInputs inputs) {
  if (is_busy()) return;
  if (!process_runtime_->has_active_workers()) {
    start_run(std::move(inputs));
    return;
  }
  // The child of a forgotten run is still stopping; the runtime allows one child at a time,
  // so the start follows its end signal instead of being dropped.
  process_runtime_->cancel();
  begin_busy_work(inputs.mode);
  pending_run_ = std::move(inputs);
  // Remembers which request is waiting. If the generation moves on meanwhile, the number no longer
  // matches and the wait ends without a start.
  start_waiting_for_child_ = generation_;
  progress_.set_stage(text(WAITING_STAGE));
  child_exit_timer_.start(CHILD_EXIT_WAIT_MS);
}

void PlanningRunController::resume_waiting_start() {
  // Called when an outdated end signal arrives. As long as the runtime still holds a child, the
  // marker stays and a later end or the timer settles it.
  if (!start_waiting_for_child_ || process_runtime_->has_active_workers()) return;
  const bool current = *start_waiting_for_child_ == generation_;
  start_waiting_for_child_.reset();
  child_exit_timer_.stop();
  // forget_after_domain_edit raises the generation but leaves the marker, so a stale one can turn
  // up here; it is dropped quietly.
  if (!current) return;
  // Taken out before the busy state ends, then started under a new number. For example run 4 is
  // forgotten (5), the next request waits as 6, the end of 4 arrives, and the run starts as 7.
  std::optional<PlanningRunInputs> inputs = std::exchange(pending_run_, std::nullopt);
  end_busy_work();
  if (inputs) start_run(std::move(*inputs));
}

void PlanningRunController::give_up_waiting_start() {
  if (!start_waiting_for_child_) return;
  const bool current = *start_waiting_for_child_ == generation_;
  start_waiting_for_child_.reset();
  if (!current) return;
  // The request is given up, not retried: its inputs go, the busy state ends and startAbandoned
  // tells the page.
  pending_run_.reset();
  end_busy_work();
  emit startAbandoned();
}

void PlanningRunController::start_run(PlanningRunInputs inputs) {
  if (is_busy() || process_runtime_->has_active_workers()) return;
  emit runStarting(inputs.mode);
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared_domains{};
  if (prepared_global_domains_cache_) {
    // The cache may stem from other inputs, so the key is worked out again and compared; without a
    // match the run gets no domains. This needs inputs.snapshot, which is moved away just below.
    const std::optional<PreparationPlan> plan = preparation_plan(inputs);
    if (plan && plan->key == prepared_global_domains_cache_->first) {
      prepared_domains = prepared_global_domains_cache_->second;
    }
  }
  PlanningSnapshot run_snapshot = std::move(inputs.snapshot);
  run_snapshot.context.assign_rooms = inputs.assign_rooms;
  run_snapshot.prepared_global_domains = std::move(prepared_domains);

  const CancellationEvent event = begin_busy_work(inputs.mode);
  const int generation = generation_;
  // Stored under the new number, hence after begin_busy_work. run_completed takes them out again,
  // so a result is reported with the choices its run was started with.
  run_choices_.insert(generation,
                      PlanningRunChoices{.budget = inputs.settings.budget, .assign_rooms = inputs.assign_rooms});

  if (planning_services_are_spawn_safe()) {
    try {
      process_runtime_->start(generation, inputs.mode, run_snapshot, inputs.protection, inputs.settings);
      // An entry without task or event: it marks the child as active until its end signal, and
      // cancelling goes through the runtime. When start throws, no entry is made.
      workers_[generation] = StartedWork{};
    } catch (...) {
      QString reason = user_failure_text(std::current_exception());
      // The prefix is added just once, as the failure text may already begin with it.
      if (!reason.startsWith(PLANNING_START_FAILED_PREFIX)) reason.prepend(PLANNING_START_FAILED_PREFIX);
      // No end signal is awaited after a failed start, so the handler is called directly to end
      // the busy state and report the reason.
      run_failed(generation, reason);
    }
    return;
  }
  auto worker = std::make_shared<PlanningWorker>(PlanningRunRequest{.generation = generation,
                                                                    .mode = inputs.mode,
                                                                    .snapshot = std::move(run_snapshot),
                                                                    .cancel_event = event,
                                                                    .protection = inputs.protection,
                                                                    .settings = inputs.settings});
  PlanningWorkerSignals* reporter = worker->reporter.get();
  connect(reporter, &PlanningWorkerSignals::progress, this,
          [this](int run_generation, PlanningMode mode, int done, int total, const QString& stage) {
            run_guarded("PlanningRunController::worker_progress",
                        [&] { progress_changed(run_generation, mode, done, total, stage); });
          });
  connect_end_signals(reporter);
  workers_[generation] = StartedWork{.task = worker, .cancel_event = event};
  start_on_pool(std::move(worker));
}

void PlanningRunController::start_on_pool(std::shared_ptr<QRunnable> task) {
  // The closure keeps the task alive while it runs and then moves that reference away, so nothing
  // is left for the pool thread to destroy. Posting to the controller is possible because its
  // destructor waits for the pool.
  thread_pool_.start([this, task]() mutable {
    task->run();
    // The task's signal object lives on the GUI thread: the last reference is let go there.
    QMetaObject::invokeMethod(this, [done = std::move(task)] { static_cast<void>(done); }, Qt::QueuedConnection);
  });
}

// --- Cancel, forget, shut down -------------------------------------------------------

void PlanningRunController::stop_current_work() {
  // The generation limits the cancel to the current run's child. When the runtime has none to
  // cancel for it, the work is on the pool and listens to the event.
  if (!process_runtime_->cancel(generation_) && cancel_event_) cancel_event_->set();
}

// Progress is begun before busyChanged(true) and cleared after busyChanged(false), so listeners
// find it in place both times. Passing false emits busyChanged even if nothing was busy, as in a
// forget on an idle page.
void PlanningRunController::set_running(bool active) {
  if (active) {
    progress_.begin();
    emit busyChanged(true);
    progress_.announce_start();
  } else {
    progress_.stop_hints();
    emit busyChanged(false);
    progress_.clear();
  }
}

void PlanningRunController::progress_changed(int generation, PlanningMode mode, int done, int total,
                                             const QString& stage) {
  // Late reports of a forgotten run must not overwrite the stage of the one that replaced it.
  if (generation != generation_ || mode != work_mode_) return;
  progress_.set_stage(stage, done, total);
  emit progressReported(stage);
}

CancellationEvent PlanningRunController::begin_busy_work(PlanningMode mode) {
  ++generation_;
  work_mode_ = mode;
  // A fresh event for each piece of work: one that was already set would cancel the new work at
  // its start.
  cancel_event_ = CancellationEvent{};
  set_running(true);
  return *cancel_event_;
}

// Leaves pending_run_ alone, so callers take the inputs out or reset them first.
void PlanningRunController::end_busy_work() {
  cancel_event_.reset();
  set_running(false);
}

// True means that work was told to stop and its end will follow as a signal, with the page busy
// until then. False means nothing is left to wait for: either the page was idle or a waiting start
// ended right here.
bool PlanningRunController::cancel() {
  if (!is_busy()) return false;
  if (start_waiting_for_child_ && *start_waiting_for_child_ == generation_) {
    // Nothing of this request runs yet: it ends here.
    start_waiting_for_child_.reset();
    child_exit_timer_.stop();
    run_cancelled(generation_);
    return false;
  }
  stop_current_work();
  // end_domain_preparation reads this flag: a preparation that completes despite the cancel then
  // does not go on to the run.
  progress_.set_stopping(true);
  progress_.update_hint();
  return true;
}

void PlanningRunController::forget() {
  // This and stop_current_work need the old number and event, so both come before the generation
  // is raised. The stopped work keeps its entry in workers_ until its end signal arrives, and
  // runCancelled is not emitted for it.
  run_choices_.remove(generation_);
  if (is_busy()) stop_current_work();
  ++generation_;
  cancel_event_.reset();
  start_waiting_for_child_.reset();
  pending_run_.reset();
  child_exit_timer_.stop();
  set_running(false);
}

void PlanningRunController::forget_after_domain_edit() {
  // Stops whatever child is active, whichever generation it belongs to; the event is for work on
  // the pool.
  if (process_runtime_->active_generation()) {
    process_runtime_->cancel();
  } else if (cancel_event_) {
    cancel_event_->set();
  }
  ++generation_;
  cancel_event_.reset();
  progress_.set_stopping(false);
  run_choices_.clear();
  pending_run_.reset();
  // Unlike forget, this also drops the prepared domains and the choices of all runs, since they
  // were made for the project before the edit.
  prepared_global_domains_cache_.reset();
  set_running(false);
}

bool PlanningRunController::has_active_workers() const {
  // Counts forgotten work as well, so it can be true while the page is no longer busy.
  return !workers_.empty() || process_runtime_->has_active_workers();
}

bool PlanningRunController::shutdown_workers(int timeout_ms) {
  const double started = steady_planning_clock()();
  if (is_busy()) stop_current_work();
  for (const auto& [generation, work] : workers_) {
    if (work.cancel_event) work.cancel_event->set();
  }
  ++generation_;
  cancel_event_.reset();
  start_waiting_for_child_.reset();
  pending_run_.reset();
  child_exit_timer_.stop();
  // A child is asked to stop and gets the short grace of a cancel, then it is killed: its
  // result would be thrown away anyway, and the window should not wait out the whole time-out.
  const bool children_ended =
      process_runtime_->shutdown(std::min(timeout_ms, PlanningProcessRuntime::CANCEL_GRACE_MS));
  // Tasks still queued never start: only the running one is waited for.
  thread_pool_.clear();
  // The clock gives seconds. The pool gets what the children left of the time: with 3000 ms
  // allowed and 400 ms used, it may take 2600 ms, and never less than zero.
  const int used_ms = static_cast<int>((steady_planning_clock()() - started) * 1000.0);
  const bool pool_ended = thread_pool_.waitForDone(std::max(0, timeout_ms - used_ms));
  if (!children_ended || !pool_ended) {
    // The window stays open. The stopped work belongs to a forgotten generation, so no end
    // signal would ever take the busy state down; it ends here and the page is ready.
    set_running(false);
    return false;
  }
  // End signals still queued find no entry and carry an outdated generation, so they change
  // nothing.
  workers_.clear();
  return true;
}

// --- End of a run ---------------------------------------------------------------------

void PlanningRunController::run_completed(int generation, PlanningMode mode, const PlanningRunResult& result) {
  workers_.erase(generation);
  // Taken out for outdated runs as well, so that the choices of forgotten runs do not pile up.
  const std::optional<PlanningRunChoices> choices =
      run_choices_.contains(generation) ? std::optional(run_choices_.take(generation)) : std::nullopt;
  if (generation != generation_) {
    resume_waiting_start();
    return;
  }
  // The mode and the record come as separate arguments, so a placement run that brings an
  // OptimizationResult, for instance, is turned into a failure.
  const bool fits_mode = (mode == PlanningMode::Placement && std::holds_alternative<FeasibilityResult>(result)) ||
                         (mode == PlanningMode::Optimisation && std::holds_alternative<OptimizationResult>(result)) ||
                         (mode == PlanningMode::Regeneration && std::holds_alternative<RegenerationResult>(result));
  if (!fits_mode) {
    // Showing a record of another mode would offer a result nobody asked for.
    run_failed(generation, QStringLiteral("Érvénytelen válasz érkezett a tervezőfolyamattól."));
    return;
  }
  cancel_event_.reset();
  // The busy state ends before runCompleted goes out, so a listener can start the next run
  // straight away.
  set_running(false);
  // Without stored choices the budget is reported as empty and the room choice as false.
  emit runCompleted(mode, result, choices ? std::optional(choices->budget) : std::nullopt,
                    choices && choices->assign_rooms);
}

// Shared ending of failed and cancelled work. It returns true for the current generation only, and
// the callers emit their signal on that; an outdated end just frees its entries and may release a
// waiting start.
bool PlanningRunController::end_current_run(int generation) {
  workers_.erase(generation);
  run_choices_.remove(generation);
  if (generation != generation_) {
    resume_waiting_start();
    return false;
  }
  pending_run_.reset();
  cancel_event_.reset();
  set_running(false);
  return true;
}

void PlanningRunController::run_failed(int generation, const QString& message) {
  // Failures of forgotten runs stop here, neither logged nor shown.
  if (!end_current_run(generation)) return;
  // Every road of a failed run ends here, with the text the planner reads: the log keeps it once.
  qCWarning(library_log).noquote() << "Planning run failed:" << message;
  emit runFailed(message);
}

void PlanningRunController::run_cancelled(int generation) {
  if (end_current_run(generation)) emit runCancelled();
}

}  // namespace zorvek
