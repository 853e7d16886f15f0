#pragma once

#include "application/checks/placement_preview.h"
#include "ui/timetable/decision_box.h"

namespace zorvek {

// Whether a placement with a missing travel time or a rule warning stays: "accept" for
// "Elhelyezés megtartása", "travel" for "Utazási idők megadása" (offered with a missing
// travel time; nothing is placed), else "cancel" ("Mégse" is the default).
class PlacementWarningDialog : public DecisionBox {
  Q_OBJECT

 public:
  // The preview holds the warnings that need approval.
  explicit PlacementWarningDialog(const PlacementPreview& warnings, QWidget* parent = nullptr);
};

}  // namespace zorvek
