#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"
#include "ui/planning/planning_variant.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

class SessionCommands;

// The plan variants of the planning page: every completed run is kept with its numbers, the
// newest 20 of them, so that an earlier result can be reopened after later runs.
class PlanningVariantHistory {
 public:
  explicit PlanningVariantHistory(const SessionCommands& commands) : commands_(commands) {}

  // Keeps a completed run of the mode, numbered after the last one; the statistics are the
  // search line of the run. A mode that is not the result's is a programmer's fault.
  void remember(PlanningMode mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                bool assign_rooms, const QString& statistics);
  // Forgets every variant; the numbering starts again.
  void clear();
  const std::vector<PlanningVariant>& variants() const noexcept { return variants_; }

 private:
  const SessionCommands& commands_;
  std::vector<PlanningVariant> variants_{};
  int sequence_ = 0;
};

}  // namespace zorvek
