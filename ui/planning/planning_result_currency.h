#pragma once

#include "application/planning/services/planning_change_set.h"
#include "application/planning/workspace/batch_records.h"

#include <QString>

namespace zorvek {

class PlanningSettingsPanel;
class SessionCommands;

// Whether a stored result still belongs to the live project and to the page's settings: a
// result made from another state is shown as stale and never applied.
class PlanningResultCurrency {
 public:
  PlanningResultCurrency(const SessionCommands& commands, const PlanningSettingsPanel& settings)
      : commands_(commands), settings_(settings) {}

  // The semantic fingerprint of the live project.
  QString current_fingerprint() const;
  // A plan is current only when it carries the live project's fingerprint.
  bool plan_is_current(const BatchPlacementPlan& plan) const;
  // Whether the change set was made from the live project under the page's current scope,
  // protection and settings.
  bool change_set_is_current(const PlanningChangeSet& change_set) const;

 private:
  const SessionCommands& commands_;
  const PlanningSettingsPanel& settings_;
};

}  // namespace zorvek
