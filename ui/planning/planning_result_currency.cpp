#include "ui/planning/planning_result_currency.h"

#include "application/planning/services/movable_scope.h"
#include "editing_session/session_commands.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "ui/planning/planning_settings_panel.h"

namespace zorvek {

QString PlanningResultCurrency::current_fingerprint() const { return semantic_project_fingerprint(commands_.project()); }

bool PlanningResultCurrency::plan_is_current(const BatchPlacementPlan& plan) const {
  // A plan that names no project state cannot be shown to belong to this one, so it is
  // never applied as if it did.
  return !plan.snapshot_fingerprint.isEmpty() && plan.snapshot_fingerprint == current_fingerprint();
}

bool PlanningResultCurrency::change_set_is_current(const PlanningChangeSet& change_set) const {
  if (!settings_.snapshot()) return false;
  const MaterializedMovableScope fresh = settings_.current_movable_scope();
  return change_set.source_snapshot_fingerprint == current_fingerprint() &&
         change_set.scope_fingerprint == fresh.scope_fingerprint &&
         change_set.protection_fingerprint == fresh.protection_fingerprint &&
         change_set.settings_fingerprint == settings_.settings().fingerprint();
}

}  // namespace zorvek
