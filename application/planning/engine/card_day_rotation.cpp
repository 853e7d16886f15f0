/*
 * Hashes a card's resources into a number that is the same on every run and machine; cards with
 * equal fields get equal numbers.
 */
#include "application/planning/engine/card_day_rotation.h"

#include <QCryptographicHash>

namespace zorvek {

std::uint32_t stable_offset(const LessonCard& card) {
  const QString text = QStringList{card.subject_id,
                                   card.all_class_ids().join(u','),
                                   card.group_id.value_or(QString()),
                                   card.all_teacher_ids().join(u','),
                                   card.all_room_ids().join(u','),
                                   card.week_mode}
                           .join(u'|');
  const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
  std::uint32_t value = 0;
  for (int position = 0; position < 4; ++position) {
    // Highest byte first: 01 02 03 04 gives 0x01020304. The cast keeps bytes above 127 from being
    // sign-extended.
    value = (value << 8U) | static_cast<std::uint8_t>(digest.at(position));
  }
  return value;
}

}  // namespace zorvek
