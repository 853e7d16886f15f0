#pragma once

namespace zorvek {

class BatchPlans;
class CardEdits;
class PlanningAdvisorPanel;
class PlanningCenterPanel;
class PlanningResultCurrency;
class PlanningResultTexts;
class PlanningRunController;
class PlanningSettingsPanel;
class PlanningStoredResults;
class PrimaryButton;
class SecondaryButton;
class SessionCommands;
class SessionGrid;

// The parts of the editing session that the results read and write: the project and its
// checks, the view the previews open on, the plans they apply and the card edits that give a
// result its rooms.
struct PlanningResultsSession {
  SessionCommands& commands;
  const SessionGrid& grid;
  BatchPlans& plans;
  CardEdits& cards;
};

// The widgets of the result view that both of its parts fill and switch: the centre panel
// with the table, the right panel with the summary and the advisor, and the action bar's
// preview and apply buttons. The view makes them and keeps them alive.
struct PlanningResultsWidgets {
  PlanningCenterPanel* center_panel;
  PlanningAdvisorPanel* right_panel;
  SecondaryButton* preview_button;
  PrimaryButton* apply_button;
};

// What the result view's parts read of the view and the page: how rows name things, the
// stored result of each mode, whether a result still belongs to the live project, the page's
// settings and whether the engine is at work.
struct PlanningResultsReading {
  const PlanningResultTexts& texts;
  const PlanningStoredResults& stored;
  const PlanningResultCurrency& currency;
  const PlanningSettingsPanel& settings;
  const PlanningRunController& runs;
};

}  // namespace zorvek
