#pragma once

#include "application/checks/timetable_plan_quality.h"
#include "application/planning/workspace/planning_records.h"
#include "application/timetable/profile_grid.h"
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace zorvek {
class IncrementalPlacementPlanner;
class TimetablePrinciplesEvaluator;
}

namespace zorvek::quality_moves {

// The run's records by card id, in code-point order.
using RecordsById = std::map<QString, PlannedAssignment, decltype(&code_point_less)>;

// The number of the run's assignments as the progress line shows it.
inline int shown_count(const std::vector<PlannedAssignment>& assignments, int total) {
  return std::min(total, static_cast<int>(assignments.size()));
}

// The moment a share of the time the run has left runs out, counted from now; none when the
// run has no clock.
std::optional<std::chrono::steady_clock::time_point> share_of_time_left(const IncrementalPlacementPlanner& planner,
                                                                        double share);

// The run's records that a targeted move may shift: the profile's placed student core lessons,
// neither locked nor linked to other cards (a linked card moves only with its unit).
RecordsById movable_core_records(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                                 const std::vector<PlannedAssignment>& assignments, const QString& profile_id);

// An accepted move: the records of its cards in the run's lists (each takes the teaching period
// its card now holds and replaces the card's entry in the run's assignments and in the pass's
// records), counted as one improvement of the run and reported under the stage.
void record_accepted(IncrementalPlacementPlanner& planner, std::vector<PlannedAssignment>& moved,
                     std::vector<PlannedAssignment>& assignments, RecordsById& records, int total,
                     const QString& stage);

// Two cards trade cells on the workspace: both are taken off, then each is put on the other's
// target, as `traded` gives them (each with the other's target and the message). False when a
// step fails; the workspace may then be part way, and the caller puts it back.
bool trade_cells(IncrementalPlacementPlanner& planner, const PlannedAssignment& first, const PlannedAssignment& second,
                 const QString& message, std::vector<PlannedAssignment>& traded);

// The lesson positions (the rows that accept lessons, numbered from 0) of the slots that a
// placement covers in the grid of its profile; slots without a row are left out, and a
// placement outside the grid covers nothing.
std::vector<int> covered_positions(const ProjectAggregate& project, const ProfileGrid& grid, const Placement& placement,
                                   int duration);

}  // namespace zorvek::quality_moves
