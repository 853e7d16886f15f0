#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// The frozen display record of one lesson card in the lesson-card manager, rebuilt for every
// card on each refresh of its model.
struct LessonCardViewRecord {
  QString card_id{};
  QString title{};     // the title override, else the subject's name
  QString target{};    // class names joined by " + ", or "{group} · {classes}" for a group card
  QString teacher{};   // teacher names joined by " + ", primary first
  QString location{};  // location_text at the time the record was built
  QString source{};    // "TTF-import" or "Kézi"
  QString week{};      // week_label of the week mode
  QString subject_id{};
  QString teacher_id{};
  QStringList teacher_ids{};
  QString target_key{};  // "group:{id}" for a group card, else "class:{primary class id}"
  QString room_id{};
  QString week_mode{};
  bool imported = false;
  bool placed = false;
  QString searchable{};  // the visible texts and the notes, case-folded

  bool operator==(const LessonCardViewRecord&) const = default;
};

LessonCardViewRecord lesson_card_view_record(const ProjectAggregate& project, const LessonCard& card);

// "Minden hét", "A hét", "B hét", "A/B választandó"; any other mode as it is.
QString lesson_card_week_label(const QString& week_mode);

// "Elhelyezetlen" for an unplaced card, else the day's name and the starting slot's label
// joined by " · " ("Ismeretlen nap" and "Ismeretlen idősáv" for records the project lost).
QString lesson_card_location_text(const ProjectAggregate& project, const QString& card_id);

}  // namespace zorvek
