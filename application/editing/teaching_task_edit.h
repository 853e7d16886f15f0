#pragma once

// The plan of an edit of an existing teaching task, and the weight reduction it chooses.

#include "application/editing/teaching_task_records.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace zorvek::teaching_tasks {

// Along the task's structure when the cards are exactly one structure's, else as plain
// single-slot cards whose weight is reached by removing unplaced cards or adding new ones.
// Cards that stay keep their ids and placements.
TeachingTaskEditPlan plan_task_edit(const ProjectAggregate& live, const QStringList& lesson_ids,
                                    const TeachingTaskEditRequest& request, bool selected_only);

// The cards to remove for a weight reduction, preferring the most recently added cards;
// none when no subset weighs exactly `required`.
std::optional<QList<LessonCard>> preferred_task_subset(const QList<LessonCard>& cards, int required);

}  // namespace zorvek::teaching_tasks
