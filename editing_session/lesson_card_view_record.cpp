/*
 * Turns one lesson card into the flat record of display texts and ids that the card manager lists.
 * lesson_card_view_record looks up the card's subject, teachers, classes or group and its
 * placement in the project, gets the week and location texts from the two label functions, and
 * folds the collected texts into one search string at the end. Nothing is cached, so a record
 * shows the project as it was during the call.
 */
#include "editing_session/lesson_card_view_record.h"

#include "domain/folded_text.h"

namespace zorvek {

namespace {

const QString JOIN = QStringLiteral(" + ");

// Ids the project no longer holds are skipped, so the text can name fewer records than there are
// ids, and is empty when none is found.
template <class Map>
QString joined_names(const Map& records, const QStringList& ids) {
  QStringList names;
  names.reserve(ids.size());
  for (const QString& id : ids) {
    if (const auto* record = records.find(id)) names << record->name;
  }
  return names.join(JOIN);
}

}  // namespace

// The text for "pending" differs from the one LessonDisplay::week_label gives, so the two
// functions cannot replace each other.
QString lesson_card_week_label(const QString& week_mode) {
  if (week_mode == u"every") return QStringLiteral("Minden hét");
  if (week_mode == u"A") return QStringLiteral("A hét");
  if (week_mode == u"B") return QStringLiteral("B hét");
  if (week_mode == u"pending") return QStringLiteral("A/B választandó");
  return week_mode;
}

QString lesson_card_location_text(const ProjectAggregate& project, const QString& card_id) {
  const Placement* placement = project.placements.find(card_id);
  if (!placement) return QStringLiteral("Elhelyezetlen");
  const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
  const BellPeriod* period = project.bell_periods.find(placement->bell_period_id);
  return (day ? day->name : QStringLiteral("Ismeretlen nap")) + QStringLiteral(" · ") +
         (period ? period->label : QStringLiteral("Ismeretlen idősáv"));
}

LessonCardViewRecord lesson_card_view_record(const ProjectAggregate& project, const LessonCard& card) {
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  const QString subject_name = subject ? subject->name : QString();
  const QStringList teacher_ids = card.all_teacher_ids();
  const QString classes = joined_names(project.classes, card.all_class_ids());
  QString target = classes;
  QString target_key = QStringLiteral("class:") + card.class_id;
  if (card.group_id) {
    const Group* group = project.groups.find(*card.group_id);
    target = (group ? group->name : QString()) + QStringLiteral(" · ") + classes;
    // The key is built from ids, so cards of one target still match after a renaming.
    target_key = QStringLiteral("group:") + *card.group_id;
  }
  LessonCardViewRecord record{
      .card_id = card.id,
      .title = card.title_override.isEmpty() ? subject_name : card.title_override,
      .target = target,
      .teacher = joined_names(project.teachers, teacher_ids),
      .location = lesson_card_location_text(project, card.id),
      .source = card.is_import_owned() ? QStringLiteral("TTF-import") : QStringLiteral("Kézi"),
      .week = lesson_card_week_label(card.week_mode),
      .subject_id = card.subject_id,
      .teacher_id = card.teacher_id,
      .teacher_ids = teacher_ids,
      .target_key = target_key,
      .room_id = card.room_id.value_or(QString()),
      .week_mode = card.week_mode,
      .imported = card.is_import_owned(),
      .placed = project.placements.contains(card.id),
  };
  // The subject's name is added beside the title so that a card with a title override is still
  // found by its subject. The blank between the parts keeps neighbouring words from running
  // together.
  record.searchable = folded_text(QStringList{record.title, subject_name, record.target, record.teacher,
                                              record.location, record.source, record.week, card.notes}
                                      .join(QLatin1Char(' ')));
  return record;
}

}  // namespace zorvek
