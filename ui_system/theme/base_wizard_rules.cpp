// Base rules of the project wizard (shell, step rail, live summary, section and choice cards,
// days, profiles, structure, messages) and of every calendar of the program.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// Builds two separate stylesheet groups, one for the wizard and calendars and one for the
// new-project start, each by filling a raw string from the style values. Rules of equal weight win
// by position: WizardFooter takes the title bar's look, then swaps border-bottom for border-top
// and 54px for 58px, and WizardProfileTab:focus follows :checked so a focused, checked tab shows
// the focus colour. WizardPeriodDate:focus drops padding-left from 10px to 9px as its border grows
// from 1px to 2px, so the text stays 11px from the edge. The QCalendarWidget selectors name no
// dialog, so edits reach calendars outside the wizard.
QString base_wizard_rules(const StyleValues& values) {
  return fill_style_template(uR"(
QDialog#ProjectWizardDialog, QWidget#WizardBody { background: #F4F7FA; }
QFrame#WizardTitleBar, QFrame#WizardFooter { background: white; border: none; border-bottom: 1px solid ${border_default}; min-height: 54px; }
QFrame#WizardFooter { border-top: 1px solid ${border_default}; border-bottom: none; min-height: 58px; }
QFrame#WizardFooter QPushButton { min-height: 38px; padding-left: 18px; padding-right: 18px; }
QFrame#WizardFooter QPushButton:disabled { background: #F2F4F7; color: #9AA8B6; border-color: #E0E6EC; }
QLabel#WizardShellTitle, QLabel#WizardPageTitle { color: ${text_primary}; font-size: 21px; font-weight: 750; }
QLabel#WizardPageSubtitle { color: ${text_muted}; font-size: 13px; }
QFrame#WizardStepRail { background: white; border: 1px solid #D7E0EA; border-radius: 11px; }
QFrame#WizardStepItem { background: transparent; border: 1px solid transparent; border-radius: 9px; }
QFrame#WizardStepItem:hover { background: #F5F8FA; }
QFrame#WizardStepItem:focus { border: 2px solid ${border_focus}; }
QFrame#WizardStepItem[stepState="current"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #E5F5F2, stop:1 #F1F9F7); border-color: #C7E6E0; }
QLabel#WizardStepMarker { border: 1px solid #C9D5E1; border-radius: 18px; background: white; color: #28435F; font-size: 14px; font-weight: 750; }
QFrame#WizardStepItem[stepState="current"] QLabel#WizardStepMarker { background: ${teal_600}; border-color: ${teal_600}; color: white; }
QFrame#WizardStepItem[stepState="completed"] QLabel#WizardStepMarker { background: #E8F5F3; border-color: #A9D8D0; color: #08796F; }
QLabel#WizardStepTitle { color: ${text_primary}; font-size: 13px; font-weight: 700; }
QFrame#WizardStepItem[stepState="current"] QLabel#WizardStepTitle { color: #08796F; }
QLabel#WizardStepSubtitle { color: ${text_muted}; font-size: 11px; }
QFrame#WizardStepItem[stepState="current"] QLabel#WizardStepSubtitle { color: #08796F; }
QFrame#WizardStepConnector { background: #D8E2EA; border: none; }
QWidget#WizardContentCard { background: white; border: 1px solid #D7E0EA; border-radius: 11px; }
QWidget#WizardPageStack, QScrollArea#WizardPageScroll, QScrollArea#WizardPageScroll > QWidget#qt_scrollarea_viewport > QWidget { background: white; }
QWidget#WizardStep1, QWidget#WizardStep2, QWidget#WizardStep3, QWidget#WizardStep4, QWidget#WizardStep5 { background: white; border: none; }
QFrame#WizardLiveSummary { background: white; border: 1px solid #D7E0EA; border-radius: 11px; }
QLabel#WizardSummaryTitle { font-size: 20px; font-weight: 750; }
QScrollArea#WizardSummaryScroll, QWidget#WizardSummaryRows { background: white; border: none; }
QFrame#WizardSummaryRow { background: white; border: none; border-bottom: 1px solid #E3E9F0; }
QLabel#WizardSummaryIcon, QLabel#WizardSectionIcon { background: #EAF6F4; border-radius: 8px; padding: 5px; }
QLabel#WizardSummaryIcon[summaryKind="project"], QLabel#WizardSummaryIcon[summaryKind="notes"], QLabel#WizardSummaryIcon[summaryKind="sites"], QLabel#WizardSummaryIcon[summaryKind="schedule"] { background: #EDF4FE; }
QLabel#WizardSummaryIcon[summaryKind="school_year"], QLabel#WizardSummaryIcon[summaryKind="days"] { background: #F2EDFC; }
QLabel#WizardSummaryIcon[summaryKind="short_name"] { background: #FFF4E4; }
QFrame#WizardDaysInfo QLabel#WizardSectionIcon, QFrame#WizardStructureExplainer QLabel#WizardSectionIcon { background: #EAF4FB; }
QFrame#WizardSummaryReviewCard QLabel#WizardSectionIcon { background: #E8F5F3; }
QLabel#WizardSummaryLabel { color: ${text_primary}; font-size: 12px; font-weight: 700; }
QLabel#WizardSummaryValue { color: #405A73; font-size: 12px; }
QLabel#WizardSummaryBadge { background: #E8F5F3; color: #08796F; border-radius: 6px; padding: 3px 7px; font-weight: 700; }
QFrame#WizardSummaryTip { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #EFF9F7, stop:1 #F5FBFA); border: 1px solid #D2EBE6; border-radius: 9px; }
QFrame#WizardSectionCard { background: white; border: 1px solid ${border_default}; border-radius: 9px; }
QFrame#WizardProjectForm, QFrame#WizardProjectStructure, QFrame#WizardProjectNotes { background: transparent; border: none; border-radius: 0px; }
QLabel#WizardSectionTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QLabel#WizardFieldLabel { color: ${text_primary}; font-size: 12px; font-weight: 700; }
QLabel#WizardRequiredNote { color: ${text_muted}; font-size: 11px; }
QDialog#ProjectWizardDialog QLineEdit { min-height: 40px; background: white; border: 1px solid ${border_strong}; border-radius: 6px; padding: 0px 11px; }
QDialog#ProjectWizardDialog QComboBox { min-height: 38px; background: white; border: 1px solid ${border_strong}; border-radius: 6px; padding: 0px 11px; }
QDialog#ProjectWizardDialog QTextEdit { background: white; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: 6px; padding: 9px 11px; }
QDialog#ProjectWizardDialog QLineEdit:focus, QDialog#ProjectWizardDialog QComboBox:focus, QDialog#ProjectWizardDialog QTextEdit:focus { border: 2px solid ${border_focus}; }
QDateEdit#WizardPeriodDate { min-height: 38px; background: white; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: 6px; padding: 0px 36px 0px 10px; selection-background-color: #DDEBFA; selection-color: ${text_primary}; }
QDateEdit#WizardPeriodDate:hover { background: #FBFDFE; border-color: #92B7D9; }
QDateEdit#WizardPeriodDate:focus { border: 2px solid ${border_focus}; padding-left: 9px; }
QDateEdit#WizardPeriodDate::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 32px; background: #F4F8FB; border: none; border-left: 1px solid #D7E1EA; border-top-right-radius: 6px; border-bottom-right-radius: 6px; }
QDateEdit#WizardPeriodDate::drop-down:hover { background: #E8F3F8; }
QCalendarWidget { background: white; color: ${text_primary}; border: 1px solid ${border_strong}; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: #F4F8FB; border-bottom: 1px solid #D7E1EA; }
QCalendarWidget QToolButton { background: transparent; color: ${text_primary}; border: none; border-radius: 5px; min-width: 30px; min-height: 30px; padding: 3px 7px; }
QCalendarWidget QToolButton:hover { background: #E7F5F2; color: #08796F; }
QCalendarWidget QAbstractItemView { background: white; color: ${text_primary}; selection-background-color: #DDF2EE; selection-color: #08796F; alternate-background-color: #F8FAFC; outline: 0; }
QFrame#WizardSelectableCard { background: white; border: 1px solid ${border_strong}; border-radius: 9px; min-height: 114px; }
QFrame#WizardSelectableCard:hover { background: #F5FAF9; border-color: #9FCFC8; }
QFrame#WizardSelectableCard:focus { border: 2px solid ${border_focus}; }
QFrame#WizardSelectableCard[selected="true"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #EAF8F5, stop:1 #F5FBFA); border: 1px solid #69BEB4; }
QLabel#WizardSelectableIcon { background: #EDF5F8; border-radius: 9px; }
QFrame#WizardSelectableCard[selected="true"] QLabel#WizardSelectableIcon { background: #DDF2EE; }
QLabel#WizardSelectableTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QLabel#WizardSelectableDescription { color: ${text_muted}; font-size: 12px; }
QLabel#WizardSelectableMarker { color: #8BA0B3; background: transparent; border: none; padding: 0px; font-size: 20px; font-weight: 750; }
QFrame#WizardSelectableCard[selected="true"] QLabel#WizardSelectableMarker { color: ${teal_600}; }
QFrame#WizardDaysProfileBar { background: #F4FAF9; border: 1px solid #B8DCD7; border-radius: 9px; }
QLabel#WizardDaysProfileIcon { background: #E7F5F2; border-radius: 7px; padding: 5px; }
QLabel#WizardDaysProfileLabel { color: ${text_primary}; font-size: 12px; font-weight: 750; }
QFrame#WizardDaysCard, QFrame#WizardCycleCard { background: white; border: 1px solid #D7E1EA; border-radius: 9px; }
QLabel#WizardPanelTitle { color: ${text_primary}; font-size: 13px; font-weight: 750; }
QCheckBox#WizardWeekdayCard { background: white; border: 1px solid ${border_strong}; border-radius: 7px; padding: 0px 9px; spacing: 7px; color: #36516C; }
QCheckBox#WizardWeekdayCard:hover { background: #F4FAF9; border-color: #92CDC5; }
QCheckBox#WizardWeekdayCard:checked { background: #E7F5F2; border: 2px solid ${teal_600}; color: #08796F; font-weight: 700; }
QCheckBox#WizardWeekdayCard::indicator { width: 15px; height: 15px; }
QRadioButton#WizardCycleOption { background: white; color: #36516C; spacing: 8px; border: 1px solid transparent; border-radius: 7px; padding: 5px 9px; }
QRadioButton#WizardCycleOption:hover { background: #F4FAF9; border-color: #B8DCD7; }
QRadioButton#WizardCycleOption:checked { background: #E7F5F2; color: #08796F; border-color: #92CDC5; font-weight: 700; }
QRadioButton#WizardCycleOption::indicator { width: 13px; height: 13px; background: white; border: 1px solid #8BA0B3; border-radius: 7px; }
QRadioButton#WizardCycleOption::indicator:checked { background: ${teal_600}; border: 3px solid #CDEAE6; }
QLabel#WizardFirstWeekLabel { color: #405A73; font-size: 11px; font-weight: 650; }
QFrame#WizardCyclePreview { background: #FBFCFE; border: 1px solid #D7E1EA; border-radius: 9px; }
QLabel#WizardWeekPreview { background: transparent; border: none; padding: 0px; color: #405A73; font-size: 11px; }
QLabel#WizardWeekChip { background: white; color: #405A73; border: 1px solid #D7E1EA; border-radius: 6px; padding: 4px 3px; font-size: 10px; font-weight: 700; }
QLabel#WizardWeekChip[weekKind="A"] { background: #E7F5F2; color: #08796F; border-color: #92CDC5; }
QLabel#WizardWeekChip[weekKind="B"] { background: #EDF4FE; color: #1E66C2; border-color: #BFD5F2; }
QFrame#WizardDaysInfo { background: #F8FAFC; border: 1px solid #DCE5ED; border-radius: 8px; }
QLabel#WizardDaysInfoText { color: #405A73; font-size: 11px; }
QWidget#WizardProfileTabs { background: transparent; }
QPushButton#WizardProfileTab { background: white; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: 8px; padding: 7px 14px; text-align: left; min-width: 132px; }
QPushButton#WizardProfileTab:hover { background: #F5FAF9; border-color: #9FCFC8; }
QPushButton#WizardProfileTab:checked { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #E4F5F2, stop:1 #F2FAF8); color: #08796F; border: 2px solid ${teal_600}; font-weight: 700; }
QPushButton#WizardProfileTab:focus { border: 2px solid ${border_focus}; }
QPushButton#WizardProfileAdd { background: white; color: #36516C; border: 1px dashed #AFC1D1; border-radius: 8px; min-height: 44px; padding: 0px 13px; font-weight: 650; }
QPushButton#WizardProfileAdd:hover { background: #F3F8FA; border-color: #7FA0BC; color: ${text_primary}; }
QPushButton#WizardProfileAdd:focus { border: 2px solid ${border_focus}; }
QFrame#WizardProfileBasics { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #F7FBFC, stop:1 #FBFCFE); border: 1px solid #D2E1E7; border-radius: 10px; }
QFrame#WizardSlotsCard { background: white; border: 1px solid #D2E1E7; border-radius: 10px; }
QPushButton#WizardSlotUtility { background: white; color: #36516C; border: 1px solid ${border_strong}; border-radius: 7px; min-height: 34px; padding: 0px 10px; font-weight: 650; }
QPushButton#WizardSlotUtility:hover { background: #EFF8F6; border-color: #9FCFC8; color: #08796F; }
QPushButton#WizardSlotUtility:disabled { background: #F5F7F9; color: #91A0AE; border-color: #DDE5EB; }
QPushButton#WizardSlotUtility:focus { border: 2px solid ${border_focus}; }
QTableWidget#ProfileSlotTable { background: white; alternate-background-color: #FAFCFD; border: 1px solid ${border_default}; border-radius: 7px; gridline-color: transparent; selection-background-color: #E3F4F1; selection-color: ${text_primary}; }
QTableWidget#ProfileSlotTable::item { background: white; border: none; border-bottom: 1px solid #E4EBF1; padding: 6px 8px; }
QTableWidget#ProfileSlotTable::item:hover { background: #F4FAF9; }
QTableWidget#ProfileSlotTable::item:selected { background: #E3F4F1; color: ${text_primary}; }
QTableWidget#ProfileSlotTable QHeaderView::section { background: #F5F8FA; color: #405A73; border: none; border-bottom: 1px solid #D7E1EA; padding: 7px 8px; font-size: 11px; font-weight: 700; }
QScrollArea#WizardTimelineScroll, QWidget#WizardTimeline { background: white; border: none; }
QLabel#WizardTimelineLesson, QLabel#WizardTimelineBreak, QLabel#WizardTimelineLunch { border-radius: 6px; padding: 5px; font-size: 11px; }
QLabel#WizardTimelineLesson { background: #DDF1EC; color: #087065; border: 1px solid #C6E6DF; }
QLabel#WizardTimelineBreak { background: #FFF4DA; color: #7A5720; border: 1px solid #F0DEB1; }
QLabel#WizardTimelineLunch { background: #FBEBD1; color: #764E18; border: 1px solid #EED2A5; }
QLabel#WizardTimelineSummary { color: #405A73; border-top: 1px solid ${border_default}; padding-top: 8px; }
QLabel#WizardInfo { background: #F2F7FF; color: #31577E; border: 1px solid #CFE0F4; border-radius: 7px; padding: 10px; }
QTabWidget#StructureTabs::pane { background: white; border: none; }
QTabWidget#StructureTabs QTabBar { background: #EEF3F7; border: 1px solid #D8E2EB; border-radius: 10px; }
QTabWidget#StructureTabs QTabBar::tab { min-height: 38px; min-width: 180px; background: transparent; color: #405A73; border: 1px solid transparent; border-radius: 7px; margin: 3px; padding: 0px 18px; font-size: 13px; font-weight: 600; }
QTabWidget#StructureTabs QTabBar::tab:hover { background: #F8FBFC; border-color: #DCE6ED; }
QTabWidget#StructureTabs QTabBar::tab:selected { background: white; color: #08796F; border-color: #A8D4CE; font-weight: 750; }
QTabWidget#StructureTabs QTabBar::tab:focus { border: 2px solid ${border_focus}; }
QWidget#StructureBranchTab, QWidget#StructureSiteTab { background: white; }
QLabel#WizardStructureHeading { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QPushButton#WizardStructureAddButton { min-height: 34px; background: white; color: #29445F; border: 1px solid ${border_strong}; border-radius: 7px; padding: 0px 12px; font-weight: 650; }
QPushButton#WizardStructureAddButton:hover { background: #F0F8F7; border-color: #8BC9C1; color: #08796F; }
QPushButton#WizardStructureUtilityButton { min-height: 32px; min-width: 38px; background: transparent; color: #405A73; border: 1px solid ${border_default}; border-radius: 7px; padding: 0px 9px; }
QPushButton#WizardStructureUtilityButton:hover { background: #F2F6F9; border-color: ${border_strong}; }
QTableWidget#WizardStructureTable { background: white; alternate-background-color: white; border: 1px solid #D6E1EA; border-radius: 8px; gridline-color: transparent; selection-background-color: #E7F5F2; selection-color: ${text_primary}; outline: 0; }
QTableWidget#WizardStructureTable::item { background: white; border: none; border-bottom: 1px solid #E4EBF1; padding: 7px 8px; }
QTableWidget#WizardStructureTable::item:hover { background: #F6FAFB; }
QTableWidget#WizardStructureTable::item:selected { background: #E7F5F2; color: ${text_primary}; }
QTableWidget#WizardStructureTable QHeaderView::section { min-height: 40px; background: #F8FAFC; color: #36516C; border: none; border-bottom: 1px solid #DCE5ED; padding: 0px 5px; font-size: 11px; font-weight: 750; }
QFrame#WizardProfileMode { background: #FBFCFE; border: 1px solid #DCE5ED; border-radius: 8px; }
QLabel#WizardProfileModeTitle { color: ${text_primary}; font-size: 12px; font-weight: 750; }
QLabel#WizardProfileModeStatus { background: #EDF5F8; color: #45627F; border-radius: 6px; padding: 3px 7px; font-size: 10px; font-weight: 700; }
QFrame#WizardProfileMode QRadioButton { background: white; color: #36516C; spacing: 7px; border: 1px solid transparent; border-radius: 6px; padding: 6px 9px; font-size: 11px; }
QFrame#WizardProfileMode QRadioButton::indicator { width: 13px; height: 13px; background: white; border: 1px solid #8BA0B3; border-radius: 7px; }
QFrame#WizardProfileMode QRadioButton::indicator:checked { background: ${teal_600}; border: 3px solid #CDEAE6; }
QFrame#WizardProfileMode QRadioButton:checked { background: #E7F5F2; color: #08796F; border-color: #92CDC5; font-weight: 700; }
QFrame#WizardProfileMode QRadioButton:hover { background: #F0F8F7; border-color: #B8DCD7; }
QToolButton#WizardProfileHelp { min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px; background: transparent; border: 1px solid transparent; border-radius: 7px; }
QToolButton#WizardProfileHelp:hover { background: #EAF7F5; border-color: #B8DCD7; }
QToolButton#WizardProfileHelp:focus { border: 2px solid ${border_focus}; }
QToolButton#WizardProfileHelp::menu-indicator { image: none; width: 0px; }
QWidget#WizardProfileHelpContent { background: white; }
QLabel#WizardProfileHelpTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QLabel#WizardProfileHelpText { color: #405A73; font-size: 12px; }
QFrame#WizardStructureExplainer { background: #F8FAFC; border: 1px solid #DCE5ED; border-radius: 8px; }
QLabel#WizardStructureExplainerText { color: #405A73; font-size: 11px; }
QWidget#WizardRowActions { background: transparent; }
QToolButton#WizardRowAction, QToolButton#WizardRowActionDanger { background: white; border: 1px solid ${border_default}; border-radius: 6px; min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px; }
QToolButton#WizardRowAction:hover { background: #EAF7F5; }
QToolButton#WizardRowActionDanger:hover { background: #FDE9E7; }
QToolButton#WizardRowAction:focus, QToolButton#WizardRowActionDanger:focus { border: 2px solid ${border_focus}; }
QLabel#WizardValidation { background: #FDE9E7; color: #9C302C; border: 1px solid #F1B8B3; border-radius: 7px; padding: 9px; font-weight: 650; }
QLabel#WizardSuccess { background: #E7F5F2; color: #08796F; border: 1px solid #B9DFD9; border-radius: 6px; padding: 10px; font-weight: 700; }
QLabel#WizardFinalInfo { background: #FFF8E8; color: #6F521D; border: 1px solid #EED9AA; border-radius: 7px; padding: 10px; }
QFrame#WizardSummaryReviewCard { background: white; border: 1px solid #D7E1EA; border-radius: 9px; }
QFrame#WizardSummaryReviewCard:hover { border-color: #B7C8D7; background: #FDFEFE; }
QLabel#WizardSummaryCardText { color: #36516C; font-size: 12px; }
QToolButton#WizardSummaryEdit { background: white; border: 1px solid ${border_default}; border-radius: 6px; min-width: 30px; max-width: 30px; min-height: 28px; max-height: 28px; }
QToolButton#WizardSummaryEdit:hover { background: #EAF7F5; border-color: #A9D8D0; }
QToolButton#WizardSummaryEdit:focus { border: 2px solid ${border_focus}; }
QToolButton#WizardClose { background: transparent; border: none; min-width: 34px; min-height: 34px; }
QToolButton#WizardClose:hover { background: #EEF3F6; border-radius: 6px; }
)",
                             values);
}

// Returns its own group, which the header lists after the wizard's with three groups between, so
// its rules win over wizard rules of equal weight. NewProjectPathCard[recommended="true"] weighs
// the same as :hover and comes later, so a recommended card keeps its gradient and 2px border
// under the pointer. The button's recommended rule also follows its plain :hover, so a separate
// [recommended="true"]:hover is needed to darken it from #2E74D6 to #225EAF. The card's property
// recolours the icon surface through a descendant selector, but the button matches only if the
// property is set on the button itself.
QString base_new_project_start_rules(const StyleValues& values) {
  return fill_style_template(uR"(
QDialog#NewProjectStartWorkspace, QStackedWidget#NewProjectStartStack { background: #F3F6F9; }
QFrame#NewProjectStartFooter { background: white; border: none; border-bottom: 1px solid #D7E1EA; min-height: 58px; }
QFrame#NewProjectStartFooter { border-bottom: none; border-top: 1px solid #D7E1EA; }
QLabel#NewProjectStartEyebrow { color: #08796F; font-size: 10px; font-weight: 800; }
QLabel#NewProjectStartTitle { color: ${text_primary}; font-size: 27px; font-weight: 750; }
QLabel#NewProjectStartSubtitle { color: ${text_muted}; font-size: 13px; }
QFrame#NewProjectPathCard { background: white; border: 1px solid #D5E0E9; border-radius: 12px; }
QFrame#NewProjectPathCard:hover { background: #FCFEFE; border-color: #9FCFC8; }
QFrame#NewProjectPathCard[recommended="true"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #F3F8FF, stop:0.55 #EDF6FF, stop:1 #F0FAF8); border: 2px solid #78AEEB; }
QFrame#NewProjectPathIconSurface { background: #E8F5F3; border: 1px solid #D3E9E5; border-radius: 11px; }
QFrame#NewProjectPathCard[recommended="true"] QFrame#NewProjectPathIconSurface { background: #E1EDFC; border-color: #C6DAF5; }
QLabel#NewProjectRecommendedBadge { background: #DCEBFC; color: #2364AA; border: 1px solid #C4DAF4; border-radius: 6px; padding: 4px 7px; font-size: 9px; font-weight: 800; }
QLabel#NewProjectPathTitle { color: ${text_primary}; font-size: 19px; font-weight: 750; }
QLabel#NewProjectPathDescription { color: #405A73; font-size: 13px; }
QLabel#NewProjectPathDetail { color: #627A90; border-top: 1px solid #E3EAF0; padding-top: 9px; font-size: 11px; }
QPushButton#NewProjectPathButton { background: white; color: ${text_primary}; border: 1px solid #BFCEDB; border-radius: 7px; min-height: 40px; padding: 0px 14px; font-weight: 700; }
QPushButton#NewProjectPathButton:hover { background: #F3F8FA; border-color: #8EA9BE; }
QPushButton#NewProjectPathButton[recommended="true"] { background: #2E74D6; color: white; border-color: #2E74D6; }
QPushButton#NewProjectPathButton[recommended="true"]:hover { background: #225EAF; border-color: #225EAF; }
QPushButton#NewProjectPathButton:focus { border: 2px solid ${border_focus}; }
QLabel#NewProjectStartAssurance { background: #EAF6F4; color: #356960; border: 1px solid #CEE8E3; border-radius: 8px; padding: 9px 12px; font-size: 11px; font-weight: 650; }
QFrame#NewProjectQuickForm, QFrame#NewProjectDefaults { background: white; border: 1px solid #D5E0E9; border-radius: 12px; }
QLabel#NewProjectQuickFieldLabel { color: ${text_primary}; font-size: 12px; font-weight: 700; }
QDialog#NewProjectStartWorkspace QLineEdit { background: white; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: 7px; min-height: 40px; padding: 0px 11px; }
QDialog#NewProjectStartWorkspace QLineEdit:focus { border: 2px solid ${border_focus}; }
QLabel#NewProjectQuickError { background: #FDE9E7; color: #9C302C; border: 1px solid #F1B8B3; border-radius: 7px; padding: 9px; font-weight: 650; }
QLabel#NewProjectDefaultsTitle { color: ${text_primary}; font-size: 17px; font-weight: 750; }
QLabel#NewProjectDefaultsNote { color: ${text_muted}; font-size: 12px; }
QFrame#NewProjectDefaultRow { background: #F8FBFC; border: 1px solid #E0E8EE; border-radius: 8px; }
QLabel#NewProjectDefaultLabel { color: ${text_primary}; font-size: 12px; font-weight: 700; }
QLabel#NewProjectDefaultValue { color: #526C83; font-size: 11px; }
)",
                             values);
}

}  // namespace zorvek
