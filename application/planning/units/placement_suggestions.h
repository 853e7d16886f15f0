#pragma once

#include "application/checks/check_service.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/checks/timetable_read_service.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/profile_grid.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek {

// What the ranking of one card's usable cells reads: the project with its timetable and
// check services, the cached facts and index of its state, the viewed profile and teaching
// period and the unfiltered start cells of the viewed grid.
struct SuggestionInputs {
  const ProjectAggregate& project;
  const TimetableReadService& timetable;
  CheckService& checks;
  const std::vector<PlacementFact>* facts = nullptr;
  PlacementFeasibilityIndex* index = nullptr;
  const ProfileGrid& grid;
  QString teaching_period_id{};
  const std::map<GridCell, QStringList, GridCellLess>& starts;
  // The declared parallel pairs, when the caller keeps them; else the check service's.
  const CardPairSet* parallel_pairs = nullptr;
  // Errors of these check types leave a target legal: a caller that holds those rules over the
  // whole combination of targets itself judges them there.
  const QSet<QString>* tolerated_error_types = nullptr;
};

// The errors, then the warnings, of the preview whose travel findings keep automatic
// placement away: the generator-blocking checks and too short trips.
std::vector<CheckIssue> generator_travel_blockers(const PlacementPreview& preview);

// The usable cells of the viewed grid for the card, best first: cells that the principles
// admit, that fit the card and whose preview has no error and no travel blocker, ranked by
// the cards already in the cell, the principles' student penalty, the soft penalty and
// warnings, then by how compact the class's and the teachers' days stay. Cells that only
// an emergency exception admits are offered only when nothing else is. Writes nothing.
std::vector<PlacementSuggestion> placement_suggestions(const SuggestionInputs& inputs, const QString& lesson_id,
                                                       const TimetablePrinciplesEvaluator& principles);

// How many cells of the viewed grid could be suggested at most: those the principles admit,
// that fit the card and where no placed lesson certainly collides with it. The suggestions
// preview each of them and drop the few with an error, so this counts without any preview.
int placement_suggestion_bound(const SuggestionInputs& inputs, const QString& lesson_id,
                               const TimetablePrinciplesEvaluator& principles);
int placement_suggestion_bound(PlanningWorkspace& workspace, const QString& lesson_id,
                               const TimetablePrinciplesEvaluator& principles);

// The same on a planning workspace's current state and view.
std::vector<PlacementSuggestion> placement_suggestions(PlanningWorkspace& workspace, const QString& lesson_id,
                                                       const TimetablePrinciplesEvaluator& principles,
                                                       const QSet<QString>* tolerated_error_types = nullptr);

}  // namespace zorvek
