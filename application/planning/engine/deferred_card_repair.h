#pragma once

#include "application/planning/engine/incremental_planner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The classes whose students a card teaches: its own and, for a group, the group's source
// classes (or its class).
QStringList card_class_set(const ProjectAggregate& project, const LessonCard& card);

// The repair of the cards the construction deferred in a profile: each takes the cell that one
// placed card (or, failing that, two) of the profile frees by moving to another legal cell,
// the movable cards ranked by what they share with the deferred one. It works on the run's
// shared state.
class DeferredCardRepair {
 public:
  explicit DeferredCardRepair(IncrementalPlacementPlanner& planner)
      : planner_(planner), session_(planner.session()), strategy_(planner.strategy()) {}

  QStringList repair_deferred(const QString& profile_id, const QStringList& deferred, ConstructionState& state,
                              bool deep_only = false);

  std::vector<PlannedAssignment> repair_movable_assignments(const QString& lesson_id, const QString& profile_id,
                                                            const std::vector<PlannedAssignment>& assignments,
                                                            int limit) const;

 private:
  bool repair_one_deferred(const QString& lesson_id, const QString& profile_id, ConstructionState& state,
                           const std::vector<GridCell>& cells, int limit, const PlannerStrategy& strategy);
  bool repair_one_deferred_two_step(const QString& lesson_id, const QString& profile_id, ConstructionState& state,
                                    const std::vector<GridCell>& cells, int limit, const PlannerStrategy& strategy);
  // The card moved to the cell that the planner offers it among `cells` under `strategy`; none
  // when it is offered none or the move is refused.
  std::optional<PlannedAssignment> moved_to_candidate(const QString& lesson_id, const QString& profile_id,
                                                      const std::vector<GridCell>& cells,
                                                      const PlannerStrategy& strategy);

  IncrementalPlacementPlanner& planner_;
  PlanningWorkspace& session_;
  const PlannerStrategy& strategy_;
};

}  // namespace zorvek
