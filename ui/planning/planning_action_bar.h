#pragma once

#include <QFrame>

namespace zorvek {

class PlanningResultsView;
class PrimaryButton;
class SecondaryButton;
class TertiaryButton;

// The planning page's action bar: back to the timetable, the quality report, then the run's
// cancel and start buttons among the results view's variants, preview and apply buttons. It
// keeps the emphasis on whichever of run and apply is the next step. Left without its own
// meta-object so that it stays a plain QFrame to the stylesheet.
class PlanningActionBar : public QFrame {
 public:
  PlanningActionBar(PlanningResultsView& results, QWidget* parent);

  SecondaryButton* back_button = nullptr;
  SecondaryButton* quality_button = nullptr;
  TertiaryButton* cancel_button = nullptr;
  PrimaryButton* run_button = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The apply button takes the primary look once it is enabled; the run button yields it.
  void sync_emphasis();

  PlanningResultsView& results_;
};

}  // namespace zorvek
