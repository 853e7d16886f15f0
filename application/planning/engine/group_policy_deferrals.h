#pragma once

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/units/linked_planning_units.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// Why a card or a linked unit waits: a group whose mandatory policy fixes its period, or a
// unit that found no target, recorded as the run's deferrals. It works on the run's shared
// state.
class GroupPolicyDeferrals {
 public:
  explicit GroupPolicyDeferrals(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), principles_(planner.principles()) {}

  bool has_mandatory_fixed_group_policy(const QString& lesson_id, const QString& profile_id);
  std::optional<PlanningDeferral> group_policy_deferral(const QString& lesson_id, const QString& profile_id);
  void defer_compound_unit(const LinkedPlanningUnit& unit, ConstructionState& state);
  PlanningDeferral compound_no_target_deferral(const LinkedPlanningUnit& unit, const QString& lesson_id,
                                               const QString& profile_id) const;

 private:
  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const TimetablePrinciplesEvaluator& principles_;
};

}  // namespace zorvek
