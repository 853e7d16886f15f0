// The planning page's run lifecycle: the run request with its start dialog and readiness
// gate, the domain preparation ahead of deep runs, the start in the planning child (or on
// the page's pool), cancellation, forgetting, shutdown and the handlers of a run's end. Every
// run and preparation carries the generation current at its start; a signal of any other
// generation changes nothing but the bookkeeping.

#include "application/planning/rooms/room_assignment.h"
#include "application/planning/services/global_domain_preparation.h"
#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "models/editing_session.h"
#include "models/timetable_model.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>

namespace zorvek {

namespace {

const char* const PREPARATION_STAGE = "A lehetséges időpontok előkészítése a tervezőnek…";
const char* const WAITING_STAGE = "Az előző tervezőfolyamat leállására vár…";
const char* const START_FAILED_PREFIX = "A tervezőfolyamat nem indítható el: ";

// A forgotten run's child is stopped within a few hundred milliseconds (its own end, then
// SIGTERM, then SIGKILL); a start that has waited this long says so instead of waiting on.
constexpr int CHILD_EXIT_WAIT_MS = 5000;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// A planning child that died (the solver library aborts the whole process on some inputs),
// answered nonsense or never started, and a solver that could not be used, say nothing about
// the project: only a failure of the planning service itself may point at its settings.
bool planning_machinery_failure(const QString& message) {
  return message.startsWith(u"A tervezőfolyamat váratlanul leállt") ||
         message.startsWith(u"Érvénytelen válasz érkezett a tervezőfolyamattól") ||
         message.startsWith(text(START_FAILED_PREFIX)) || message.contains(u"CP-SAT megoldó");
}

QString change_set_prefix(const QString& mode, bool full_regeneration) {
  if (mode == QLatin1String("optimisation")) return QStringLiteral("Optimalizálás elkészült");
  return full_regeneration ? QStringLiteral("Teljes terv elkészült") : QStringLiteral("Újratervezés elkészült");
}

template <typename Result>
QString change_set_status(const Result& result, const QString& prefix) {
  if (!result.change_set) {
    return result.message_hu.isEmpty() ? QStringLiteral("Nem készült új terv") : public_planning_text(result.message_hu);
  }
  QStringList targets = result.movable_scope.movable_card_ids;
  targets += result.movable_scope.unplaced_card_ids;
  targets.removeDuplicates();
  int placed = 0;
  for (const QString& card_id : targets) {
    const bool has_placement = std::any_of(
        result.change_set->after_placements.begin(), result.change_set->after_placements.end(),
        [&card_id](const Placement& placement) { return placement.lesson_card_id == card_id; });
    if (has_placement) ++placed;
  }
  return QStringLiteral("%1 · %2/%3 érintett órakártya elhelyezve · %4 változtatás")
      .arg(prefix, QString::number(placed), QString::number(targets.size()),
           QString::number(result.change_set->changed_card_ids.size()));
}

}  // namespace

// What a domain preparation would work on, without the project copy the request carries.
struct AutomaticPlanningWorkspace::PreparationPlan {
  GlobalDomainPreparation preparation{};
  DomainPreparationKey key{};
};

void AutomaticPlanningWorkspace::connect_run_controls() {
  connect(run_button, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::run_button", [this] { request_run(); }); });
  child_exit_timer_.setSingleShot(true);
  connect(&child_exit_timer_, &QTimer::timeout, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::child_exit_timer", [this] { give_up_waiting_start(); });
  });
  connect_process_runtime();
}

void AutomaticPlanningWorkspace::connect_process_runtime() {
  connect(process_runtime_, &PlanningProcessRuntime::progress, this,
          [this](int generation, const QString& mode, int done, int total, const QString& stage) {
            run_guarded("AutomaticPlanningWorkspace::runtime_progress",
                        [&] { progress_changed(generation, mode, done, total, stage); });
          });
  connect_end_signals(process_runtime_);
}

template <typename Signals>
void AutomaticPlanningWorkspace::connect_end_signals(Signals* reporter) {
  connect(reporter, &Signals::completed, this,
          [this](int generation, const QString& mode, const PlanningRunResult& result) {
            run_guarded("AutomaticPlanningWorkspace::run_completed", [&] { run_completed(generation, mode, result); });
          });
  connect(reporter, &Signals::failed, this, [this](int generation, const QString& message) {
    run_guarded("AutomaticPlanningWorkspace::run_failed", [&] { run_failed(generation, message); });
  });
  connect(reporter, &Signals::cancelled, this, [this](int generation) {
    run_guarded("AutomaticPlanningWorkspace::run_cancelled", [&] { run_cancelled(generation); });
  });
}

void AutomaticPlanningWorkspace::set_planning_process_target(const PlanningProcessTarget& target) {
  if (process_runtime_->has_active_workers()) {
    throw std::logic_error("The planning child's program cannot change while a child is held.");
  }
  delete process_runtime_;
  process_runtime_ = new PlanningProcessRuntime(this, target);
  connect_process_runtime();
}

// --- Request -----------------------------------------------------------------------------

void AutomaticPlanningWorkspace::request_run() {
  if (is_busy()) return;
  // Optimisation moves placed cards only: no scope to choose, nothing to test or prepare.
  if (mode_ == QLatin1String("optimisation")) {
    next_assign_rooms_ = false;
    start_when_runtime_free();
    return;
  }
  const PlanningStartScopeData start_data = planning_start_scope_data();
  const bool full = full_regeneration_;
  PlanningModeDialogOptions options{
      .current_index = budget_combo->currentIndex(),
      .action_label = full ? QStringLiteral("Teljes újragenerálás indítása") : QStringLiteral("Tervezés indítása"),
      .scope_options = start_data.scope_options,
      .scope_entities_by_key = start_data.entities_by_key,
      .initial_scope_key = full ? QStringLiteral("project") : start_data.current_key,
      .initial_selected_ids = full ? QStringList{} : start_data.selected_ids,
      .unplaced_only = full ? false : unplaced_only->isChecked(),
      .scope_locked = full,
      .regeneration_summary = full ? full_regeneration_summary() : QString()};
  PlanningModeDialog dialog(std::move(options), this);
  if (dialog.exec() != QDialog::Accepted) return;

  budget_combo->setCurrentIndex(valid_planning_depth_index(dialog.selected_index()));
  if (full) {
    set_mode(QStringLiteral("full_regeneration"));
  } else {
    apply_planning_start_scope(dialog);
  }
  materialize_scope();
  next_assign_rooms_ = room_assignment_option_summary();
  open_readiness_gate_and_start();
}

void AutomaticPlanningWorkspace::open_readiness_gate_and_start() {
  PlanningTestReport report = run_planning_test(false);
  const PlanningTestLevel level = report.level();
  if (level != PlanningTestLevel::Green) {
    const PlanningRepairReport repairs = planning_repair_report(&report);
    const bool red = level == PlanningTestLevel::Red;
    PlanningTestDialog dialog(std::move(report), this,
                              {.allow_continue = true,
                               .require_override_confirmation = red,
                               .repair_action_count = static_cast<int>(repairs.actions.size())});
    connect(&dialog, &PlanningTestDialog::navigationRequested, this,
            [this](const QString& kind, const QString& id) {
              run_guarded("AutomaticPlanningWorkspace::gate_navigation", [&] { request_navigation(kind, id); });
            });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (dialog.repairs_requested() && !repairs.actions.isEmpty()) {
      open_planning_repairs(repairs);
      status_label->setText(QStringLiteral("A beállítások áttekintése után indítsd újra a tervezést"));
      return;
    }
    if (!accepted) {
      status_label->setText(red ? QStringLiteral("A tervezés nem indult el · bizonyított akadály található")
                                : QStringLiteral("A tervezés a szűk feltételek áttekintése után megszakítva"));
      return;
    }
  }
  start_run_with_domain_preparation();
}

bool AutomaticPlanningWorkspace::room_assignment_option_summary() const {
  if (!SHOW_PLANNING_ROOM_ASSIGNMENT || !snapshot_) return false;
  const MaterializedPlanningScope& scope = snapshot_->scope;
  const QStringList* considered = mode_ == QLatin1String("regeneration") ? &scope.card_ids
                                  : mode_ == QLatin1String("placement")  ? &scope.unplaced_card_ids
                                                                         : nullptr;
  if (!considered || considered->isEmpty()) return false;
  const ProjectAggregate& project = session.project();
  if (!has_active_room(project)) return false;
  return std::any_of(considered->begin(), considered->end(), [&project](const QString& card_id) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    return card && card->all_room_ids().isEmpty();
  });
}

