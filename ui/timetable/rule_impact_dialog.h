#pragma once

#include "application/editing/rule_change_impact.h"
#include "ui/timetable/decision_box.h"

namespace zorvek {

// The notice after a rule change that breaks placed lessons: "show" for "Érintett órák
// megtekintése", else "close". It says that the change is set and whether a file holds the
// project yet. The details list the first eight findings.
class RuleImpactDialog : public DecisionBox {
  Q_OBJECT

 public:
  static constexpr int SHOWN_DESCRIPTIONS = 8;

  RuleImpactDialog(const RuleChangeImpact& impact, bool project_has_file, QWidget* parent = nullptr);
};

}  // namespace zorvek
