#include "editing_session/planning_pool_workers.h"

#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/user_failure_text.h"

#include <exception>
#include <optional>
#include <utility>

namespace zorvek {

DomainPreparationWorker::DomainPreparationWorker(DomainPreparationRequest request)
    : reporter(std::make_unique<DomainPreparationSignals>()), request_(std::move(request)) {
  // The page keeps the task until its final signal; the holder must outlive the delivery.
  setAutoDelete(false);
}

void DomainPreparationWorker::run() {
  const int generation = request_.generation;
  const CancellationEvent& cancel = request_.cancel_event;
  try {
    if (cancel.is_set()) {
      emit reporter->cancelled(generation);
      return;
    }
    const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(request_.project, request_.context);
    const auto domains = std::make_shared<const PreparedGlobalPlacementDomains>(prepare_global_placement_domains(
        *workspace, request_.lesson_ids, request_.candidate_limit, request_.preferred_placements,
        [&cancel] { return cancel.is_set(); }));
    // Domains cut short by a cancellation are incomplete: they are dropped.
    if (cancel.is_set()) {
      emit reporter->cancelled(generation);
      return;
    }
    emit reporter->completed(generation, request_.key, domains);
  } catch (const BatchPlanningCancelled&) {
    emit reporter->cancelled(generation);
  } catch (...) {
    emit reporter->failed(generation, user_failure_text(std::current_exception()));
  }
}

PlanningWorker::PlanningWorker(PlanningRunRequest request)
    : reporter(std::make_unique<PlanningWorkerSignals>()),
      request_(std::move(request)) {
  setAutoDelete(false);
}

void PlanningWorker::run() {
  const int generation = request_.generation;
  const PlanningMode mode = request_.mode;
  const CancellationEvent& cancel = request_.cancel_event;
  const QString failure_prefix = QStringLiteral("A vizsgálat nem fejezhető be: ");
  try {
    if (cancel.is_set()) {
      emit reporter->cancelled(generation);
      return;
    }
    // Every call is passed on, from the run's thread and from the solver's watcher thread
    // alike; emitting from either is safe, and the page receives them queued.
    PlannerProgress progress = [this, generation, mode](int done, int total, const QString& stage) {
      emit reporter->progress(generation, mode, done, total, stage);
    };
    const PlanningServiceEntries entries = planning_service_entries();
    std::optional<PlanningRunResult> result;
    if (mode == PlanningMode::Placement) {
      // No timed-phase notice and no outside deadline watch here: the service's own search
      // control keeps the budget's limits.
      FeasibilityResult placement = entries.placement(
          request_.snapshot,
          FeasibilityRunOptions{
              .budget = request_.settings.budget, .cancel_event = cancel, .progress = std::move(progress)});
      if (placement.status == FeasibilityStatus::Cancelled) {
        emit reporter->cancelled(generation);
        return;
      }
      result = std::move(placement);
    } else {
      const PlanningModeRunOptions options{.protection = request_.protection,
                                           .settings = request_.settings,
                                           .cancel_event = cancel,
                                           .progress = std::move(progress)};
      if (mode == PlanningMode::Optimisation) {
        result = entries.optimisation(request_.snapshot, options);
      } else {
        result = entries.regeneration(request_.snapshot, options);
      }
    }
    // A cancellation that came while the service finished wins over its result.
    if (cancel.is_set()) {
      emit reporter->cancelled(generation);
      return;
    }
    emit reporter->completed(generation, mode, *result);
  } catch (const BatchPlanningCancelled&) {
    emit reporter->cancelled(generation);
  } catch (...) {
    emit reporter->failed(generation, failure_prefix + user_failure_text(std::current_exception()));
  }
}

}  // namespace zorvek
