/*
 * Keeps a menu action and a button in step with one flag in the card model. A toggle of either
 * control writes to the model, and refresh() carries the model's state back to both with their
 * signals blocked. The constructor does not call refresh(), so the owner calls it for the first
 * state and after changes of the model.
 */
#include "ui/timetable/planning_exclusion_toggles.h"

#include "editing_session/lesson_card_model.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"

#include <QAction>

namespace zorvek {

// Model, action and button are kept by reference and have to outlive this object. Both connections
// use it as their context, so they end when it is destroyed.
PlanningExclusionToggles::PlanningExclusionToggles(LessonCardModel& model, QAction& action, IconButton& button)
    : model_(model), action_(action), button_(button) {
  connect(&action_, &QAction::toggled, this, [this](bool shown) {
    run_guarded("LessonCardPanel excluded", [&] { model_.set_show_planning_excluded(shown); });
  });
  connect(&button_, &QToolButton::toggled, this, [this](bool shown) {
    run_guarded("LessonCardPanel excluded", [&] { model_.set_show_planning_excluded(shown); });
  });
}

QString PlanningExclusionToggles::hint() const {
  const int excluded = model_.planning_excluded_count();
  return model_.show_planning_excluded() ? QStringLiteral("%1 kizárt kártya megjelenítve").arg(excluded)
                                         : QStringLiteral("%1 kizárt kártya elrejtve").arg(excluded);
}

void PlanningExclusionToggles::refresh() {
  const int excluded = model_.planning_excluded_count();
  const bool shown = model_.show_planning_excluded();
  {
    // Without the blockers setChecked() would emit toggled() and write the state just read back
    // into the model.
    const QSignalBlocker action_blocker(&action_);
    const QSignalBlocker button_blocker(&button_);
    action_.setChecked(shown);
    button_.setChecked(shown);
  }
  const QString state = hint();
  // The label names what a click will do, the hint names the present state: with two hidden cards
  // the action reads "Kizárt kártyák megjelenítése (2)" and the hint "2 kizárt kártya elrejtve".
  action_.setText(
      (shown ? QStringLiteral("Kizárt kártyák elrejtése") : QStringLiteral("Kizárt kártyák megjelenítése")) +
      QStringLiteral(" (%1)").arg(excluded));
  // With no excluded cards the switch is disabled, unless they are set to be shown: at count 0 and
  // shown it stays usable so that the setting can be turned off.
  action_.setEnabled(excluded > 0 || shown);
  action_.setToolTip(state + QStringLiteral("."));
  action_.setStatusTip(state + QStringLiteral("."));
  const QString button_text = (shown ? QStringLiteral("Tervezésből kizárt kártyák elrejtése")
                                     : QStringLiteral("Tervezésből kizárt kártyák megjelenítése")) +
                              QStringLiteral(" · %1 kártya").arg(excluded);
  button_.setToolTip(button_text);
  button_.setAccessibleName(button_text);
  button_.setAccessibleDescription(state + QStringLiteral(". A kártyák nem törlődnek."));
  button_.setEnabled(excluded > 0 || shown);
  button_.setProperty("active", shown);
  // A style sheet does not look at a changed dynamic property by itself, so the button is polished
  // again after "active" is set.
  repolish(&button_);
}

}  // namespace zorvek
