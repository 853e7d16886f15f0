/*
 * Carries a search's answer from start indexes back to cards. apply_compiled_starts moves the
 * lessons in the workspace and returns the changed units, which record_compiled_starts then takes
 * with the same starts to update the run's records. Both find a unit's index from its address, so
 * the problem's units must stay in the same storage between the two calls. Neither updates
 * placed_start.
 */
#include "application/planning/engine/compiled_planning_problem.h"

#include "application/planning/workspace/planning_workspace.h"


#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

RunUnits run_units(const CompiledPlanningProblem& problem, const std::vector<PlannedAssignment>& assignments,
                   const QSet<QString>& kept_in_place) {
  QSet<QString> recorded;
  for (const PlannedAssignment& assignment : assignments) recorded.insert(assignment.lesson_id);
  RunUnits units{.frozen = std::vector<char>(problem.units.size(), 0)};
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    for (const QString& id : problem.units[u].lesson_ids) {
      // Frozen units are entered too, so finding a card here does not mean that it may move.
      units.unit_of.insert(id, u);
      if (!recorded.contains(id) || kept_in_place.contains(id)) units.frozen[u] = 1;
    }
  }
  return units;
}

std::vector<const CompiledUnit*> apply_compiled_starts(PlanningWorkspace& session, const CompiledPlanningProblem& problem,
                                                       const std::vector<int>& starts) {
  std::vector<const CompiledUnit*> changed;
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    // Compared with the compiled start, so placed_start must still match the workspace; otherwise
    // a unit that has to move could be passed over.
    if (starts[u] != problem.units[u].placed_start) changed.push_back(&problem.units[u]);
  }
  for (const CompiledUnit* unit : changed) {
    for (const QString& id : unit->lesson_ids) {
      // A unit that was unplaced has nothing to take off the grid.
      if (session.project().placements.contains(id)) session.move_lesson(id, std::nullopt, unit->profile_id, std::nullopt);
    }
  }
  for (const CompiledUnit* unit : changed) {
    // The address gives the index: the third unit lies 2 past the beginning, so its start is
    // starts[2].
    const int start = starts[static_cast<std::size_t>(unit - problem.units.data())];
    // The first pass has already taken this unit off the grid.
    if (start < 0) continue;
    for (qsizetype k = 0; k < unit->lesson_ids.size(); ++k) {
      session.move_lesson(unit->lesson_ids[k], unit->starts[static_cast<std::size_t>(start)].cell, unit->profile_id,
                          unit->teaching_period_ids[static_cast<std::size_t>(k)]);
    }
  }
  return changed;
}

void record_compiled_starts(const CompiledPlanningProblem& problem, const std::vector<const CompiledUnit*>& changed,
                            const std::vector<int>& starts, const QString& message,
                            std::vector<PlannedAssignment>& assignments) {
  for (const CompiledUnit* unit : changed) {
    const int start = starts[static_cast<std::size_t>(unit - problem.units.data())];
    // Without a start there is no cell to copy, so the records of such a unit are left untouched.
    if (start < 0) continue;
    for (qsizetype k = 0; k < unit->lesson_ids.size(); ++k) {
      const auto record = std::find_if(assignments.begin(), assignments.end(), [&](const PlannedAssignment& kept) {
        return kept.lesson_id == unit->lesson_ids[k];
      });
      // Records are looked up card by card, so a member without one is skipped while the others
      // are still updated.
      if (record == assignments.end()) continue;
      record->target = unit->starts[static_cast<std::size_t>(start)].cell;
      record->teaching_period_id = unit->teaching_period_ids[static_cast<std::size_t>(k)];
      record->status = u"allowed"_s;
      record->message = message;
    }
  }
}

}  // namespace zorvek
