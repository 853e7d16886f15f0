#pragma once

#include "application/editing/rule_change_impact.h"
#include "ui/timetable/decision_box.h"

namespace zorvek {

// The notice after a saved rule change that breaks placed lessons: "show" for "Érintett órák
// megtekintése", else "close". The details list the first eight findings.
class RuleImpactDialog : public DecisionBox {
  Q_OBJECT

 public:
  static constexpr int SHOWN_DESCRIPTIONS = 8;

  explicit RuleImpactDialog(const RuleChangeImpact& impact, QWidget* parent = nullptr);
};

}  // namespace zorvek
