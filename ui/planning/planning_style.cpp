/*
 * Holds the planning page's look as one stylesheet text and puts it on the page. The text is a
 * constant with `${name}` places for the theme colours; planning_workspace_stylesheet fills them
 * from the current style values on each call, and apply_local_style hands the result to the page.
 * Font sizes, paddings and radii stand in the text as fixed pixel numbers. Widgets are reached
 * through their object names and properties, so nothing here keeps a pointer or a state between
 * calls. The width range of a side panel is set in code instead, on the widget itself.
 */
#include "ui/planning/planning_style.h"

#include "ui_system/theme/style_template.h"

#include <QWidget>

namespace zorvek {

namespace {

// In the order the rules are stated; a later rule of the same weight wins, so each
// property's variant follows its base rule.
constexpr char16_t PLANNING_WORKSPACE_STYLE[] = uR"(
QWidget#AutomaticPlanningWorkspace { background: ${app}; }
#PlanningPageTitle { color: ${text_primary}; font-size: 22px; font-weight: 600; }
#PlanningPageTitle[compact="true"] { font-size: 20px; }
#PlanningSubtitle, #PlanningScopeSummary, #PlanningContextSummary, #PlanningAdvisorSummary, #PlanningAdvisorStats, #PlanningSchoolRemaining, #PlanningAdvisorDetail, #PlanningAdvisorEmpty { color: ${text_secondary}; }
#PlanningProjectBadge, #PlanningRunStatus { color: ${text_secondary}; background: ${muted}; border: 1px solid ${border_default}; border-radius: 6px; padding: 6px 9px; }
#PlanningLeftPanel, #PlanningRightPanel { border: 1px solid ${border_default}; border-radius: 8px; background: ${panel}; }
#PlanningLeftPanel[drawerMode="true"], #PlanningRightPanel[drawerMode="true"] { border: none; border-radius: 0px; background: transparent; }
#PlanningCenterPanel { border: 1px solid ${border_default}; border-radius: 10px; background: ${panel}; }
#PlanningContentHost, #PlanningResultsStack { border: none; background: transparent; }
#PlanningScopeSectionScroll, #PlanningSearchSectionScroll, #PlanningProtectionSectionScroll, #PlanningScopeSection, #PlanningSearchSection, #PlanningProtectionSection { border: none; background: transparent; }
#PlanningSettingsSummary { border: none; background: transparent; }
#PlanningMiniMetric { border: 1px solid ${border_soft}; border-radius: 7px; background: ${muted}; }
#PlanningMiniMetricValue { color: ${navy_950}; font-size: 16px; font-weight: 600; }
#PlanningMiniMetricTitle { color: ${text_secondary}; font-size: 12px; }
#PlanningPreviewDeviations { color: ${warning}; background: ${warning_surface}; border: 1px solid ${warning}; border-radius: 7px; padding: 7px 10px; }
QTabWidget#PlanningSettingsSections::pane { border: 1px solid ${border_soft}; border-radius: 8px; background: ${panel}; }
QTabBar#PlanningSettingsTabBar { background: ${muted}; border: 1px solid ${border_soft}; border-radius: 9px; padding: 3px; }
QTabWidget#PlanningSettingsSections QTabBar::tab { min-height: 32px; padding: 0px 8px; margin: 0px 1px; color: ${text_secondary}; background: transparent; border: 1px solid transparent; border-radius: 6px; }
QTabWidget#PlanningSettingsSections QTabBar::tab:hover:!selected { color: ${text_primary}; background: ${hover}; }
QTabWidget#PlanningSettingsSections QTabBar::tab:selected { color: ${teal_700}; background: ${panel}; border: 1px solid ${border_default}; font-weight: 600; }
QTabBar#PlanningSettingsTabBar:focus { border: 2px solid ${border_focus}; padding: 2px; }
#PlanningSectionTitle { color: ${text_primary}; font-size: 15px; font-weight: 600; }
#PlanningResultsTitle { color: ${text_primary}; font-size: 15px; font-weight: 600; }
#PlanningMetricTitle { color: ${text_secondary}; font-weight: 600; }
#PlanningMetricValue { color: ${navy_950}; font-size: 22px; font-weight: 600; }
#PlanningAdvisorStatus { color: ${text_primary}; background: ${muted}; border: 1px solid ${border_soft}; border-radius: 7px; padding: 6px 8px; font-weight: 600; }
#PlanningAdvisorStatus[tone="success"] { color: ${success}; background: ${success_surface}; }
#PlanningAdvisorStatus[tone="warning"] { color: ${warning}; background: ${warning_surface}; }
#PlanningAdvisorStatus[tone="danger"] { color: ${danger}; background: ${danger_surface}; }
QTabWidget#PlanningAdvisorTabs::pane { border: 1px solid ${border_default}; border-radius: 7px; background: ${panel}; }
QTabWidget#PlanningAdvisorTabs QTabBar::tab { min-height: 32px; padding: 0px 10px; color: ${text_secondary}; background: transparent; }
QTabWidget#PlanningAdvisorTabs QTabBar::tab:selected { color: ${teal_700}; font-weight: 600; border-bottom: 2px solid ${teal_600}; }
#PlanningAdvisorDetail { background: ${info_surface}; border: 1px solid ${border_soft}; border-radius: 7px; padding: 7px; }
#PlanningBottlenecks::item, #PlanningAdvisor::item { color: ${text_primary}; padding: 5px 7px; border-left: 3px solid transparent; }
#PlanningBottlenecks::item:hover:!selected, #PlanningAdvisor::item:hover:!selected { background: ${hover}; border-left: 3px solid ${teal_500}; }
#PlanningBottlenecks::item:selected, #PlanningAdvisor::item:selected { color: ${text_primary}; background: ${selected}; border-left: 3px solid ${teal_600}; font-weight: 600; }
#PlanningBottlenecks:focus, #PlanningAdvisor:focus { border: 1px solid ${border_focus}; }
#PlanningModeExplanation { color: ${text_secondary}; background: ${muted}; border: 1px solid ${border_soft}; border-radius: 7px; padding: 8px; }
#PlanningSelectionHint { color: ${text_muted}; font-size: 12px; }
#PlanningPhaseLabel { color: ${text_primary}; font-size: 12px; font-weight: 600; padding: 1px 2px; }
#PlanningBusyHint { color: ${teal_700}; background: ${info_surface}; border: 1px solid ${border_focus}; border-radius: 7px; padding: 7px 9px; font-weight: 500; }
#PlanningResultsTable, #PlanningBottlenecks, #PlanningAdvisor, #PlanningScopeEntities, #PlanningProtectionList { border: 1px solid ${border_default}; border-radius: 7px; background: ${panel}; alternate-background-color: ${muted}; }
#PlanningScopeEntities:focus, #PlanningProtectionList:focus { border: 1px solid ${border_focus}; }
#PlanningScopeEntities::item, #PlanningProtectionList::item { color: ${text_primary}; padding: 4px 6px; border-left: 3px solid transparent; }
#PlanningScopeEntities::item:hover:!selected, #PlanningProtectionList::item:hover:!selected { background: ${hover}; }
#PlanningScopeEntities::item:selected, #PlanningProtectionList::item:selected { color: ${text_primary}; background: ${selected}; border-left: 3px solid ${teal_600}; font-weight: 600; }
#PlanningScopeEntities::item:selected:disabled, #PlanningProtectionList::item:selected:disabled { color: ${text_muted}; background: ${selected}; border-left: 3px solid ${teal_600}; font-weight: 600; }
#PlanningActionBar { border-top: 1px solid ${border_default}; }
)";

}  // namespace

