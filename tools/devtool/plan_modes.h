#pragma once

#include "application/planning/services/search_budget.h"
#include "application/project/project_service.h"

#include <QString>

#include <optional>

namespace zorvek::devtool {

// The optimisation or regeneration mode of the plan subcommand: optimise the whole
// project's placed cards, or regenerate a scope ("all" for a full regeneration of the
// project, or "cards:", "class:" or "teacher:" followed by comma-separated ids).
struct PlanModeRequest {
  bool optimise = false;
  std::optional<QString> regenerate{};
  SearchBudget budget = SearchBudget::normal();
  std::optional<QString> apply_to{};
};

// Runs the mode on the open project and prints its status, message, the objective of the
// timetable before and after, the changed cards and the time; with an apply target the
// change set, checked as the session checks it, is written there. Raises ValidationError
// for an unreadable scope and when there is nothing to apply.
int run_plan_mode(ProjectService& projects, const PlanModeRequest& request);

}  // namespace zorvek::devtool
