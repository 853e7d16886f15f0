/*
 * Gives the quality passes their shared steps for moving placed lessons; the functions keep no
 * state, and what changes lives in the planner and in the caller's lists. A pass draws copies of
 * the records it may shift, tries a trade on the planner's workspace, and on acceptance has the
 * moved records written back. That write-back reads the project's placements, so it must come
 * after the cards stand in their new cells.
 */
#include "application/planning/engine/quality_move_support.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/incremental_planner.h"
#include "domain/timetable_spans.h"

namespace zorvek::quality_moves {

std::optional<std::chrono::steady_clock::time_point> share_of_time_left(const IncrementalPlacementPlanner& planner,
                                                                        double share) {
  const std::optional<double> remaining = time_left_s(planner);
  if (!remaining) return std::nullopt;
  // The cast is needed because fractional seconds do not convert to the clock's ticks by
  // themselves. With 12 s left and a share of 0.25 the moment lies 3 s ahead.
  return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(*remaining * share));
}

RecordsById movable_core_records(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles,
                                 const std::vector<PlannedAssignment>& assignments, const QString& profile_id) {
  // The map's comparator is a function pointer, so it must be given here; a default-made map would
  // hold a null one.
  RecordsById movable(&code_point_less);
  for (const PlannedAssignment& assignment : assignments) {
    const LessonCard* card = project.lesson_cards.find(assignment.lesson_id);
    if (assignment.profile_id != profile_id || !assignment.connection_id.isEmpty() || card == nullptr ||
        card->is_locked || !project.placements.contains(assignment.lesson_id) ||
        !principles.is_student_core_lesson(assignment.lesson_id)) {
      continue;
    }
    movable.emplace(assignment.lesson_id, assignment);
  }
  return movable;
}

void record_accepted(IncrementalPlacementPlanner& planner, std::vector<PlannedAssignment>& moved,
                     std::vector<PlannedAssignment>& assignments, RecordsById& records, int total,
                     const QString& stage) {
  const ProjectAggregate& project = planner.session().project();
  for (PlannedAssignment& record : moved) {
    // Set before the two copies below, so that both lists get the period along with the new
    // target.
    record.teaching_period_id = project.placements.at(record.lesson_id).teaching_period_id;
    records.insert_or_assign(record.lesson_id, record);
    replace_assignment(assignments, record);
  }
  // One accepted move counts once, however many cards it shifted.
  ++planner.lns_improvements;
  planner.report(shown_count(assignments, total), total, stage);
}

bool trade_cells(IncrementalPlacementPlanner& planner, const PlannedAssignment& first, const PlannedAssignment& second,
                 const QString& message, std::vector<PlannedAssignment>& traded) {
  PlannedAssignment first_moved = first;
  first_moved.target = second.target;
  first_moved.message = message;
  PlannedAssignment second_moved = second;
  second_moved.target = first.target;
  second_moved.message = message;
  // Both cards leave before either is put back, so neither stands in the other's way. The first
  // failing step skips the rest.
  const bool moved = planner.remove_assignment(first) && planner.remove_assignment(second) &&
                     planner.move_assignment(first_moved, first_moved.target) &&
                     planner.move_assignment(second_moved, second_moved.target);
  // Appended even after a failure, and earlier entries stay, so the caller passes an empty list
  // for each trade.
  traded.push_back(std::move(first_moved));
  traded.push_back(std::move(second_moved));
  return moved;
}

std::vector<int> covered_positions(const ProjectAggregate& project, const ProfileGrid& grid, const Placement& placement,
                                   int duration) {
  std::vector<int> covered;
  if (!grid.start_cell(placement)) return covered;
  for (const BellPeriod& period :
       occupied_lesson_periods(project, grid.profile_id(), placement.bell_period_id, duration)) {
    const std::optional<int> row = grid.row_of_period(period.id);
    if (!row) continue;
    // Rows that accept no lessons have no position and drop out too, so the result can be shorter
    // than the duration: two slots at position 3 and on such a row give {3}.
    if (const std::optional<int> position = grid.position_of_row(*row)) covered.push_back(*position);
  }
  return covered;
}

}  // namespace zorvek::quality_moves
