#include "ui/timetable/lesson_card_text.h"

#include "application/editing/teaching_task_records.h"
#include "domain/text_rules.h"

#include <QStringList>

namespace zorvek {

namespace {

// A teaching task labels each of its weekly lessons by length; a single lesson is the usual
// case, so its label and its number among the task's interchangeable lessons say nothing.
bool says_only_single_lesson(const QString& label) { return case_folded(label) == case_folded(occurrence_label(1)); }

// The subject, then for a group card the group: low stacked cards show the title alone, and
// two groups of one class side by side must still be told apart.
QString card_title(const LessonDisplay& lesson, bool group_card) {
  QStringList parts{lesson.subject};
  if (group_card && !lesson.group.trimmed().isEmpty()) parts.append(lesson.group.trimmed());
  const QString label = lesson.structure_label.trimmed();
  const bool plain_single = says_only_single_lesson(label);
  if (!label.isEmpty() && !plain_single && case_folded(label) != case_folded(lesson.subject.trimmed())) {
    parts.append(label);
  }
  const QString position = lesson.structure_position;
  if (!plain_single && !position.isEmpty() && QString(position).remove(QLatin1Char(' ')) != QStringLiteral("1/1")) {
    parts.append(position);
  }
  if (lesson.duration_units > 1 && parts.size() == (group_card ? 2 : 1)) {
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
  const bool group_card = domain_card.group_id.has_value();
  QStringList meta;
  // A group card names its group in the title already.
  if (!omit_group && !group_card) meta.append(lesson.group);
  if (!omit_room) meta.append(lesson.room);
  return {.title = continuation ? QStringLiteral("↳ %1 · folytatás").arg(lesson.subject) : card_title(lesson, group_card),
          .meta = meta.join(QStringLiteral("  ·  ")),
          .teacher = omit_teacher ? QString() : lesson.teacher};
}

}  // namespace zorvek
