#pragma once

#include "application/planning/services/batch_planning_progress.h"
#include "application/timetable/grid_cell.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

// The plans' records are only named here; a file that builds, reads or edits a plan includes
// application/planning/workspace/batch_records.h (and planning_change_set.h for a change set)
// itself, so that the session's many other users do not compile the planner's headers.
struct BatchPlacementPlan;
struct PlacementSuggestion;
struct PlanningChangeSet;

class SessionCommands;
class SessionGrid;

// The automatic placement of the viewed scope: plans computed on a private copy, their
// editing as a preview, and their application to the open project as one undo step.
class BatchPlans {
 public:
  BatchPlans(SessionCommands& commands, const SessionGrid& grid);

  BatchPlans(const BatchPlans&) = delete;
  BatchPlans& operator=(const BatchPlans&) = delete;

  // A plan for the unplaced, unlocked cards of the scope ("filtered": the visible ones,
  // "profile": the viewed profile's, "project": all) or of the given ids, computed on a
  // private copy; writes nothing. std::logic_error for an unknown scope, ValidationError for an unknown card.
  BatchPlacementPlan build_batch_placement_plan(const QString& scope = QStringLiteral("filtered"),
                                                const std::optional<QStringList>& lesson_ids = std::nullopt,
                                                const std::function<bool()>& cancelled = {},
                                                const BatchPlanningProgress& progress = {});
  // Revalidates the plan against the open project and pushes one undo step; false, with
  // nothing changed, for a plan that no longer holds.
  bool apply_batch_placement_plan(const BatchPlacementPlan& plan);
  // Pushes one placement snapshot for a change set computed from this very state with these
  // fingerprints that keeps fixed cards, adds no error and keeps the quality key; the title
  // is the given text or that of the change set's mode. False, with nothing changed, else.
  bool apply_planning_change_set(const PlanningChangeSet& change_set, const QString& scope_fingerprint,
                                 const QString& protection_fingerprint, const QString& settings_fingerprint,
                                 const QString& command_text = {});
  // Editing a plan preview; the open project, the view and the undo stack stay untouched.
  std::vector<PlacementSuggestion> batch_plan_target_options(const BatchPlacementPlan& plan, const QString& lesson_id);
  BatchPlacementPlan set_batch_plan_target(const BatchPlacementPlan& plan, const QString& lesson_id, GridCell target);
  BatchPlacementPlan skip_batch_plan_item(const BatchPlacementPlan& plan, const QString& lesson_id);

 private:
  SessionCommands& commands_;
  const SessionGrid& grid_;
};

}  // namespace zorvek
