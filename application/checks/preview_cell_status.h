#pragma once

#include <QString>

namespace zorvek {

// What a drop of the dragged card on one cell would do, as the grid colours it.
struct PreviewCellStatus {
  QString status{};  // "blocked", "neutral", "linked", "swap", "warning" or "allowed"
  QString message{};

  bool operator==(const PreviewCellStatus&) const = default;
};

}  // namespace zorvek
