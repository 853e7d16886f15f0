/*
 * Maps a planning mode's text to a pair of functions: one runs the mode's service and turns the
 * result into JSON, the other reads that JSON back into a result. Both ends of a run therefore use
 * the same table entry.
 */
#include "application/planning/planning_process_tasks.h"

#include "application/planning/feasibility_service.h"
#include "application/planning/planning_process_protocol.h"
#include "application/planning/planning_result_json.h"

#include <array>

namespace zorvek {

namespace {

PlanningTaskOutcome run_placement(const PlanningTaskInput& input) {
  const FeasibilityResult result = FeasibilityService().run(
      input.request.snapshot, {.budget = input.request.budget,
                               .cancel_event = input.cancel_event,
                               .progress = input.progress,
                               .timed_phase_started = input.timed_phase_started});
  // A cancelled run carries no payload, so its unfinished result is never serialised.
  if (result.status == FeasibilityStatus::Cancelled) return {.cancelled = true};
  return {.payload = to_json(result)};
}

std::optional<PlanningRunResult> read_placement(const QJsonValue& payload) {
  std::optional<FeasibilityResult> result = feasibility_result_from_json(payload);
  if (!result) return std::nullopt;
  return PlanningRunResult(std::move(*result));
}

// The optimisation and regeneration modes join here with their services.
const std::array<PlanningProcessTask, 1> TASKS{{
    {PLANNING_MODE_PLACEMENT, &run_placement, &read_placement},
}};

}  // namespace

// An unknown mode yields nullptr; any other pointer refers to the static table and stays valid.
const PlanningProcessTask* planning_process_task(const QString& mode) {
  for (const PlanningProcessTask& task : TASKS) {
    if (mode == QStringView(task.mode)) return &task;
  }
  return nullptr;
}

}  // namespace zorvek