// Some rules depend on each other's numbers. The settings tab bar has a 1px border with 3px
// padding, and on focus a 2px border with 2px padding: both add up to 4px, so the tabs stay in
// place when the focus ring appears. List items carry a transparent 3px left border for the same
// reason, since hover or selection may colour it without moving the text. Hover rules exclude
// selected items, so pointing at a selected row keeps its selected look. Change such pairs
// together.
QString planning_workspace_stylesheet() {
  // The view reads the static UTF-16 array in place, up to its terminating null, so the template
  // itself needs no conversion. The filled text is a snapshot: a page that already has it keeps
  // the old colours after the style values change, until apply_local_style runs for it again.
  return fill_style_template(QStringView(PLANNING_WORKSPACE_STYLE), style_values());
}

// A stylesheet set on a widget also reaches its descendants, so the one call styles the panels,
// tabs and lists inside the page. Renaming a widget's object name makes its rules stop matching
// without any error, because an unmatched selector is simply ignored.
void apply_local_style(QWidget& page) { page.setStyleSheet(planning_workspace_stylesheet()); }

// Only the width is bounded; the height stays with the layout or the drawer that holds the panel.
// Calling it again for the same panel changes nothing.
void set_side_panel_width(QWidget& panel) {
  // Two bounds instead of a fixed width leave the layout 80 pixels of play: a panel offered 320
  // takes 320, one offered 500 stops at 360, and one offered 200 still asks for 280.
  panel.setMinimumWidth(280);
  panel.setMaximumWidth(360);
}

}  // namespace zorvek
