#pragma once

// Bulk edits of lesson cards as frozen plans: the planners copy the cards they change and
// validate the copy, the apply checks that the project still holds the plan's cards and their
// placements before it publishes.

#include "application/editing/lesson_card_plans.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek::lesson_card_bulk {

// The cards in id order; a planning-flag change takes in every card of the linked units of
// the chosen cards.
BulkLessonCardEditPlan plan_bulk_edit(const ProjectAggregate& live, const QStringList& lesson_ids,
                                      const BulkLessonCardChanges& changes);
// One room per card; for a card named twice the last pair counts.
BulkLessonCardEditPlan plan_room_assignments(const ProjectAggregate& live, const std::vector<CardRoomPair>& assignments);
bool bulk_plan_is_current(const ProjectAggregate& live, const BulkLessonCardEditPlan& plan);
// Replaces the expected cards by the desired ones; false when they are equal.
bool apply_bulk_snapshots(ProjectWriter& owner, const std::vector<LessonCard>& expected,
                          const std::vector<LessonCard>& desired,
                          const std::vector<std::optional<Placement>>& expected_placements);

}  // namespace zorvek::lesson_card_bulk
