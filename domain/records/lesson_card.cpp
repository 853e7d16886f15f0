/*
 * Keeps a lesson card's primary ids, id lists and weekly weight in step. The setters write a list
 * and its primary together, while the all_ getters reconcile the two after a primary was edited
 * directly. Normalising feeds the getters' results back through the setters, and both ways of
 * making a card end in that step followed by stamping.
 */
#include "domain/records/lesson_card.h"

#include "domain/errors.h"
#include "domain/records/record_stamps.h"

namespace zorvek {
namespace {

// Keeps the given order, because the setters take the first id left as the primary.
QStringList distinct_non_empty(const QStringList& ids) {
  QStringList result;
  for (const QString& id : ids) {
    if (!id.isEmpty() && !result.contains(id)) result.append(id);
  }
  return result;
}

// The distinct non-empty ids, refused with the message when none is left.
QStringList required_ids(const QStringList& ids, const QString& refusal) {
  QStringList kept = distinct_non_empty(ids);
  if (kept.isEmpty()) throw ValidationError(refusal);
  return kept;
}

// A primary that differs from the list's first element replaces that element: an edit of
// the primary replaces the old one.
QStringList primary_first(const QString& primary, const QStringList& stored) {
  // Primary C with stored A, B gives C, B. Primary B with stored A, B gives B alone: A is replaced
  // and B is not repeated.
  if (!primary.isEmpty() && (stored.isEmpty() || stored.first() != primary)) {
    QStringList result{primary};
    for (qsizetype i = 1; i < stored.size(); ++i) {
      if (stored.at(i) != primary) result.append(stored.at(i));
    }
    return result;
  }
  if (!stored.isEmpty()) return stored;
  return primary.isEmpty() ? QStringList{} : QStringList{primary};
}

}  // namespace

int lesson_card_weekly_weight(int duration_units, const QString& week_mode) {
  if (duration_units < 1) {
    throw ValidationError(QStringLiteral("Az órakártya fizikai hossza legalább egy idősáv."));
  }
  // A two-slot card weighs 4 half lessons every week, but 2 in week A.
  if (week_mode == u"every") return 2 * duration_units;
  if (week_mode == u"A" || week_mode == u"B" || week_mode == u"pending") return duration_units;
  throw ValidationError(QStringLiteral("Érvénytelen órakártya-hétmód."));
}

QString half_lesson_hours_text(qint64 half_units) {
  const qint64 whole = half_units / 2;
  return half_units % 2 != 0 ? QStringLiteral("%1,5").arg(whole) : QString::number(whole);
}

void LessonCard::set_teachers(const QStringList& ids) {
  // The refusal is thrown before either field is assigned, so a refused list leaves the card's
  // teachers as they were.
  teacher_ids = required_ids(ids, QStringLiteral("Az órakártyához legalább egy tanár szükséges."));
  teacher_id = teacher_ids.first();
}

void LessonCard::set_classes(const QStringList& ids) {
  class_ids = required_ids(ids, QStringLiteral("Az órakártyához legalább egy osztály szükséges."));
  class_id = class_ids.first();
}

void LessonCard::set_rooms(const QStringList& ids) {
  const QStringList kept = distinct_non_empty(ids);
  if (kept.isEmpty()) {
    room_ids.clear();
    room_id.reset();
  } else {
    room_ids = QStringList{kept.first()};
    room_id = kept.first();
  }
}

QStringList LessonCard::all_teacher_ids() const { return primary_first(teacher_id, teacher_ids); }

QStringList LessonCard::all_class_ids() const { return primary_first(class_id, class_ids); }

QStringList LessonCard::all_room_ids() const {
  if (!room_id || room_id->isEmpty()) return {};
  return {*room_id};
}

// The four fields are cleared together because they must be all set or all null; is_import_owned
// looks at the kind alone.
void LessonCard::clear_import_ownership() {
  import_contract_kind.reset();
  import_contract_version.reset();
  import_assignment_hmac.reset();
  import_unit_index.reset();
}

void LessonCard::update_week_mode(const QString& mode) {
  week_mode = mode;
  weekly_weight_half_units = lesson_card_weekly_weight(duration_units, week_mode);
}

void LessonCard::update_schedule(int duration, const QString& mode) {
  duration_units = duration;
  week_mode = mode;
  weekly_weight_half_units = lesson_card_weekly_weight(duration_units, week_mode);
}

LessonCard LessonCard::manual_duplicate(const QString& duplicate_id, const UtcClock& clock) const {
  LessonCard copy = *this;
  copy.id = duplicate_id;
  copy.clear_import_ownership();
  // Stamping fills only empty stamps, so without clearing them the copy would carry the original's
  // times.
  copy.created_at.clear();
  copy.updated_at.clear();
  return make_lesson_card(std::move(copy), clock);
}

LessonCard normalized_lesson_card(LessonCard fields) {
  // The getter has to run before the setter: it lets an edited primary win over the list's old
  // first id, which the setter alone would make primary again.
  fields.set_teachers(fields.all_teacher_ids());
  fields.set_rooms(fields.all_room_ids());
  fields.set_classes(fields.all_class_ids());
  // A given weight is kept as it stands, so the duration and week mode are checked here only when
  // the weight is missing.
  if (!fields.weekly_weight_half_units) {
    fields.weekly_weight_half_units =
        lesson_card_weekly_weight(fields.duration_units, fields.week_mode);
  }
  return fields;
}

// Normalising comes first, so a refused card never reads the clock.
LessonCard make_lesson_card(LessonCard fields, const UtcClock& clock) {
  return stamped_as_new(normalized_lesson_card(std::move(fields)), clock);
}

}  // namespace zorvek
