#pragma once

#include "application/planning/readiness/planning_repairs.h"
#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/services/planning_mode.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace zorvek {

class PlanningResultsView;
class PlanningSettingsPanel;
class RuleEdits;
class SessionCommands;

// What the tools need of the page they serve.
class PlanningPageToolHost {
 public:
  virtual ~PlanningPageToolHost() = default;
  virtual void show_tool_status(const QString& text) = 0;
  // Every navigation leaves through the page, which maps a group to the groups of its class.
  virtual void request_navigation(const QString& target_kind, const QString& target_id) = 0;
  // The mode of a reopened plan variant; refused by the page while a run is active.
  virtual void show_mode(PlanningMode mode) = 0;
};

// The planning page's tools beside the run: the readiness test with the repairs it proposes,
// the quality report of the current timetable and the reopening of a plan variant. Their
// dialogs open over the page, their status texts land in its status line and their
// navigation leaves through the page.
class PlanningPageTools {
 public:
  PlanningPageTools(SessionCommands& commands, RuleEdits& rules, PlanningSettingsPanel& settings,
                    PlanningResultsView& results, QWidget& page, PlanningPageToolHost& host);

  // Wires the page's test and quality buttons and the results view's variants button.
  void connect_buttons(QPushButton& test_button, QPushButton& quality_button);

  // The readiness test of the current selection; answered from the cache unless forced
  // (a forced test also runs the exact resource check).
  PlanningTestReport run_planning_test(bool force = false);
  void show_planning_test();
  // The repair proposals for the scope, narrowed to those touching the report's findings.
  PlanningRepairReport planning_repair_report(const PlanningTestReport* report);
  // Opens the repair dialog; whether the chosen repairs changed the project.
  bool open_planning_repairs(const PlanningRepairReport& report);
  void show_quality_report();
  void show_planning_variants();
  // The quality report's request: shows the first of the cards in the editor; none asks nothing.
  void open_quality_cards(const QStringList& card_ids);

 private:
  SessionCommands& commands_;
  RuleEdits& rules_;
  PlanningSettingsPanel& settings_;
  PlanningResultsView& results_;
  // The dialogs' parent and the connections' context.
  QWidget& page_;
  PlanningPageToolHost& host_;
};

}  // namespace zorvek