// --- Domain preparation ---------------------------------------------------------------

SearchBudget AutomaticPlanningWorkspace::current_budget() const {
  return search_budget_preset(budget_combo->currentData().toString()).value_or(SearchBudget::normal());
}

std::optional<AutomaticPlanningWorkspace::PreparationPlan> AutomaticPlanningWorkspace::preparation_plan(
    bool assign_rooms) const {
  if (!snapshot_) return std::nullopt;
  std::optional<GlobalDomainPreparation> preparation =
      global_domain_preparation(*snapshot_, mode_, current_budget(), protection(), closure_accepted());
  if (!preparation) return std::nullopt;
  DomainPreparationKey key{.snapshot_fingerprint = snapshot_->fingerprint,
                           .mode = mode_,
                           .lesson_ids = preparation->card_ids,
                           .assign_rooms = assign_rooms,
                           .candidate_limit = preparation->candidate_limit};
  return PreparationPlan{.preparation = std::move(*preparation), .key = std::move(key)};
}

std::optional<DomainPreparationRequest> AutomaticPlanningWorkspace::global_domain_preparation_request(
    bool assign_rooms) const {
  std::optional<PreparationPlan> plan = preparation_plan(assign_rooms);
  if (!plan) return std::nullopt;
  GlobalDomainPreparationProject prepared = global_domain_preparation_project(*snapshot_, mode_, plan->preparation);
  DomainPreparationRequest request{.key = plan->key,
                                   .project = std::move(prepared.project),
                                   .context = snapshot_->context,
                                   .lesson_ids = plan->preparation.card_ids,
                                   .preferred_placements = std::move(prepared.preferred_placements),
                                   .candidate_limit = plan->preparation.candidate_limit};
  request.context.assign_rooms = assign_rooms;
  return request;
}

