#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// What a subject's or a teacher's room pool rule offers its editor: the chosen rooms and
// whether they are mandatory; nothing chosen without a rule.
struct RoomPoolChoice {
  QStringList room_ids{};
  bool mandatory = false;
};
RoomPoolChoice room_pool_choice(const std::optional<TimetableRule>& rule);

// The "Teremigény" line of a record's details: "—" without a room pool, else whether the pool
// is mandatory or preferred and the names of its rooms.
QString room_pool_text(const std::optional<TimetableRule>& rule, const ProjectAggregate& project);

}  // namespace zorvek
