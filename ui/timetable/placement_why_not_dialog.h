#pragma once

#include "ui/timetable/decision_box.h"

namespace zorvek {

// Why a target of the full view is refused or doubtful: "rule" for "Érintett szabály
// megnyitása" (with rules), "card" for "Ütköző órakártya megnyitása" (with cards), else
// "close".
class PlacementWhyNotDialog : public DecisionBox {
  Q_OBJECT

 public:
  PlacementWhyNotDialog(bool blocked, const QString& details, bool offers_rule, bool offers_card,
                        QWidget* parent = nullptr);
};

}  // namespace zorvek
