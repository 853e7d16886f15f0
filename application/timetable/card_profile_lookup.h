#pragma once

#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The schedule profile of the card with the id, as card_profile_id gives it; empty text
// when the project holds no such card.
QString card_profile_id_or_empty(const ProjectAggregate& project, const QString& card_id);

}  // namespace zorvek
