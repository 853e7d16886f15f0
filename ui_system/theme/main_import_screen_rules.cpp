// Main-sheet rules of the import wizard's teaching-assignment pages: step rail, scope,
// relations, confirmation and result pages.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// Produces the style text for the teaching-assignment import pages by handing one literal block of
// Qt style rules and the caller's values to fill_style_template, which returns the finished
// string. Nothing is stored between calls, so a change of values needs a new call. Rules on widely
// used object names are narrowed by a property or an ancestor, as with WizardStepRail under
// importRail or ZorvekCard under ttfCard, and so leave other widgets of the same name alone.
// Colours come partly from placeholders and partly from hex literals, while font sizes and radii
// are literals, so changed font or radius values do not reach these pages.
QString main_import_assignment_rules(const StyleValues& values) {
  // Where two rules are equally specific, the later one wins. The current step thus stays
  // transparent under the pointer because its rule follows the hover rule, and ResultDetailsCard
  // gets its own border colour because that line follows the shared card rule. Qt matches
  // properties such as stepState or metricTone when a widget is polished, so changing one at run
  // time needs a repolish. Sizes exclude padding and border: a class option of 156px plus 10px
  // padding on each side fills the 176px popup. An icon radius of 26px gives a circle only on a
  // 52px square label.
  return fill_style_template(uR"(
QFrame#WizardStepRail[importRail="true"] { background: ${page}; border: none; border-right: 1px solid ${border_default}; border-radius: 0px; }
QFrame#WizardStepRail[importRail="true"] QFrame#WizardStepItem { background: transparent; border: none; border-radius: 0px; }
QFrame#WizardStepRail[importRail="true"] QFrame#WizardStepItem:hover { background: ${hover}; }
QFrame#WizardStepRail[importRail="true"] QFrame#WizardStepItem[stepState="current"] { background: transparent; border: none; }
QFrame#WizardStepRail[importRail="true"] QFrame#WizardStepItem[stepState="current"] QLabel#WizardStepTitle { color: ${teal_700}; font-weight: 700; }
QFrame#WizardStepRail[importRail="true"] QFrame#WizardStepItem[stepState="future"] QLabel#WizardStepTitle { color: ${text_secondary}; font-weight: 500; }
QLabel#TeachingAssignmentRailProgress { color: ${text_secondary}; font-size: 13px; font-weight: 500; padding: 8px 8px 20px 8px; }
QLabel#WizardPageTitle[ttfHero="true"] { color: ${navy_950}; font-size: 28px; font-weight: 700; }
QFrame#ZorvekCard[ttfCard="scope"], QFrame#ZorvekCard[ttfCard="results"] { background: ${page}; border: 1px solid ${border_default}; border-radius: 12px; }
QFrame#ZorvekCard[compactMetric="true"] { background: ${page}; border: 1px solid ${border_default}; border-radius: 10px; }
QLabel#TeachingAssignmentMetricIcon { border: none; border-radius: 26px; padding: 0px; }
QLabel#TeachingAssignmentMetricIcon[metricTone="success"] { background: #E2F4F1; }
QLabel#TeachingAssignmentMetricIcon[metricTone="warning"] { background: ${warning_surface}; }
QLabel#TeachingAssignmentMetricIcon[metricTone="danger"] { background: ${danger_surface}; }
QLabel#TeachingAssignmentMetricLabel { color: ${text_secondary}; font-size: 12px; font-weight: 500; }
QLabel#TeachingAssignmentMetricValue { color: ${navy_950}; font-size: 28px; font-weight: 650; min-width: 24px; }
QFrame#TeachingAssignmentProcessingGap { background: ${page}; border: none; min-height: 6px; max-height: 6px; }
QFrame#TeachingAssignmentProcessingInfoBar { background: ${info_surface}; border: 1px solid #A9CFF7; border-radius: 8px; }
QLabel#TeachingAssignmentProcessingInfoIcon { background: #DDEEFF; border: none; border-radius: 17px; }
QLabel#TeachingAssignmentProcessingInfoText { color: ${text_primary}; font-size: 13px; }
QFrame#TeachingAssignmentRelationShell { background: ${page}; border: 1px solid ${border_default}; border-radius: 12px; }
QScrollArea#TeachingAssignmentRelationScroll, QWidget#TeachingAssignmentRelationCardsHost, QSplitter#TeachingAssignmentLegacyReviewWorkspace { background: transparent; border: none; }
QFrame#TeachingAssignmentRelationCard { background: ${page}; border: 1px solid ${border_default}; border-radius: 9px; }
QLabel#TeachingAssignmentRelationCardTitle { color: ${navy_950}; font-size: 15px; font-weight: 650; }
QLabel#TeachingAssignmentRelationCardContext, QLabel#TeachingAssignmentRelationAffected { color: ${text_secondary}; font-size: 12px; }
QLabel#TeachingAssignmentRelationAffectedIcon { background: transparent; border: none; }
QFrame#TeachingAssignmentRelationDivider { color: ${border_soft}; max-width: 1px; }
QLabel#TeachingAssignmentRelationFieldLabel { color: ${text_primary}; font-size: 12px; font-weight: 600; }
QLabel#TeachingAssignmentRelationChip, QToolButton#TeachingAssignmentRelationChip { color: #08665F; background: #E8F5F3; border: 1px solid #B9DEDA; border-radius: 6px; padding: 2px 7px; font-size: 11px; font-weight: 600; }
QToolButton#TeachingAssignmentRelationChip:hover { color: #064F49; background: #D7EEEB; border-color: #78C2BB; }
QToolButton#TeachingAssignmentRelationMultiPicker { color: #08766D; background: #F2FAF9; border: 1px solid #9DD4CF; border-radius: 7px; padding: 0px 9px; text-align: left; font-size: 12px; font-weight: 600; }
QToolButton#TeachingAssignmentRelationMultiPicker:hover, QToolButton#TeachingAssignmentRelationMultiPicker:focus { border-color: ${teal_600}; background: #E4F5F3; }
QToolButton#TeachingAssignmentRelationMultiPicker::menu-indicator { image: none; width: 0px; }
QFrame#TeachingAssignmentRelationClassPopup { background: ${page}; border: 1px solid ${border_default}; border-radius: 8px; min-width: 176px; }
QCheckBox#TeachingAssignmentRelationClassOption { color: ${text_primary}; background: transparent; border: none; border-radius: 5px; padding: 7px 10px; spacing: 8px; min-width: 156px; }
QCheckBox#TeachingAssignmentRelationClassOption:hover { color: #08665F; background: #E8F5F3; }
QCheckBox#TeachingAssignmentRelationClassOption::indicator { width: 15px; height: 15px; border: 1px solid #9AB7B4; border-radius: 4px; background: ${page}; }
QCheckBox#TeachingAssignmentRelationClassOption::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border-color: ${teal_600}; }
QLabel#TeachingAssignmentRelationStatus { border-radius: 8px; padding: 4px 8px; font-size: 11px; font-weight: 600; }
QLabel#TeachingAssignmentRelationStatus[statusTone="suggestion"] { color: #08766D; background: #E8F5F3; border: 1px solid #7DCBC4; }
QLabel#TeachingAssignmentRelationStatus[statusTone="pending"] { color: #9A5B00; background: ${warning_surface}; border: 1px solid #E8B653; }
QToolButton#TeachingAssignmentRelationDelete { background: ${page}; border: 1px solid #E7B5B8; border-radius: 7px; min-width: 30px; max-width: 30px; min-height: 28px; max-height: 28px; padding: 0px; }
QToolButton#TeachingAssignmentRelationDelete:hover { background: ${danger_surface}; border-color: ${danger}; }
QLabel#TeachingAssignmentRelationEmpty { color: ${text_secondary}; font-size: 13px; padding: 36px; }
QFrame#ImportConfirmationMetric { background: ${page}; border: 1px solid ${border_default}; border-radius: 10px; }
QLabel#TeachingAssignmentConfirmationMetricIcon { border: none; border-radius: 25px; padding: 0px; }
QLabel#TeachingAssignmentConfirmationMetricIcon[metricTone="success"] { background: #E2F4F1; }
QLabel#TeachingAssignmentConfirmationMetricIcon[metricTone="info"] { background: #E5EFFC; }
QLabel#TeachingAssignmentConfirmationMetricIcon[metricTone="warning"] { background: ${warning_surface}; }
QLabel#TeachingAssignmentConfirmationMetricIcon[metricTone="neutral"] { background: #EEF2F6; }
QLabel#ImportConfirmationMetricLabel { color: ${text_secondary}; font-size: 12px; font-weight: 500; }
QLabel#ImportConfirmationMetricValue { color: ${navy_950}; font-size: 28px; font-weight: 700; }
QFrame#ImportConfirmationMetric[metricTone="success"] QLabel#ImportConfirmationMetricValue { color: #078B80; }
QFrame#ImportConfirmationMetric[metricTone="info"] QLabel#ImportConfirmationMetricValue { color: #1E63BD; }
QFrame#ImportConfirmationMetric[metricTone="warning"] QLabel#ImportConfirmationMetricValue { color: #D97900; }
QFrame#ImportConfirmationMetric[metricTone="neutral"] { background: #FAFBFC; border-color: #E1E7ED; }
QFrame#ImportConfirmationMetric[metricTone="neutral"] QLabel#ImportConfirmationMetricValue { color: ${text_muted}; }
QFrame#TeachingAssignmentInlineSummary { background: ${page}; border: 1px solid ${border_default}; border-radius: 9px; }
QWidget#TeachingAssignmentResultPage { background: ${app}; border: none; }
QWidget#TeachingAssignmentResultHero, QWidget#TeachingAssignmentResultDetailRow { background: transparent; border: none; }
QLabel#TeachingAssignmentResultHeroIcon { background: #E8F5F3; border: 1px solid #9DD4CF; border-radius: 26px; }
QFrame#TeachingAssignmentResultSummaryCard, QFrame#TeachingAssignmentResultActionsCard, QFrame#TeachingAssignmentResultDetailsCard { background: ${page}; border: 1px solid ${border_default}; border-radius: 10px; }
QFrame#TeachingAssignmentResultDetailsCard { border-color: #A8D8D3; }
QLabel#TeachingAssignmentResultSectionTitle { color: ${navy_950}; font-size: 15px; font-weight: 700; background: transparent; border: none; }
QFrame#TeachingAssignmentResultMetric { background: ${page}; border: 1px solid ${border_default}; border-radius: 9px; }
QLabel#TeachingAssignmentResultMetricIcon { background: #E8F5F3; border: none; border-radius: 21px; }
QLabel#TeachingAssignmentResultMetricIcon[metricTone="info"] { background: #E5EFFC; }
QLabel#TeachingAssignmentResultMetricIcon[metricTone="warning"] { background: ${warning_surface}; }
QLabel#TeachingAssignmentResultMetricLabel { color: ${text_secondary}; font-size: 12px; font-weight: 600; background: transparent; border: none; }
QLabel#TeachingAssignmentResultMetricValue { color: ${navy_950}; font-size: 26px; font-weight: 700; background: transparent; border: none; }
QLabel#TeachingAssignmentResultMetricStatus { color: ${text_faint}; font-size: 11px; background: transparent; border: none; }
QLabel#TeachingAssignmentResultDetailIcon { background: transparent; border: none; }
QLabel#TeachingAssignmentResultDetailLabel { color: ${text_secondary}; font-size: 12px; font-weight: 600; background: transparent; border: none; }
QLabel#TeachingAssignmentResultDetailValue { color: ${text_primary}; font-size: 12px; font-weight: 600; background: transparent; border: none; }
QLabel#ImportBatchSummary { color: ${text_secondary}; font-size: 12px; background: transparent; border: none; }
QFrame#TeachingAssignmentLiveSummary { background: ${page}; border: 1px solid ${border_default}; border-radius: 12px; }
QLabel#TeachingAssignmentLiveSummaryTitle { color: ${navy_950}; font-size: 16px; font-weight: 700; }
QWidget#TeachingAssignmentLiveSummaryRow, QLabel#TeachingAssignmentLiveSummaryIcon { background: transparent; border: none; }
QLabel#TeachingAssignmentLiveSummaryText { color: ${text_secondary}; font-size: 12px; }
QFrame#TeachingAssignmentLiveSummaryDivider { color: ${border_default}; background: ${border_default}; border: none; max-height: 1px; }
QWidget#TeachingAssignmentConfirmationPage QTableView { background: ${page}; alternate-background-color: #FAFCFD; border: 1px solid ${border_default}; border-radius: 9px; gridline-color: ${border_soft}; }
QWidget#TeachingAssignmentConfirmationPage QTableView::item { border-bottom: 1px solid ${border_soft}; padding: 5px 7px; }
QWidget#TeachingAssignmentConfirmationPage QHeaderView::section { background: ${page}; color: ${text_primary}; border: none; border-bottom: 1px solid ${border_default}; padding: 7px; font-size: 11px; font-weight: 650; }
QLabel#TeachingAssignmentPlanDetail { color: ${text_secondary}; background: transparent; border: none; padding: 2px 1px; font-size: 11px; }
QFrame#ZorvekCard[ttfCard="scope"] QLabel#ZorvekReadOnlyValue { background: ${page}; color: ${text_secondary}; border: 1px solid ${border_default}; border-radius: 7px; padding: 0px 12px; }
QFrame#TeachingAssignmentActionBar { background: ${page}; border: none; border-top: 1px solid ${border_default}; min-height: 56px; }
)",
                             values);
}

}  // namespace zorvek
