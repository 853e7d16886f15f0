#pragma once

#include "ui/timetable/decision_box.h"

namespace zorvek {

// The room conflict of one card: "accept" for "Figyelmen kívül hagyás", else "cancel"
// ("Mégse" is the default).
class RoomConflictDialog : public DecisionBox {
  Q_OBJECT

 public:
  explicit RoomConflictDialog(const QString& subject, QWidget* parent = nullptr);
};

}  // namespace zorvek
