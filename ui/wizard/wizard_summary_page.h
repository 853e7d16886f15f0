#pragma once

#include "ui/wizard/wizard_step_page.h"

#include <vector>

class QGridLayout;
class QLabel;

namespace zorvek {

// The wizard's summary page: whether the draft can be created, and one review card per step
// with a way back to that step.
class WizardSummaryPage : public WizardStepPage {
  Q_OBJECT

 public:
  explicit WizardSummaryPage(WizardDraftState& draft, QWidget* parent = nullptr);

  // The verdict and the cards anew from the draft.
  void refresh();
  void focus_first_control() override;
  void apply_width_mode(ResponsiveMode mode) override;

  QLabel* summary_banner() const { return summary_banner_; }
  QLabel* summary_card_text(int index) const { return summary_texts_.at(static_cast<std::size_t>(index)); }

 signals:
  // A review card's edit button: the step index 0 to 3 it describes.
  void editRequested(int step);

 private:
  QLabel* summary_banner_ = nullptr;
  std::vector<QLabel*> summary_texts_;
  QLabel* final_info_ = nullptr;
  QGridLayout* summary_grid_ = nullptr;
};

}  // namespace zorvek
