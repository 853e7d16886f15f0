#pragma once

#include "application/checks/check_service.h"
#include "application/planning/services/batch_planning_progress.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

// What the batch planner is asked for.
struct BatchPlanningRequest {
  QString scope = QStringLiteral("filtered");  // "filtered", "profile" or "project"
  std::optional<QStringList> lesson_ids{};     // replaces the scope's selection
  std::function<bool()> cancelled{};
  BatchPlanningProgress progress{};
};

// What the editing session hands the planner: the open project with its check service and
// active rules, the view, and the scope's cards in the session's order of unplaced cards
// (only read when no explicit ids are given).
struct BatchPlanningSource {
  const ProjectAggregate& project;
  CheckService& checks;
  const QList<TimetableRule>& active_rules;
  QString viewed_profile_id{};
  QDate view_week_start{};
  QStringList scope_card_ids{};
  bool assign_rooms = false;
  RoomFeasibilityTest room_feasibility{};
};

// Raises std::logic_error for an unknown scope ("Unknown batch planning scope: {scope}"), a
// fault of the caller, and ValidationError for explicit ids that name no card of
// the project.
void validate_batch_planning_request(const ProjectAggregate& project, const BatchPlanningRequest& request);

// Places the selected unplaced, unlocked cards on a private copy of the project and returns
// the plan: linked units first (those spanning profiles, then each profile's own), then each
// profile's single cards, most constrained first, pass after pass, with bounded one- and
// two-step repairs when a pass places nothing and an explanation for every card left over.
// The open project is only read. BatchPlanningCancelled leaves at the next cancellation test.
BatchPlacementPlan build_batch_placement_plan(const BatchPlanningSource& source, const BatchPlanningRequest& request);

}  // namespace zorvek
