/*
 * Turns an optional room pool rule into the starting choice of an editor and into one line of
 * text. A level other than mandatory counts as preferred in both.
 */
#include "ui/data/room_pool_reading.h"

namespace zorvek {

RoomPoolChoice room_pool_choice(const std::optional<TimetableRule>& rule) {
  if (!rule) return {};
  return {.room_ids = QStringList(rule->targets.rooms.begin(), rule->targets.rooms.end()),
          .mandatory = rule->requirement_level == u"mandatory"};
}

QString room_pool_text(const std::optional<TimetableRule>& rule, const ProjectAggregate& project) {
  if (!rule) return QStringLiteral("—");
  QStringList names;
  for (const QString& room_id : rule->targets.rooms) {
    // An id without a room in the project adds no name.
    if (const Room* room = project.rooms.find(room_id)) names << room->name;
  }
  return (rule->requirement_level == u"mandatory" ? QStringLiteral("Kötelező: ") : QStringLiteral("Kedvelt: ")) +
         names.join(QStringLiteral(", "));
}

}  // namespace zorvek
