#pragma once

#include "editing_session/lesson_display.h"
#include "ui/timetable/decision_box.h"

namespace zorvek {

// The A/B week of a card whose week is still to be chosen: the answer "A" or "B", else
// "cancel" ("Mégse" is the default, so Enter and Escape leave the card as it is).
class PendingWeekDialog : public DecisionBox {
  Q_OBJECT

 public:
  explicit PendingWeekDialog(const LessonDisplay& lesson, QWidget* parent = nullptr);
};

}  // namespace zorvek
