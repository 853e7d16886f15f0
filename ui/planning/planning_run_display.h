#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"

#include <QObject>
#include <QString>

#include <optional>

namespace zorvek {

class PlanningActionBar;
class PlanningPageHeader;
class PlanningResultsView;
class PlanningRunController;
class PlanningSettingsPanel;

// How the planning page shows the run controller's work: while a run is active the controls
// that would change its request are off, the cancel button is on and the centre panel shows
// the phase, the progress and the hint; the status line follows the stages; and when a run
// ends the page keeps and shows its result, or says why it failed or that it was cancelled.
// It reacts to the controller's signals from its construction on.
class PlanningRunDisplay : public QObject {
  Q_OBJECT

 public:
  PlanningRunDisplay(const PlanningRunController& runs, PlanningPageHeader& header, PlanningActionBar& action_bar,
                     PlanningSettingsPanel& settings, PlanningResultsView& results);

  // The status text of a completed run of the mode.
  QString completed_run_status(PlanningMode mode, const PlanningRunResult& result) const;

 private:
  void connect_run_controller();
  // Disables what would change the request, shows the cancel button, the phase and the
  // busy hint while a run is active; off restores the controls.
  void show_running(bool active);
  void show_run_stage(const QString& stage);
  void run_completed(PlanningMode mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                     bool assign_rooms);
  void run_failed(const QString& message);
  void run_cancelled();

  const PlanningRunController& runs_;
  PlanningPageHeader& header_;
  PlanningActionBar& action_bar_;
  PlanningSettingsPanel& settings_;
  PlanningResultsView& results_;
};

}  // namespace zorvek
