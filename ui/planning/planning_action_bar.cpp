// The planning page's action bar and its run-or-apply emphasis.

#include "ui/planning/planning_action_bar.h"

#include "ui/planning/planning_results_view.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"

#include <QEvent>
#include <QHBoxLayout>

namespace zorvek {

// The results view is kept by reference, so it has to outlive the bar, and its variants, preview
// and apply buttons must already exist here. Adding them to this layout makes the bar their parent
// widget, although the view goes on pointing to them.
PlanningActionBar::PlanningActionBar(PlanningResultsView& results, QWidget* parent)
    : QFrame(parent), results_(results) {
  setObjectName(QStringLiteral("PlanningActionBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->setSpacing(8);
  back_button = secondary_button_with_icon(QStringLiteral("Vissza az órarendhez"), QStringLiteral("left"), this);
  quality_button =
      secondary_button_with_icon(QStringLiteral("Aktuális órarend minősége"), QStringLiteral("view"), this);
  quality_button->setAccessibleDescription(QStringLiteral(
      "A jelenleg alkalmazott órarend teljességét, lyukasóráit, eloszlását és teremváltásait értékeli."));
  cancel_button = new TertiaryButton(QStringLiteral("Megszakítás"), this);
  // Whoever starts a run has to both show and enable this button.
  cancel_button->setEnabled(false);
  cancel_button->hide();
  run_button = new PrimaryButton(QStringLiteral("Tervezés indítása"), this);
  run_button->set_icon_kind(QStringLiteral("magic-wand"));
  // Whoever enables or disables the apply button moves the emphasis with it.
  results_.apply_button->installEventFilter(this);

  layout->addWidget(back_button);
  layout->addWidget(quality_button);
  layout->addWidget(results_.variants_button);
  layout->addStretch(1);
  layout->addWidget(cancel_button);
  layout->addWidget(results_.preview_button);
  layout->addWidget(run_button);
  layout->addWidget(results_.apply_button);
  // The result buttons were made with the results view; the keys still walk the bar as it reads.
  setTabOrder(quality_button, results_.variants_button);
  // Each call only places its second widget after its first, so the pairs must run from left to
  // right.
  setTabOrder(results_.variants_button, cancel_button);
  setTabOrder(cancel_button, results_.preview_button);
  setTabOrder(results_.preview_button, run_button);
  setTabOrder(run_button, results_.apply_button);
  // The filter reacts only to changes, so the first roles are set by hand.
  sync_emphasis();
}

// The event is passed on to the base class even when handled, so the button still gets it. Qt
// sends EnabledChange after the state has switched, so sync_emphasis reads the new value.
bool PlanningActionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == results_.apply_button && event->type() == QEvent::EnabledChange) {
    run_guarded("AutomaticPlanningWorkspace::eventFilter", [this] { sync_emphasis(); });
  }
  return QFrame::eventFilter(watched, event);
}

void PlanningActionBar::sync_emphasis() {
  PrimaryButton* apply_button = results_.apply_button;
  const bool apply_ready = apply_button->isEnabled();
  run_button->setProperty("uiRole", apply_ready ? QStringLiteral("secondary") : QStringLiteral("primary"));
  apply_button->setProperty("uiRole", apply_ready ? QStringLiteral("primary") : QStringLiteral("secondary"));
  // Qt does not evaluate property selectors again when a dynamic property changes, so both buttons
  // are repolished.
  repolish(run_button);
  repolish(apply_button);
}

}  // namespace zorvek
