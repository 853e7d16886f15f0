#pragma once

// The readings and checks that the lesson card planners share.

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>

namespace zorvek::lesson_card_plans {

// A copy of the card's placement, or none while it is unplaced.
std::optional<Placement> placement_copy(const ProjectAggregate& live, const QString& lesson_id);
// A room chosen for cards must exist and be active; ValidationError otherwise.
void check_chosen_room(const ProjectAggregate& live, const QString& room_id);

}  // namespace zorvek::lesson_card_plans
