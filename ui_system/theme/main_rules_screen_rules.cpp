// Main-sheet rules of the rule wizard, room preferences, automatic planning, parallel
// connections, overview cards, the checks page and the availability and constraint dialogs.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// A framed list of selectable rows on the planning screens; the lists differ only in the box of
// their rows.
QString selectable_list_rules(QStringView list, QStringView item_box) {
  // The two-argument arg call fills both markers in one pass, so text inserted for %1 is not
  // searched again for %2. The ${...} names pass through untouched, which means the result is
  // still a template and has to go through fill_style_template. With PlanningRepairList and
  // "padding: 5px 8px; min-height: 30px;" the row rule ends in "border-radius: 6px; padding: 5px
  // 8px; min-height: 30px; }". item_box must therefore hold whole declarations, and being last it
  // can override the ones before it. The selected rule stays below the hover rule so that a
  // selected row keeps its colour under the pointer.
  return uR"(QListWidget#%1 { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; padding: 4px; }
QListWidget#%1:focus { border-color: ${border_focus}; }
QListWidget#%1::item { color: ${text_primary}; border: none; border-radius: 6px; %2 }
QListWidget#%1::item:hover { background: ${hover}; }
QListWidget#%1::item:selected { background: ${selected}; color: ${text_primary}; }
)"_s.arg(list, item_box);
}

// The detail side of a list and its details: the splitter between them ("<prefix>Body") and
// the panel with its title and text.
QString detail_panel_rules(QStringView prefix) {
  // The prefix is joined directly to fixed endings, so the widgets' object names must follow the
  // same pattern. PlanningRepair yields PlanningRepairBody, PlanningRepairDetailPanel,
  // PlanningRepairDetailTitle and PlanningRepairDetail, and renaming one of those widgets silently
  // drops its styling. Name selectors match the whole name, so the rule for PlanningRepairDetail
  // does not touch the panel or the title. The list beside the panel is not covered here, and the
  // caller styles it through selectable_list_rules under its own full name. The handle is
  // transparent but 10px wide, which leaves a gap that can still be dragged. The ${...} names
  // remain for the caller to fill.
  return uR"(QSplitter#%1Body::handle { background: transparent; width: 10px; }
QFrame#%1DetailPanel { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QLabel#%1DetailTitle { color: ${text_primary}; font-size: ${font_body}; font-weight: 600; border: none; }
QTextBrowser#%1Detail { background: transparent; color: ${text_primary}; border: none; padding: 0px; }
)"_s.arg(prefix);
}

}  // namespace

