#pragma once

// Pieces that the teaching-task planners share.

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek::teaching_tasks {

// Refuses a teaching-task change with the message, as ValidationError.
[[noreturn]] void refuse(const QString& message);

// "{prefix}" and the 32 lower-case hexadecimal digits of a new random UUID.
QString prefixed_id(const QString& prefix);

// The ids without repeats, sorted by code point; ValidationError `empty_message` when none
// is left.
QStringList sorted_ids(const QStringList& ids, const QString& empty_message);

// The project's cards of the ids, in their order; ValidationError "A tanítási feladat egyik
// órakártyája nem található." when one is missing.
QList<LessonCard> selected_task_cards(const ProjectAggregate& project, const QStringList& ids);

// One new occurrence of the structure per card, in the cards' order, stamped `stamp`.
QList<LessonStructureOccurrence> structure_occurrences(const QString& structure_id, const QList<LessonCard>& cards,
                                                       const QString& stamp);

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
