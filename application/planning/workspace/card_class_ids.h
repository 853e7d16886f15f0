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

// Every class of the card, then each class of its group (its source classes, or its own class
// when it lists none) that the card does not list already.
QStringList card_and_group_class_ids(const ProjectAggregate& project, const LessonCard& card);

}  // namespace zorvek