// Joins handwritten blocks and the output of the two helpers into one template, then fills it in a
// single pass, so the placeholders that the helpers leave behind are resolved together with the
// rest. The _s suffix turns each block into a QString that + can join, and it is visible here
// because a using directive inside an unnamed namespace also applies to the enclosing one. Each
// piece ends with a line break, which keeps the next selector on its own line. PlanningRepairList
// takes its frame and rows from the helper and adds its indicator rules directly afterwards, since
// the helper writes none.
QString main_rule_and_planning_rules(const StyleValues& values) {
  // RulePrimaryValueCard first shares the plain card rule and keeps its 10px radius, then replaces
  // background and border in an equally specific rule, so that second rule has to stay below the
  // first. The same ordering governs the check marks: in the lists with a disabled indicator rule,
  // it follows the checked rule, and its "image: none" removes the tick from an entry that is both
  // checked and disabled. Hover colours are tied to unchecked indicators so that they do not cover
  // the checked look. The url_checkbox_check value must be a complete image value, because the
  // template adds no url() around it.
  return fill_style_template(uR"(
QFrame#RuleTargetSelector { background: ${page}; border: 1px solid ${border_default}; border-radius: 10px; }
QListWidget#RuleWizardStepRail { background: ${muted}; border: 1px solid ${border_default}; border-radius: 10px; padding: 4px; outline: 0; }
QListWidget#RuleWizardStepRail::item { color: ${text_secondary}; border: none; border-radius: 7px; padding: 7px 12px; font-weight: 600; }
QListWidget#RuleWizardStepRail::item:selected { background: ${page}; color: ${teal_700}; border: 1px solid ${border_default}; }
QFrame#RuleWizardTypeCard, QFrame#RulePrimaryValueCard, QFrame#RuleRoomMinimumCard { background: ${page}; border: 1px solid ${border_default}; border-radius: 10px; }
QFrame#RulePrimaryValueCard { background: ${selected}; border: 2px solid ${teal_500}; }
QLabel#RuleWizardFieldTitle, QLabel#RulePrimaryValueTitle { color: ${text_primary}; border: none; font-size: ${font_body}; font-weight: 650; }
QLabel#RulePrimaryValueHelp { color: ${text_secondary}; border: none; font-size: ${font_status}; }
QSpinBox#RulePrimaryValueSpinBox { min-height: 46px; max-height: 46px; background: ${page}; color: ${navy_950}; border: 2px solid ${teal_600}; border-radius: 9px; padding-left: 14px; font-size: 19px; font-weight: 700; }
QLabel#RuleTargetSelectorTitle { color: ${text_primary}; font-size: ${font_body}; font-weight: 600; border: none; }
QLabel#RuleTargetSelectorCount { background: ${selected}; color: ${teal_700}; border: none; border-radius: ${radius_small}; padding: 2px 7px; font-size: ${font_status}; font-weight: 600; }
QListWidget#RuleWizardTargetList { background: ${page}; border: 1px solid ${border_soft}; border-radius: 7px; outline: 0; padding: 4px; }
QListWidget#RuleWizardTargetList::item { border: none; border-radius: 6px; }
QListWidget#RuleWizardTargetList::item:hover { background: ${hover}; }
QCheckBox#RuleWizardTargetCheck { color: ${text_secondary}; background: transparent; border: none; padding: 5px 7px; spacing: 9px; }
QCheckBox#RuleWizardTargetCheck::indicator { width: 18px; height: 18px; border-radius: 5px; background: ${page}; border: 1px solid ${border_strong}; }
QCheckBox#RuleWizardTargetCheck::indicator:unchecked:hover { background: ${hover}; border-color: ${teal_500}; }
QCheckBox#RuleWizardTargetCheck::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border: 1px solid ${teal_600}; }
QListWidget#RuleWizardGroupPeriods { background: ${page}; border: 1px solid ${border_soft}; border-radius: 7px; outline: 0; padding: 4px; }
QListWidget#RuleWizardGroupPeriods::item { color: ${text_secondary}; border: none; border-radius: 6px; padding: 3px 6px; min-height: 22px; }
QListWidget#RuleWizardGroupPeriods::item:hover { background: ${hover}; }
QListWidget#RuleWizardGroupPeriods::indicator { width: 16px; height: 16px; border-radius: 4px; background: ${page}; border: 1px solid ${border_strong}; }
QListWidget#RuleWizardGroupPeriods::indicator:unchecked:hover { background: ${hover}; border-color: ${teal_500}; }
QListWidget#RuleWizardGroupPeriods::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border: 1px solid ${teal_600}; }
QListWidget#RuleWizardGroupPeriods::indicator:disabled { image: none; background: ${disabled_surface}; border: 1px solid ${border_soft}; }
QListWidget#RoomPreferenceList { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; padding: 4px; }
QListWidget#RoomPreferenceList::item { color: ${text_primary}; border: none; border-radius: 6px; padding: 3px 6px; min-height: 24px; }
QListWidget#RoomPreferenceList::item:hover { background: ${hover}; }
QListWidget#RoomPreferenceList::item:selected { background: ${selected}; color: ${text_primary}; }
QListWidget#RoomPreferenceList::indicator { width: 16px; height: 16px; border-radius: 4px; background: ${page}; border: 1px solid ${border_strong}; }
QListWidget#RoomPreferenceList::indicator:unchecked:hover { background: ${hover}; border-color: ${teal_500}; }
QListWidget#RoomPreferenceList::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border: 1px solid ${teal_600}; }
QListWidget#RoomPreferenceList::indicator:disabled { image: none; background: ${disabled_surface}; border: 1px solid ${border_soft}; }
)"_s +
                                 selectable_list_rules(u"PlanningRepairList", u"padding: 5px 8px; min-height: 30px;") +
                                 uR"(QListWidget#PlanningRepairList::indicator { width: 18px; height: 18px; border-radius: 5px; background: ${page}; border: 1px solid ${border_strong}; }
QListWidget#PlanningRepairList::indicator:unchecked:hover { background: ${hover}; border-color: ${teal_500}; }
QListWidget#PlanningRepairList::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border: 1px solid ${teal_600}; }
QListWidget#PlanningRepairList::indicator:checked:hover { background: ${teal_700}; border-color: ${teal_700}; }
QListWidget#PlanningRepairList::indicator:disabled { image: none; background: ${disabled_surface}; border: 1px solid ${border_soft}; }
)"_s + detail_panel_rules(u"PlanningRepair") +
                                 selectable_list_rules(u"ParallelOverviewList", u"padding: 7px 8px; min-height: 36px;") +
                                 detail_panel_rules(u"ParallelOverview") +
                                 selectable_list_rules(u"TimetableQualityItems", u"padding: 8px 10px; min-height: 46px;") +
                                 uR"(QTableWidget#RuleRoomMinimumTable { background: ${page}; alternate-background-color: ${muted}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: 7px; gridline-color: ${border_soft}; outline: 0; }
