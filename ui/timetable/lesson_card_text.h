#pragma once

#include "domain/records/lesson_card.h"
#include "editing_session/lesson_display.h"

#include <QString>

namespace zorvek {

struct LessonCardText {
  QString title{};
  QString meta{};     // group and room
  QString teacher{};

  bool operator==(const LessonCardText&) const = default;
};

// The three text lines of a card in a grid cell. A continuation cell names only the subject;
// what the viewed class, room or teacher already says is left out of the lower lines.
LessonCardText lesson_card_text(const LessonDisplay& lesson, const LessonCard& domain_card, bool continuation = false,
                                const QString& view_type = {}, const QString& target_entity_id = {});

}  // namespace zorvek
