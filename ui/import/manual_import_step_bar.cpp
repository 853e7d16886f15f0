/*
 * Builds one tool button for each step in a horizontal layout and restyles them whenever
 * show_states receives the current index and the states. Button i belongs to steps_[i], so both
 * lists keep the order given to the constructor. A click ends in stepChosen with the zero-based
 * index; nothing here moves the current step, so the listener has to do that and call show_states
 * again.
 */
#include "ui/import/manual_import_step_bar.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QToolButton>

namespace zorvek {

namespace {

// Gives the words for the "stepState" property. "current" is missing because it follows from the
// position, not from the state; show_states puts it in place of these.
QString state_value(ManualStepState state) {
  switch (state) {
    case ManualStepState::Complete:
      return QStringLiteral("complete");
    case ManualStepState::Skipped:
      return QStringLiteral("skipped");
    case ManualStepState::Pending:
      break;
  }
  return QStringLiteral("pending");
}

QString state_description(ManualStepState state) {
  switch (state) {
    case ManualStepState::Complete:
      return QStringLiteral("elkészült");
    case ManualStepState::Skipped:
      return QStringLiteral("későbbre hagyva");
    case ManualStepState::Pending:
      break;
  }
  return QStringLiteral("még nem következik");
}

}  // namespace

ManualImportStepBar::ManualImportStepBar(const std::vector<Step>& steps, QWidget* owner) : steps_(steps) {
  setSpacing(8);
  for (int step = 0; step < static_cast<int>(steps_.size()); ++step) {
    auto* button = named(new QToolButton(owner), QStringLiteral("ManualImportStep"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(button_text(step));
    button->setIcon(zorvek_icon(steps_.at(static_cast<std::size_t>(step)).icon_kind, IconRole::Inline, COLORS.teal_700));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(46);
    addWidget(button, 1);
    buttons_.append(button);
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    connect(button, &QToolButton::clicked, this, [this, step] {
      run_guarded("ManualImportJourney step button", [&] {
        if (buttons_.at(step)->isEnabled()) emit stepChosen(step);
      });
    });
  }
}

// Steps count from zero in the code and from one on screen: index 0 gives "1. " and its title.
QString ManualImportStepBar::button_text(int step) const {
  return QStringLiteral("%1. %2").arg(QString::number(step + 1), steps_.at(static_cast<std::size_t>(step)).title);
}

// Needs at least one state for each button, since the span is indexed without a range check.
void ManualImportStepBar::show_states(int current_step, std::span<const ManualStepState> states) {
  for (int step = 0; step < buttons_.size(); ++step) {
    QToolButton* button = buttons_.at(step);
    const ManualStepState state = states[static_cast<std::size_t>(step)];
    const bool current = step == current_step;
    button->setProperty("stepState", current ? QStringLiteral("current") : state_value(state));
    // A changed dynamic property does not restyle a widget by itself; the stylesheet has to be
    // applied again.
    repolish(button);
    // With current step 2, steps 0 to 2 are enabled whatever their state, while step 4 is enabled
    // only when it is complete or skipped.
    button->setEnabled(step <= current_step || state != ManualStepState::Pending);
    button->setAccessibleName(button_text(step));
    button->setAccessibleDescription(current ? QStringLiteral("jelenlegi lépés") : state_description(state));
  }
}

}  // namespace zorvek
