/*
 * Translates between view types and entity kinds by exact text comparison, with the classes as the
 * fallback in both directions.
 */
#include "ui/timetable/timetable_view_types.h"

namespace zorvek {

// The order carries meaning: is_full_view_type takes every index from 4 on as a full view, so a
// new individual type must go before "summary" and move that limit.
const QStringList TIMETABLE_VIEW_TYPES{QStringLiteral("class"),        QStringLiteral("teacher"),
                                       QStringLiteral("subject"),      QStringLiteral("room"),
                                       QStringLiteral("summary"),      QStringLiteral("all_teachers"),
                                       QStringLiteral("all_subjects"), QStringLiteral("all_rooms")};

QString view_type_kind(const QString& view_type) {
  if (view_type == u"teacher" || view_type == u"all_teachers") return QStringLiteral("teacher");
  if (view_type == u"subject" || view_type == u"all_subjects") return QStringLiteral("subject");
  if (view_type == u"room" || view_type == u"all_rooms") return QStringLiteral("room");
  return QStringLiteral("class");
}

// "room" at index 3 gives false and "summary" at 4 true; an unknown type has index -1 and gives
// false.
bool is_full_view_type(const QString& view_type) { return TIMETABLE_VIEW_TYPES.indexOf(view_type) >= 4; }

QString full_view_type_of(const QString& kind) {
  if (kind == u"teacher") return QStringLiteral("all_teachers");
  if (kind == u"subject") return QStringLiteral("all_subjects");
  if (kind == u"room") return QStringLiteral("all_rooms");
  return QStringLiteral("summary");
}

}  // namespace zorvek