void AutomaticPlanningWorkspace::start_run_with_domain_preparation() {
  if (is_busy()) return;
  const bool assign_rooms = mode_ != QLatin1String("optimisation") && next_assign_rooms_;
  const std::optional<PreparationPlan> plan = preparation_plan(assign_rooms);
  if (!plan || (prepared_global_domains_cache_ && prepared_global_domains_cache_->first == plan->key)) {
    start_when_runtime_free();
    return;
  }
  std::optional<DomainPreparationRequest> request = global_domain_preparation_request(assign_rooms);
  const CancellationEvent event = begin_busy_work();
  request->generation = generation_;
  request->cancel_event = event;
  auto worker = std::make_shared<DomainPreparationWorker>(std::move(*request));
  const DomainPreparationSignals* reporter = worker->reporter.get();
  connect(reporter, &DomainPreparationSignals::completed, this,
          [this](int generation, const DomainPreparationKey& key,
                 const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared) {
            run_guarded("AutomaticPlanningWorkspace::domain_preparation_completed",
                        [&] { domain_preparation_completed(generation, key, prepared); });
          });
  connect(reporter, &DomainPreparationSignals::failed, this, [this](int generation, const QString& message) {
    run_guarded("AutomaticPlanningWorkspace::domain_preparation_failed",
                [&] { domain_preparation_failed(generation, message); });
  });
  connect(reporter, &DomainPreparationSignals::cancelled, this, [this](int generation) {
    run_guarded("AutomaticPlanningWorkspace::preparation_cancelled", [&] { run_cancelled(generation); });
  });
  workers_[generation_] = StartedWork{.task = worker, .cancel_event = event};
  set_run_stage(text(PREPARATION_STAGE));
  start_on_pool(std::move(worker));
}

