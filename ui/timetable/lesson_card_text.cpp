#include "ui/timetable/lesson_card_text.h"

#include "domain/text_rules.h"

#include <QStringList>

namespace zorvek {

namespace {

QString card_title(const LessonDisplay& lesson) {
  QStringList parts{lesson.subject};
  const QString label = lesson.structure_label.trimmed();
  if (!label.isEmpty() && case_folded(label) != case_folded(lesson.subject.trimmed())) parts.append(label);
  const QString position = lesson.structure_position;
  if (!position.isEmpty() && QString(position).remove(QLatin1Char(' ')) != QStringLiteral("1/1")) {
    parts.append(position);
  }
  if (parts.size() == 1 && lesson.duration_units > 1) {
    parts.append(QStringLiteral("%1 idősáv").arg(lesson.duration_units));
  }
  return parts.join(QStringLiteral(" · "));
}

bool is_only(const QStringList& ids, const QString& target) { return ids.size() == 1 && ids.front() == target; }

}  // namespace

LessonCardText lesson_card_text(const LessonDisplay& lesson, const LessonCard& domain_card, bool continuation,
                                const QString& view_type, const QString& target_entity_id) {
  const bool known_target = !target_entity_id.isEmpty();
  const bool omit_group = known_target && view_type == QStringLiteral("class") && !domain_card.group_id &&
                          is_only(domain_card.all_class_ids(), target_entity_id);
  const bool omit_room = known_target && view_type == QStringLiteral("room") &&
                         is_only(domain_card.all_room_ids(), target_entity_id);
  const bool omit_teacher = known_target && view_type == QStringLiteral("teacher") &&
                            is_only(domain_card.all_teacher_ids(), target_entity_id);
  QStringList meta;
  if (!omit_group) meta.append(lesson.group);
  if (!omit_room) meta.append(lesson.room);
  return {.title = continuation ? QStringLiteral("↳ %1 · folytatás").arg(lesson.subject) : card_title(lesson),
          .meta = meta.join(QStringLiteral("  ·  ")),
          .teacher = omit_teacher ? QString() : lesson.teacher};
}

}  // namespace zorvek
