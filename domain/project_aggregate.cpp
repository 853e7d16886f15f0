#include "domain/project_aggregate.h"

namespace zorvek {

std::optional<QString> ProjectAggregate::room_site_id(const QString& room_id) const {
  if (const auto* assigned = room_site_assignments.find(room_id)) return *assigned;
  if (const Room* room = rooms.find(room_id)) return room->site_id;
  return std::nullopt;
}

std::optional<QString> ProjectAggregate::class_branch_id(const QString& class_id) const {
  if (const QString* branch = class_branch_assignments.find(class_id)) return *branch;
  return std::nullopt;
}

}  // namespace zorvek