void AutomaticPlanningWorkspace::domain_preparation_completed(
    int generation, const DomainPreparationKey& key,
    const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared) {
  end_domain_preparation(generation, std::make_pair(key, prepared));
}

void AutomaticPlanningWorkspace::domain_preparation_failed(int generation, const QString& message) {
  static_cast<void>(message);  // the planner builds its domains on its own: nothing to report
  end_domain_preparation(generation, std::nullopt);
}

void AutomaticPlanningWorkspace::end_domain_preparation(int generation, std::optional<PreparedDomains> prepared) {
  workers_.erase(generation);
  if (generation != generation_) {
    resume_waiting_start();
    return;
  }
  prepared_global_domains_cache_ = std::move(prepared);
  // A cancel that came while the end was on its way still means no run.
  if (cancellation_requested_) {
    run_cancelled(generation);
    return;
  }
  cancel_event_.reset();
  set_running(false);
  start_when_runtime_free();
}

// --- Start -----------------------------------------------------------------------------

void AutomaticPlanningWorkspace::start_when_runtime_free() {
  if (is_busy()) return;
  if (!process_runtime_->has_active_workers()) {
    start_run();
    return;
  }
  // The child of a forgotten run is still stopping; the runtime allows one child at a time,
  // so the start follows its end signal instead of being dropped.
  process_runtime_->cancel();
  begin_busy_work();
  start_waiting_for_child_ = generation_;
  set_run_stage(text(WAITING_STAGE));
  child_exit_timer_.start(CHILD_EXIT_WAIT_MS);
}

void AutomaticPlanningWorkspace::resume_waiting_start() {
  if (!start_waiting_for_child_ || process_runtime_->has_active_workers()) return;
  const bool current = *start_waiting_for_child_ == generation_;
  start_waiting_for_child_.reset();
  child_exit_timer_.stop();
  if (!current) return;
  end_busy_work();
  start_run();
}

void AutomaticPlanningWorkspace::give_up_waiting_start() {
  if (!start_waiting_for_child_) return;
  const bool current = *start_waiting_for_child_ == generation_;
  start_waiting_for_child_.reset();
  if (!current) return;
  end_busy_work();
  status_label->setText(
      QStringLiteral("A tervezés nem indult el · az előző tervezőfolyamat nem állt le, próbáld újra később"));
}

void AutomaticPlanningWorkspace::start_run() {
  if (is_busy() || process_runtime_->has_active_workers()) return;
  close_preview_dialog();
  materialize_scope();
  if (mode_ == QLatin1String("placement")) {
    placement_plan.reset();
    feasibility_result.reset();
  } else if (mode_ == QLatin1String("optimisation")) {
    optimization_result.reset();
  } else {
    regeneration_result.reset();
  }
  if (timetable_model) timetable_model->clear_batch_preview();
  // The new run's rows are all shown: a search left from the last result would hide some.
  search->clear();

  const SearchBudget budget = current_budget();
  const bool assign_rooms = mode_ != QLatin1String("optimisation") && next_assign_rooms_;
  PlanningSnapshot run_snapshot = *snapshot_;
  run_snapshot.context.assign_rooms = assign_rooms;
  run_snapshot.prepared_global_domains.reset();
  if (prepared_global_domains_cache_) {
    const std::optional<PreparationPlan> plan = preparation_plan(assign_rooms);
    if (plan && plan->key == prepared_global_domains_cache_->first) {
      run_snapshot.prepared_global_domains = prepared_global_domains_cache_->second;
    }
  }
  next_assign_rooms_ = false;
  const PlanningProtection run_protection = protection();
  const OptimisationSettings run_settings = settings();

  const CancellationEvent event = begin_busy_work();
  const int generation = generation_;
  run_budgets_.insert(generation, budget);
  run_assign_rooms_.insert(generation, assign_rooms);
  status_label->setToolTip(QString());

  if (planning_services_are_spawn_safe()) {
    try {
      process_runtime_->start(generation, mode_, run_snapshot, budget, run_protection, run_settings);
      workers_[generation] = StartedWork{};
    } catch (...) {
      QString reason = user_failure_text(std::current_exception());
      if (!reason.startsWith(text(START_FAILED_PREFIX))) reason.prepend(text(START_FAILED_PREFIX));
      run_failed(generation, reason);
    }
    return;
  }
  auto worker = std::make_shared<PlanningWorker>(PlanningRunRequest{.generation = generation,
                                                                    .mode = mode_,
                                                                    .snapshot = std::move(run_snapshot),
                                                                    .budget = budget,
                                                                    .cancel_event = event,
                                                                    .protection = run_protection,
                                                                    .settings = run_settings});
  PlanningWorkerSignals* reporter = worker->reporter.get();
  connect(reporter, &PlanningWorkerSignals::progress, this,
          [this](int run_generation, const QString& mode, int done, int total, const QString& stage) {
            run_guarded("AutomaticPlanningWorkspace::worker_progress",
                        [&] { progress_changed(run_generation, mode, done, total, stage); });
          });
  connect_end_signals(reporter);
  workers_[generation] = StartedWork{.task = worker, .cancel_event = event};
  start_on_pool(std::move(worker));
}

