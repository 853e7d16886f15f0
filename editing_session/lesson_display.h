#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>

namespace zorvek {

// The frozen display record of one lesson card, as the grid, the shelf and the card lists
// show it. Rebuilt with the projection; a placement batch only refreshes the week mode,
// the weekly weight and the lock flag.
struct LessonDisplay {
  QString id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
  QString subject{};  // the title override, else the subject's name
  QString group{};    // the group's name, else the class names joined by " + "
  QString room{};     // the room names joined by " + ", "—" without a room
  QString teacher{};  // the teacher names joined by " + ", primary first
  int duration_units = 1;
  QString week_mode{};
  int weekly_weight_half_units = 0;
  bool is_locked = false;
  QString structure_label{};     // of the active lesson-structure occurrence that names the card
  // "position / count" among the lessons of that structure that share the card's label, else empty
  QString structure_position{};

  bool operator==(const LessonDisplay&) const = default;

  // "Minden hét", "A hét", "B hét", "Hét kiválasztása szükséges", else the mode itself.
  QString week_label() const;
  // The weekly weight in whole lessons with a decimal comma: 3 half units are "1,5".
  QString weekly_weight_text() const;
};

// One display record per card of the project, in the project's card order.
OrderedMap<QString, LessonDisplay> lesson_displays(const ProjectAggregate& project);

// The record of one card; the structure fields are left empty (the projection fills them
// from every occurrence at once).
LessonDisplay lesson_display(const ProjectAggregate& project, const LessonCard& card);

}  // namespace zorvek
