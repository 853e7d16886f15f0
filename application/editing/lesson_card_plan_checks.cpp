/*
 * Two read-only lookups by id in the given project: one hands back a copy of what it finds, the
 * other throws when the record does not qualify.
 */
#include "application/editing/lesson_card_plan_checks.h"

#include "domain/errors.h"

namespace zorvek::lesson_card_plans {

using namespace Qt::StringLiterals;

std::optional<Placement> placement_copy(const ProjectAggregate& live, const QString& lesson_id) {
  const Placement* placement = live.placements.find(lesson_id);
  // The copy outlives a later change to the project's placements, which the found pointer might
  // not.
  return placement ? std::optional<Placement>(*placement) : std::nullopt;
}

void check_chosen_room(const ProjectAggregate& live, const QString& room_id) {
  const Room* room = live.rooms.find(room_id);
  if (room == nullptr || !room->active) throw ValidationError(u"Csak aktív, létező terem választható."_s);
}

}  // namespace zorvek::lesson_card_plans