void AutomaticPlanningWorkspace::start_on_pool(std::shared_ptr<QRunnable> task) {
  thread_pool_.start([this, task]() mutable {
    task->run();
    // The task's signal object lives on the GUI thread: the last reference is let go there.
    QMetaObject::invokeMethod(this, [done = std::move(task)] { static_cast<void>(done); }, Qt::QueuedConnection);
  });
}

// --- Cancel, forget, shut down -------------------------------------------------------

void AutomaticPlanningWorkspace::stop_current_work() {
  if (!process_runtime_->cancel(generation_) && cancel_event_) cancel_event_->set();
}

void AutomaticPlanningWorkspace::cancel_run() {
  if (!is_busy()) return;
  if (start_waiting_for_child_ && *start_waiting_for_child_ == generation_) {
    // Nothing of this request runs yet: it ends here.
    start_waiting_for_child_.reset();
    child_exit_timer_.stop();
    run_cancelled(generation_);
    return;
  }
  stop_current_work();
  cancellation_requested_ = true;
  update_busy_hint();
  status_label->setText(QStringLiteral("Megszakítás folyamatban…"));
  cancel_button->setEnabled(false);
}

void AutomaticPlanningWorkspace::cancel_and_forget() {
  close_preview_dialog();
  run_budgets_.remove(generation_);
  run_assign_rooms_.remove(generation_);
  if (is_busy()) stop_current_work();
  ++generation_;
  cancel_event_.reset();
  start_waiting_for_child_.reset();
  child_exit_timer_.stop();
  invalidate_result();
  result_budgets_.clear();
  result_assign_rooms_.clear();
  next_assign_rooms_ = false;
  clear_planning_variants();
  previewed_run_id_.clear();
  if (timetable_model) timetable_model->clear_batch_preview();
  set_running(false);
}

bool AutomaticPlanningWorkspace::has_active_workers() const {
  return !workers_.empty() || process_runtime_->has_active_workers();
}

bool AutomaticPlanningWorkspace::shutdown_workers(int timeout_ms) {
  const double started = steady_planning_clock()();
  if (is_busy()) stop_current_work();
  for (const auto& [generation, work] : workers_) {
    if (work.cancel_event) work.cancel_event->set();
  }
  ++generation_;
  cancel_event_.reset();
  start_waiting_for_child_.reset();
  child_exit_timer_.stop();
  // A child is asked to stop and gets the short grace of a cancel, then it is killed: its
  // result would be thrown away anyway, and the window should not wait out the whole time-out.
  const bool children_ended =
      process_runtime_->shutdown(std::min(timeout_ms, PlanningProcessRuntime::CANCEL_GRACE_MS));
  // Tasks still queued never start: only the running one is waited for.
  thread_pool_.clear();
  const int used_ms = static_cast<int>((steady_planning_clock()() - started) * 1000.0);
  const bool pool_ended = thread_pool_.waitForDone(std::max(0, timeout_ms - used_ms));
  if (!children_ended || !pool_ended) {
    // The window stays open. The stopped work belongs to a forgotten generation, so no end
    // signal would ever take the busy display down; it ends here and the page is ready.
    set_running(false);
    return false;
  }
  workers_.clear();
  return true;
}

