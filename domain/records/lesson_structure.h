#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// How the weekly lessons of one teaching task are split into occurrences (órastruktúra).
struct LessonStructure {
  QString id{};
  QString display_name{};
  QString mode{};  // "preset" or "custom"
  int required_weekly_weight_half_units = 0;  // what the active occurrences add up to, >= 1
  std::optional<QString> preset_code{};
  QString template_code = QStringLiteral("normal");
  QString preferred_time_window{};
  QString created_at{};
  QString updated_at{};

  bool operator==(const LessonStructure&) const = default;
};

// One occurrence of a structure, realised by exactly one lesson card.
struct LessonStructureOccurrence {
  QString id{};
  QString structure_id{};
  QString lesson_card_id{};
  int sort_order = 0;  // unique within the structure, not negative
  int duration_units = 0;
  int weekly_weight_half_units = 0;
  QString label{};
  bool active = true;  // only active occurrences count towards the structure's weight
  QString created_at{};
  QString updated_at{};

  bool operator==(const LessonStructureOccurrence&) const = default;
};

}  // namespace zorvek