QTableWidget#RuleRoomMinimumTable::item { padding: 5px 8px; }
QTableWidget#RuleRoomMinimumTable::item:selected { background: ${selected}; color: ${text_primary}; }
QTableWidget#RuleRoomMinimumTable QHeaderView::section { background: ${muted}; color: ${text_secondary}; border: none; border-right: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; padding: 7px 9px; font-weight: 600; }
QTableWidget#RuleRoomMinimumTable::indicator { width: 17px; height: 17px; border-radius: 4px; }
QTableWidget#RuleRoomMinimumTable::indicator:unchecked { image: none; background: ${page}; border: 1px solid ${border_strong}; }
QTableWidget#RuleRoomMinimumTable::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border: 1px solid ${teal_600}; }
)"_s,
                             values);
}

// Fills one literal block for several unrelated widgets: metrics and progress, scheduling tabs,
// the empty checks state, and the availability, copy, constraint and edit dialogs. Most rules
// depend only on an object name, so a dialog picks them up by naming its widgets accordingly.
// Broader ones use an ancestor: the label rule under TeacherAvailabilitySettings reaches each
// label inside that frame, and the EntityConstraintCard rule gives line edits, combo boxes, spin
// boxes and time edits in a card a common minimum content height of 38px. The label named "value"
// also needs metricValue set to "true", which keeps so general a name from matching elsewhere.
QString main_checks_and_dialog_rules(const StyleValues& values) {
  // The three tab widgets are repeated in the pane, tab and selected-tab rules, so a further one
  // has to be added to all three selector lists. The pane's top-left corner is square so that it
  // meets the first tab, and tabs have no bottom border so that the selected one, painted in the
  // pane's colour, runs into it. In TeacherAvailabilityMatrix both row colours are the same value,
  // which gives no striping, and the selection rule sets only a border, not a background. The
  // border #EED9AA is a literal in both the shared notice and the inline warning, so the two must
  // be changed together.
  return fill_style_template(uR"(
QLabel#ZorvekMetricLabel { color: ${text_muted}; border: none; font-weight: 600; }
QLabel#value[metricValue="true"] { color: ${teal_600}; border: none; font-size: 25px; font-weight: 800; }
QProgressBar#ZorvekProgress { border: 1px solid ${border_default}; border-radius: ${radius_small}; background: ${app}; text-align: center; }
QProgressBar#ZorvekProgress::chunk { background: #8FD8CE; border-radius: 4px; }
QTabWidget#ClassSchedulingTabs::pane, QTabWidget#GroupSchedulingTabs::pane, QTabWidget#TeacherConstraintTabs::pane { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; border-top-left-radius: 0px; }
QTabWidget#ClassSchedulingTabs QTabBar::tab, QTabWidget#GroupSchedulingTabs QTabBar::tab, QTabWidget#TeacherConstraintTabs QTabBar::tab { min-height: 34px; padding: 0px 16px; margin-right: 6px; background: ${muted}; color: ${text_secondary}; border: 1px solid ${border_default}; border-bottom: none; border-top-left-radius: ${radius_control}; border-top-right-radius: ${radius_control}; font-weight: 650; }
QTabWidget#ClassSchedulingTabs QTabBar::tab:selected, QTabWidget#GroupSchedulingTabs QTabBar::tab:selected, QTabWidget#TeacherConstraintTabs QTabBar::tab:selected { background: ${page}; color: ${teal_700}; border-top: 3px solid ${teal_600}; }
QWidget#ChecksEmptyState { background: ${page}; }
QLabel#ChecksEmptyStateIcon { background: ${selected}; border: 1px solid ${border_soft}; border-radius: 12px; padding: 8px; }
QLabel#ChecksEmptyStateTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 600; }
QLabel#ChecksEmptyStateMessage { color: ${text_muted}; font-size: ${font_body}; }
QDialog#TeacherAvailabilityDialog, QDialog#RoomAvailabilityDialog, QDialog#TeacherCopyTargetsDialog { background: ${app}; }
QLabel#TeacherAvailabilityTitle { color: ${text_primary}; font-size: ${font_page_title}; font-weight: 600; }
QLabel#TeacherAvailabilityHelper { color: ${text_secondary}; font-size: ${font_helper_text}; }
QFrame#TeacherAvailabilitySettings, QFrame#TeacherAvailabilityCard { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QFrame#TeacherAvailabilitySettings QLabel { color: ${text_secondary}; font-weight: 600; }
QLabel#TeacherAvailabilitySectionTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 600; }
QLabel#TeacherAvailabilitySharedNotice { background: ${warning_surface}; color: ${warning}; border: 1px solid #EED9AA; border-radius: ${radius_control}; padding: 9px 12px; }
QLabel#TeacherAvailabilityLegend, QLabel#TeacherAvailabilityCopySummary { color: ${text_muted}; font-size: ${font_helper_text}; }
QTableWidget#TeacherAvailabilityMatrix { background: ${page}; alternate-background-color: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; gridline-color: ${border_soft}; color: ${text_primary}; }
QTableWidget#TeacherAvailabilityMatrix::item:selected { border: 2px solid ${border_focus}; }
QTableWidget#TeacherAvailabilityMatrix QHeaderView::section { background: ${muted}; color: ${text_secondary}; border: none; border-right: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; padding: 7px; font-weight: 600; }
QListWidget#TeacherCopyTargetsList { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; }
QListWidget#TeacherCopyTargetsList::item { min-height: 36px; border-bottom: 1px solid ${border_soft}; padding: 4px 8px; }
QListWidget#TeacherCopyTargetsList::item:hover { background: ${hover}; }
QListWidget#TeacherCopyTargetsList::indicator { width: 18px; height: 18px; }
QDialog#EntityConstraintsDialog, QDialog#BulkLessonCardEditDialog, QDialog#TeachingTaskEditDialog { background: ${app}; }
QDialog#EntityConstraintsDialog QFrame#EntityEditorBody { background: ${app}; }
QFrame#EntityConstraintCard { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QFrame#EntityConstraintCard QLineEdit, QFrame#EntityConstraintCard QComboBox, QFrame#EntityConstraintCard QSpinBox, QFrame#EntityConstraintCard QTimeEdit { min-height: 38px; }
QLabel#DialogInlineError { background: ${danger_surface}; color: ${danger}; border: 1px solid #F1B8B3; border-radius: ${radius_control}; padding: 9px 11px; font-weight: 600; }
QLabel#DialogInlineWarning { background: ${warning_surface}; color: ${warning}; border: 1px solid #EED9AA; border-radius: ${radius_control}; padding: 9px 11px; }
QDialog#BulkLessonCardEditDialog QFrame#EntityEditorDialogShell, QDialog#TeachingTaskEditDialog QFrame#EntityEditorDialogShell { border: 1px solid ${border_default}; border-radius: ${radius_card}; }
)",
                             values);
}

}  // namespace zorvek
