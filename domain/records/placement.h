#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// Where one lesson card starts; at most one per card, keyed by the card id in the aggregate.
struct Placement {
  QString id{};
  QString lesson_card_id{};
  QString teaching_day_id{};
  QString bell_period_id{};  // the starting lesson slot
  int stack_order = 0;     // position among the cards of the same cell, not negative
  std::optional<QString> teaching_period_id{};
  QString created_at{};
  QString updated_at{};

  bool operator==(const Placement&) const = default;
};

}  // namespace zorvek
