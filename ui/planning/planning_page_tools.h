#pragma once

#include "application/planning/readiness/planning_repairs.h"
#include "application/planning/readiness/planning_test_report.h"

#include <QStringList>

namespace zorvek {

class AutomaticPlanningWorkspace;

// The planning page's tools beside the run: the readiness test with the repairs it proposes,
// the quality report of the current timetable and the reopening of a plan variant. Their
// dialogs open over the page, their status texts land in its status line and their
// navigation leaves through the page.
class PlanningPageTools {
 public:
  explicit PlanningPageTools(AutomaticPlanningWorkspace& page) : page_(page) {}

  // Wires the page's test and quality buttons and the results view's variants button.
  void connect_buttons();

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
  AutomaticPlanningWorkspace& page_;
};

}  // namespace zorvek
