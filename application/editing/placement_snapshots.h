#pragma once

// Placements written as whole snapshots: a new order of the cards that start in one cell, and
// a whole new placement set (an automatic plan applied or undone). Each apply checks that the
// live placements are the expected ones before it publishes a placement batch.

#include "application/editing/lesson_card_plans.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <vector>

namespace zorvek::placement_snapshots {

// Moves the card to the position (clamped) of its stack and renumbers the stack from 0.
StackOrderPlan plan_stack_order(const ProjectAggregate& live, const QString& lesson_id, int new_order);
// Writes the desired placements of one stack over the expected ones.
void apply_stack_order(ProjectWriter& owner, const std::vector<Placement>& expected, const std::vector<Placement>& desired);
// Replaces the whole placement set, provided the live one is the expected set; false when the
// desired set is the live one.
bool apply_placement_set(ProjectWriter& owner, const std::vector<Placement>& expected,
                         const std::vector<Placement>& desired);

}  // namespace zorvek::placement_snapshots
