#pragma once

// Plans of new and removed teaching tasks and of structures bound from cards: copies of the
// project that are validated and returned, never written.

#include "application/editing/teaching_task_records.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek::teaching_tasks {

// Refuses, with ValidationError, a request that names an inactive or missing teacher,
// subject, class, group or room, a room of another site, an unknown week mode or a weight
// outside 0,5–40 lessons.
void validate_task_request(const ProjectAggregate& live, const TeachingTaskEditRequest& request);

// A new task's cards, structures and, for a parallel task with linked groups, the managed
// parallel links of its groups; the cards and links are previewed over the read-only side of
// the owner.
TeachingTaskEditPlan plan_task_creation(const ProjectReader& projects, const TeachingTaskEditRequest& request);
// Removes the task of the cards: the whole imported assignment of an imported card, the
// whole structure when the cards are exactly its cards.
TeachingTaskEditPlan plan_task_deletion(const ProjectAggregate& live, const QStringList& lesson_ids);
// Binds existing cards, in the order given, into a new custom structure.
TeachingTaskEditPlan plan_structure_from_cards(const ProjectAggregate& live, const QStringList& lesson_ids,
                                               const QString& display_name);

}  // namespace zorvek::teaching_tasks
