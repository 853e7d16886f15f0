#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The view in which a card is planned for one candidate teaching period: the period (the
// profile's default one for a card of every period) and the week that holds the period's
// first day, one week later when that week's A/B type is not the card's.
PlanningView batch_period_view(const ProjectAggregate& project, const LessonCard& card, const QString& profile_id,
                               const std::optional<QString>& teaching_period_id, QDate remembered_week_start);

// The ranked legal targets of an unlinked card on the workspace, from every teaching period
// in which it may be placed, best first: warning-free before warnings, then by quality
// penalty, warnings, rank in the period and period. Targets at which the concurrent lessons
// could not all keep a room are dropped. The workspace's view is the same afterwards, also
// when a step fails.
// Errors of the tolerated check types leave a target legal (placement_suggestions).
std::vector<BatchSingleOption> batch_single_options(PlanningWorkspace& detached, const QString& lesson_id,
                                                    const QString& profile_id,
                                                    const TimetablePrinciplesEvaluator& principles,
                                                    const QSet<QString>* tolerated_error_types = nullptr);

// At most how many options the card has: the cells of every candidate period that the
// principles admit, that fit it and where no placed lesson certainly collides with it,
// counted without a preview. The planner orders its cards by it, most constrained first;
// the previews that it spares drop almost no cell (an error beyond a plain collision is rare).
int batch_single_option_bound(PlanningWorkspace& detached, const QString& lesson_id, const QString& profile_id,
                              const TimetablePrinciplesEvaluator& principles);

}  // namespace zorvek
