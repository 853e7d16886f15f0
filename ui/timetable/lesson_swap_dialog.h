#pragma once

#include "editing_session/lesson_display.h"
#include "ui/timetable/decision_box.h"

#include <optional>

namespace zorvek {

// The confirmation of a swap of two placed cards: "swap" for "Órák cseréje", else "cancel"
// ("Mégse" is the default).
class LessonSwapDialog : public DecisionBox {
  Q_OBJECT

 public:
  // The labels are those of the two cards' cells; without both the details are left out.
  LessonSwapDialog(const LessonDisplay& source, const LessonDisplay& partner,
                   const std::optional<QString>& source_label, const std::optional<QString>& partner_label,
                   QWidget* parent = nullptr);
};

}  // namespace zorvek
