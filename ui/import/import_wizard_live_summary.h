#pragma once

#include "ui_system/components/cards.h"

class QLabel;

namespace zorvek {

// The panel beside the wizard's pages that keeps the source, its size, the state of the
// decisions and the target project in view.
class ImportWizardLiveSummary : public SummaryCard {
  Q_OBJECT

 public:
  explicit ImportWizardLiveSummary(QWidget* parent = nullptr);

  QLabel* source = nullptr;
  QLabel* rows = nullptr;
  QLabel* decisions = nullptr;
  QLabel* revision = nullptr;
};

}  // namespace zorvek
