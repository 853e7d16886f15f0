#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_preview.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek {

// What the final validation leaves of a plan.
struct FinalValidationOutcome {
  std::vector<BatchPlacementItem> retained_items{};  // in the given order
  std::vector<Placement> after_placements{};          // all of the workspace, by card id
  PlacementPreview final_check{};
  std::vector<CheckIssue> introduced_errors{};  // empty when the plan holds
  std::vector<BatchPlacementSkip> validation_skips{};  // by card id
};

// Judges the planned timetable of the workspace by the full placement check and takes back,
// linked unit by linked unit, only the newly planned units that a new or worse error names,
// until the rest holds; a unit goes back to its starting placements. A students' day over its
// gap limit loses the planned lessons outside its cheapest lawful stretch at once, and a week
// over a days limit the lessons of its lightest days. An error
// that names no planned unit takes back the planned units of the teachers, classes, groups and
// rooms it concerns; only when errors remain that none of these clears is every remaining item
// taken back. The workspace's placements change.
FinalValidationOutcome recover_final_validation_conflicts(PlanningWorkspace& workspace,
                                                          const std::vector<CheckIssue>& baseline_errors,
                                                          const std::map<QString, Placement>& before_by_card,
                                                          const std::vector<BatchPlacementItem>& items,
                                                          const QStringList& unplaced_ids,
                                                          const CompoundPlanningGraph& compound_graph);

// The Hungarian next step for a final-check error, by its check type.
QString final_validation_guidance(const CheckIssue& issue);
// The rules and the time that the error names, in Hungarian; empty when it names neither.
QString final_validation_detail(const ProjectAggregate& project, const CheckIssue& issue);

}  // namespace zorvek
