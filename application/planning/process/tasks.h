#pragma once

#include "application/planning/process/request.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_control.h"
#include "application/planning/workspace/planner_progress.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace zorvek {

// What the child hands the service of its mode.
struct PlanningTaskInput {
  const PlanningProcessRequest& request;
  CancellationEvent cancel_event{};
  PlannerProgress progress{};
  std::function<void()> timed_phase_started{};
};

// How one service ran: whether its result counts as cancelled, and the result's JSON.
struct PlanningTaskOutcome {
  bool cancelled = false;
  QJsonValue payload{};
};

// One planning task that a child process runs: the mode it answers, the service call, and
// the reading of its result on the receiving side. Adding a mode is adding one entry.
struct PlanningProcessTask {
  PlanningMode mode;
  PlanningTaskOutcome (*run)(const PlanningTaskInput& input);
  std::optional<PlanningRunResult> (*read_result)(const QJsonValue& payload);
};

// The task of a mode.
const PlanningProcessTask& planning_process_task(PlanningMode mode);

}  // namespace zorvek
