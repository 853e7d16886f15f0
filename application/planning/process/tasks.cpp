/*
 * Pairs, for each planning mode, the call that runs its service and encodes the result as JSON
 * with the reader that decodes that JSON on the receiving side. Both halves sit in one table entry
 * and are reached through the same lookup by mode, so an encoder and its reader must change
 * together. A cancelled run travels as a flag without a result.
 */
#include "application/planning/process/tasks.h"

#include "application/planning/process/planning_mode_result_json.h"
#include "application/planning/process/planning_result_json.h"
#include "application/planning/process/protocol.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/optimization_service.h"
#include "application/planning/services/partial_regeneration_service.h"

#include <array>
#include <stdexcept>

namespace zorvek {

namespace {

// What a finished run sends back: its result, or only that it was cancelled.
template <class Result, class Status>
PlanningTaskOutcome outcome_of(const Result& result, Status cancelled) {
  // The payload stays a null JSON value here, so a caller has to look at the flag before it reads
  // the payload.
  if (result.status == cancelled) return {.cancelled = true};
  return {.payload = to_json(result)};
}

// Placement takes only the budget from the settings and no protection; it is also the one mode
// that passes on timed_phase_started.
PlanningTaskOutcome run_placement(const PlanningTaskInput& input) {
  return outcome_of(FeasibilityService().run(input.request.snapshot,
                                             {.budget = input.request.settings.budget,
                                              .cancel_event = input.cancel_event,
                                              .progress = input.progress,
                                              .timed_phase_started = input.timed_phase_started}),
                    FeasibilityStatus::Cancelled);
}

// A result record of the receiving side, assigned into place (GCC reads a returned
// temporary variant of these records as partly uninitialised).
template <class Record>
std::optional<PlanningRunResult> run_result(std::optional<Record> record) {
  // An empty record stays an empty result, so a reader's failure to decode reaches the caller as
  // nullopt.
  std::optional<PlanningRunResult> result;
  if (record) result = std::move(*record);
  return result;
}

std::optional<PlanningRunResult> read_placement(const QJsonValue& payload) {
  return run_result(feasibility_result_from_json(payload));
}

PlanningModeRunOptions mode_options(const PlanningTaskInput& input) {
  return {.protection = input.request.protection,
          .settings = input.request.settings,
          .cancel_event = input.cancel_event,
          .progress = input.progress};
}

PlanningTaskOutcome run_optimisation(const PlanningTaskInput& input) {
  return outcome_of(OptimizationService().run(input.request.snapshot, mode_options(input)),
                    OptimisationStatus::Cancelled);
}

std::optional<PlanningRunResult> read_optimisation(const QJsonValue& payload) {
  return run_result(optimization_result_from_json(payload));
}

PlanningTaskOutcome run_regeneration(const PlanningTaskInput& input) {
  return outcome_of(PartialRegenerationService().run(input.request.snapshot, mode_options(input)),
                    RegenerationStatus::Cancelled);
}

std::optional<PlanningRunResult> read_regeneration(const QJsonValue& payload) {
  return run_result(regeneration_result_from_json(payload));
}

// The lookup compares modes, so the order is free. The size must match the entries: a larger one
// would leave an entry with null function pointers.
const std::array<PlanningProcessTask, 3> TASKS{{
    {PlanningMode::Placement, &run_placement, &read_placement},
    {PlanningMode::Optimisation, &run_optimisation, &read_optimisation},
    {PlanningMode::Regeneration, &run_regeneration, &read_regeneration},
}};

}  // namespace

// The returned reference points into the static table and stays valid while the program runs.
const PlanningProcessTask& planning_process_task(PlanningMode mode) {
  for (const PlanningProcessTask& task : TASKS) {
    if (task.mode == mode) return task;
  }
  throw std::logic_error("A planning mode without a task.");
}

}  // namespace zorvek
