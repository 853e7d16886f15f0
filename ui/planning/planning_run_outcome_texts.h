#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"

#include <QString>

namespace zorvek {

// What the planning page says when a run ends: the status line of a completed run of the
// mode (a full regeneration's change set is named as a whole plan), and the advice beside a
// failure.
QString completed_run_status_text(PlanningMode mode, bool full_regeneration, const PlanningRunResult& result);
// A planning child that died (the solver library aborts the whole process on some inputs),
// answered nonsense or never started, and a solver that could not be used, say nothing about
// the project: only a failure of the planning service itself points at its settings.
QString run_failure_advice(const QString& message);

}  // namespace zorvek
