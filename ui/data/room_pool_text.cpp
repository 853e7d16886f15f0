/*
 * Writes a room pool rule as one line: its level, then the names of the rooms found in the
 * project.
 */
#include "ui/data/room_pool_text.h"

#include <QStringList>

namespace zorvek {

QString room_pool_text(const std::optional<TimetableRule>& rule, const ProjectAggregate& project) {
  if (!rule) return QStringLiteral("—");
  QStringList names;
  for (const QString& room_id : rule->targets.rooms) {
    if (const Room* room = project.rooms.find(room_id)) names << room->name;
  }
  // Any level other than mandatory reads as preferred.
  return (rule->requirement_level == u"mandatory" ? QStringLiteral("Kötelező: ") : QStringLiteral("Kedvelt: ")) +
         names.join(QStringLiteral(", "));
}

}  // namespace zorvek
