#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The group's source classes, or its own class when it lists none; empty without a group.
QStringList group_class_ids(const ProjectAggregate& project, const std::optional<QString>& group_id);

// Adds each non-empty id of more that the list lacks, in order.
void append_missing_ids(QStringList& list, const QStringList& more);

// The classes a card is taught to: its own, then those of its group (its source classes, or
// its own class when it lists none), each non-empty id once. The timetable views list a card
// once in each of these classes' rows; the planner counts the card in each class's day.
QStringList card_and_group_class_ids(const ProjectAggregate& project, const LessonCard& card);

}  // namespace zorvek
