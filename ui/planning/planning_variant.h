#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"

#include <QString>

#include <optional>

namespace zorvek {

// One completed planning run kept by the planning page until the project changes, with the
// numbers that the variants dialog compares.
struct PlanningVariant {
  int sequence = 0;  // 1 for the first run after the page last cleared its variants
  PlanningMode mode = PlanningMode::Placement;
  PlanningRunResult result{};  // the run's result record of its mode
  std::optional<SearchBudget> budget{};
  QString result_label{};  // the Hungarian label of the result's status
  QString summary{};       // shown under the table
  std::optional<int> mandatory_violations{};
  std::optional<int> class_gaps{};
  std::optional<int> late_days{};  // empty leading class periods plus overlong class days
  std::optional<int> unplaced_count{};
  std::optional<int> changed_count{};  // cards placed (placement) or changed (other modes)
  bool assign_rooms = false;

  // "{sequence}. tervváltozat".
  QString name() const;
};

// The Hungarian name of a planning mode.
QString planning_variant_mode_label(PlanningMode mode);

}  // namespace zorvek
