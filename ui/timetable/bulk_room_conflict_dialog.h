#pragma once

#include "ui/timetable/decision_box.h"

namespace zorvek {

// One room for many cards despite room conflicts: "accept" for "Mentés teremütközéssel",
// else "cancel" ("Mégse" is the default).
class BulkRoomConflictDialog : public DecisionBox {
  Q_OBJECT

 public:
  explicit BulkRoomConflictDialog(int lesson_count, QWidget* parent = nullptr);
};

}  // namespace zorvek