// --- End of a run ---------------------------------------------------------------------

void AutomaticPlanningWorkspace::run_completed(int generation, const QString& mode, const PlanningRunResult& result) {
  workers_.erase(generation);
  const std::optional<SearchBudget> budget =
      run_budgets_.contains(generation) ? std::optional(run_budgets_.take(generation)) : std::nullopt;
  const bool assign_rooms = run_assign_rooms_.take(generation);
  if (generation != generation_) {
    resume_waiting_start();
    return;
  }
  const bool fits_mode = (mode == QLatin1String("placement") && std::holds_alternative<FeasibilityResult>(result)) ||
                         (mode == QLatin1String("optimisation") && std::holds_alternative<OptimizationResult>(result)) ||
                         (mode == QLatin1String("regeneration") && std::holds_alternative<RegenerationResult>(result));
  if (!fits_mode) {
    // Showing a record of another mode would offer a result nobody asked for.
    run_failed(generation, QStringLiteral("Érvénytelen válasz érkezett a tervezőfolyamattól."));
    return;
  }
  cancel_event_.reset();
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    feasibility_result = *placement;
    placement_plan = placement->witness_plan;
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    optimization_result = *optimisation;
  } else {
    regeneration_result = std::get<RegenerationResult>(result);
  }
  if (budget) result_budgets_.insert(mode, *budget);
  result_assign_rooms_.insert(mode, assign_rooms);
  remember_planning_variant(mode, result, budget, assign_rooms);
  previewed_run_id_.clear();
  set_running(false);
  refresh_result_view();
  status_label->setText(completed_run_status(mode, result));
}

bool AutomaticPlanningWorkspace::end_current_run(int generation) {
  workers_.erase(generation);
  run_budgets_.remove(generation);
  run_assign_rooms_.remove(generation);
  if (generation != generation_) {
    resume_waiting_start();
    return false;
  }
  cancel_event_.reset();
  set_running(false);
  return true;
}

void AutomaticPlanningWorkspace::run_failed(int generation, const QString& message) {
  if (!end_current_run(generation)) return;
  status_label->setText(QStringLiteral("Hiba"));
  // The fixed texts say what to do; the arriving reason is there for whoever asks for it.
  status_label->setToolTip(public_planning_text(message));
  const QString advice =
      planning_machinery_failure(message)
          ? QStringLiteral("A tervezőfolyamat váratlanul leállt; ez nem a projekt hibája. A projekt és a visszavonási "
                           "előzmény változatlan maradt. Indítsd újra a tervezést, szükség esetén másik tervezési módban.")
          : QStringLiteral("A tervezés egy hibás projektbeállítás miatt leállt. Nyisd meg az Ellenőrzések "
                           "oldalt a javítandó elemekhez.");
  set_advisor_summary(QStringLiteral("A tervezés nem fejezhető be"), advice, QString(), QStringLiteral("danger"));
}

void AutomaticPlanningWorkspace::run_cancelled(int generation) {
  if (!end_current_run(generation)) return;
  status_label->setText(QStringLiteral("Megszakítva"));
  set_advisor_summary(QStringLiteral("Megszakítva"),
                      QStringLiteral("A projekt és a visszavonási előzmény változatlan maradt."), QString(),
                      QStringLiteral("warning"));
}

QString AutomaticPlanningWorkspace::completed_run_status(const QString& mode, const PlanningRunResult& result) const {
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    return feasibility_status_label(placement->status);
  }
  const QString prefix = change_set_prefix(mode, full_regeneration_);
  if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    return change_set_status(*optimisation, prefix);
  }
  return change_set_status(std::get<RegenerationResult>(result), prefix);
}

}  // namespace zorvek
