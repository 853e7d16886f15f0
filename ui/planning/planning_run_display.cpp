// The planning page's display of the run controller's work: the busy state, the stages and
// progress, and what a run leaves when it ends.

#include "ui/planning/planning_run_display.h"

#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_center_panel.h"
#include "ui/planning/planning_page_header.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_run_outcome_texts.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QLabel>
#include <QProgressBar>

namespace zorvek {

// The display stores references to the controller and the four page parts, so they must all
// outlive it. Connecting is the last step, when every reference the slots use is already bound.
// Signals emitted before this point are not replayed: a display built while a run is active shows
// nothing of it until the next signal.
PlanningRunDisplay::PlanningRunDisplay(const PlanningRunController& runs, PlanningPageHeader& header,
                                       PlanningActionBar& action_bar, PlanningSettingsPanel& settings,
                                       PlanningResultsView& results)
    : runs_(runs), header_(header), action_bar_(action_bar), settings_(settings), results_(results) {
  connect_run_controller();
}

// Every connection names this display as its context object, so Qt drops them when the display is
// destroyed and no slot runs on a dead one. The inner lambdas capture signal arguments by
// reference where they are not plain values; those references hold only while the slot runs, so
// the guarded work must not be kept for later.
void PlanningRunDisplay::connect_run_controller() {
  connect(&runs_, &PlanningRunController::busyChanged, this, [this](bool active) {
    run_guarded("PlanningRunDisplay::busy_changed", [this, active] { show_running(active); });
  });
  connect(&runs_, &PlanningRunController::stageChanged, this, [this](const QString& stage) {
    run_guarded("PlanningRunDisplay::stage_changed", [this, &stage] { show_run_stage(stage); });
  });
  connect(&runs_, &PlanningRunController::progressReported, this, [this](const QString& stage) {
    run_guarded("PlanningRunDisplay::progress_reported", [this, &stage] {
      // The signal carries the stage alone; the counts are read from the controller at this
      // moment, so it has to update its progress before it emits.
      results_.center_panel->show_run_progress(stage, runs_.progress().done(), runs_.progress().total());
    });
  });
  connect(&runs_, &PlanningRunController::busyHintChanged, this, [this](const QString& hint) {
    run_guarded("PlanningRunDisplay::busy_hint", [this, &hint] { results_.center_panel->show_busy_hint(hint); });
  });
  connect(&runs_, &PlanningRunController::runCompleted, this,
          [this](PlanningMode mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                 bool assign_rooms) {
            run_guarded("PlanningRunDisplay::run_completed",
                        [&] { run_completed(mode, result, budget, assign_rooms); });
          });
  connect(&runs_, &PlanningRunController::runFailed, this, [this](const QString& message) {
    run_guarded("PlanningRunDisplay::run_failed", [this, &message] { run_failed(message); });
  });
  connect(&runs_, &PlanningRunController::runCancelled, this,
          [this] { run_guarded("PlanningRunDisplay::run_cancelled", [this] { run_cancelled(); }); });
  connect(&runs_, &PlanningRunController::startAbandoned, this, [this] {
    run_guarded("PlanningRunDisplay::start_abandoned", [this] {
      header_.status_label->setText(
          QStringLiteral("A tervezés nem indult el · az előző tervezőfolyamat nem állt le, próbáld újra később"));
    });
  });
}

// The run button and the mode switch are the inverse of the cancel button, so one flag drives them
// all. These controls are set even during an apply; only the centre panel part below is skipped
// then.
void PlanningRunDisplay::show_running(bool active) {
  action_bar_.run_button->setEnabled(!active);
  settings_.set_running(active);
  header_.set_mode_switch_enabled(!active);
  action_bar_.cancel_button->setEnabled(active);
  action_bar_.cancel_button->setVisible(active);
  // This goes one way: the end of a run leaves the button as it is, so ending a run does not by
  // itself offer an apply.
  if (active) results_.apply_button->setEnabled(false);
  // An apply shows its own work on the bar; the run state it resets leaves that alone.
  if (results_.applying()) return;
  results_.center_panel->progress->setVisible(active);
  results_.center_panel->phase_label->setVisible(active);
  if (active) {
    results_.center_panel->busy_hint->show();
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy indicator instead of
    // a percentage, which suits a start that has no counts yet.
    results_.center_panel->progress->setRange(0, 0);
  } else {
    results_.center_panel->busy_hint->hide();
    results_.center_panel->phase_label->hide();
  }
}

// Joins two sources: the phase comes from the controller's progress, the stage from the signal.
// The phase must therefore be current before stageChanged is emitted, or the label would pair a
// new stage with the old phase.
void PlanningRunDisplay::show_run_stage(const QString& stage) {
  const QString phase_text = runs_.progress().phase_text();
  results_.center_panel->phase_label->setText(phase_text);
  // Both values go into one arg call, which fills the places in a single pass, so a percent sign
  // and digit inside the phase text is not taken for a place.
  results_.center_panel->phase_label->setAccessibleDescription(
      QStringLiteral("%1. Jelenlegi művelet: %2").arg(phase_text, stage));
  header_.status_label->setText(stage);
}

void PlanningRunDisplay::run_completed(PlanningMode mode, const PlanningRunResult& result,
                                       const std::optional<SearchBudget>& budget, bool assign_rooms) {
  // The result is kept first because refresh_result_view takes no arguments and can only draw what
  // the results view already holds. The budget may be empty and is passed on as it came.
  results_.keep_result(mode, result, budget, assign_rooms);
  results_.remember_planning_variant(mode, result, budget, assign_rooms);
  results_.refresh_result_view();
  header_.status_label->setText(completed_run_status(mode, result));
}

void PlanningRunDisplay::run_failed(const QString& message) {
  header_.status_label->setText(QStringLiteral("Hiba"));
  // The fixed texts say what to do; the arriving reason is there for whoever asks for it.
  header_.status_label->setToolTip(public_planning_text(message));
  // The advice is chosen from the raw message, not from the public text used in the tooltip,
  // because the choice depends on the exact wording of the message.
  results_.right_panel->set_summary(QStringLiteral("A tervezés nem fejezhető be"), run_failure_advice(message),
                                    QString(), QStringLiteral("danger"));
}

void PlanningRunDisplay::run_cancelled() {
  header_.status_label->setText(QStringLiteral("Megszakítva"));
  results_.right_panel->set_summary(QStringLiteral("Megszakítva"),
                                    QStringLiteral("A projekt és a visszavonási előzmény változatlan maradt."),
                                    QString(), QStringLiteral("warning"));
}

// Whether the run was a full regeneration is not part of the result; it is read from the settings
// panel when the text is made. It affects only results that report a change set outside
// optimisation mode.
QString PlanningRunDisplay::completed_run_status(PlanningMode mode, const PlanningRunResult& result) const {
  return completed_run_status_text(mode, settings_.full_regeneration(), result);
}

}  // namespace zorvek
