#pragma once

// Pieces that the teaching-task planners share.

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek::teaching_tasks {

// "{prefix}" and the 32 lower-case hexadecimal digits of a new random UUID.
QString prefixed_id(const QString& prefix);

// The ids without repeats, sorted by code point; ValidationError `empty_message` when none
// is left.
QStringList sorted_ids(const QStringList& ids, const QString& empty_message);

// Whether two cards come from the same imported teaching assignment.
bool same_assignment(const LessonCard& first, const LessonCard& second);
// The project's cards of the card's teaching assignment by (unit index, missing as 0; id).
QList<LessonCard> assignment_cards(const ProjectAggregate& project, const LessonCard& source);

// Teachers, subject, classes and group are equal.
bool same_target(const LessonCard& first, const LessonCard& second);

// The placements of the cards that have one, in card order.
QList<Placement> placements_of(const ProjectAggregate& project, const QList<LessonCard>& cards);

bool any_imported(const QList<LessonCard>& cards);

}  // namespace zorvek::teaching_tasks
