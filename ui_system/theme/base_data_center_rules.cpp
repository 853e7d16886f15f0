// Base rules of the data center pages and of the entity editor dialogs, whose names the
// constraint, conflict-group, availability and rule dialogs share.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// Styles the data pages by object name, so a widget gets its look only when its objectName is
// exactly the name in the selector. The page backgrounds share one selector list, and a new page
// needs its name added there. Qt paints a stylesheet background on a custom QWidget subclass only
// if the subclass has WA_StyledBackground set or draws PE_Widget in its paintEvent; without that,
// a name in this list changes nothing visible.
QString base_data_center_rules(const StyleValues& values) {
  // DataInlineNotice without a tone is the red notice. The tone rules add an attribute selector
  // and so outrank it, but they replace only background, text and border colour; the 1px solid
  // line, radius and padding still come from the plain rule. When `tone` changes on a label
  // already shown, the style must be polished again, because Qt does not re-evaluate property
  // selectors by itself. Heights count the content box: the search field is 38px plus no vertical
  // padding plus two 1px borders, 40px in all.
  return fill_style_template(uR"(
QWidget#DataCenterPage, QWidget#TeachersPage, QWidget#ClassesPage, QWidget#GroupsPage, QWidget#DataPlaceholderPage, QWidget#SchoolHubPage, QWidget#DataCenterNoProjectPage { background: ${app}; }
QLabel#DataPageTitle { color: ${text_primary}; font-size: 22px; font-weight: 750; }
QLabel#DataPageSubtitle { color: ${text_muted}; font-size: 13px; }
QFrame#MasterDataFilterBar { background: transparent; border: none; }
QLineEdit#MasterDataSearch, QWidget#ClassesPage QComboBox, QWidget#GroupsPage QComboBox { min-height: 38px; background: white; border: 1px solid ${border_strong}; border-radius: 7px; padding: 0px 11px; }
QFrame#MasterDataEmptyState { background: #FBFCFE; border: 1px dashed ${border_strong}; border-radius: 9px; margin: 18px; }
QLabel#DataInlineNotice { background: #FDE9E7; color: #9C302C; border: 1px solid #F1B8B3; border-radius: 7px; padding: 9px; font-weight: 650; }
QLabel#DataInlineNotice[tone="success"] { background: #EAF7F3; color: #08796F; border-color: #B8DED7; }
QLabel#DataInlineNotice[tone="info"] { background: #F1F7FF; color: #31577E; border-color: #CFE0F4; }
QLabel#DataDerivedInfo { background: #F1F7FF; color: #31577E; border: 1px solid #CFE0F4; border-radius: 7px; padding: 9px; font-weight: 650; }
QFrame#DataPlaceholderCard { background: white; border: 1px solid ${border_default}; border-radius: 11px; }
QLabel#DataPlaceholderIcon { background: #EAF6F4; border-radius: 12px; padding: 14px; }
QLabel#DataPlaceholderCount { color: ${text_primary}; font-size: 20px; font-weight: 750; }
QLabel#DataPlaceholderMessage { color: #405A73; font-size: 14px; }
QLabel#DataPlaceholderScope { color: ${text_muted}; font-size: 12px; }
QScrollArea#SchoolHubScroll, QWidget#SchoolHubContent { background: transparent; border: none; }
QLabel#SchoolSubsectionChip { background: #EAF6F4; color: #08796F; border: 1px solid #C9E7E2; border-radius: 7px; padding: 7px 12px; font-weight: 650; }
QFrame#SchoolSummaryCard { background: white; border: 1px solid ${border_default}; border-radius: 10px; min-height: 180px; }
QLabel#SchoolSummaryIcon { background: #EAF6F4; border-radius: 7px; padding: 5px; }
QLabel#SchoolSummaryTitle { color: ${text_primary}; font-size: 15px; font-weight: 750; }
QLabel#SchoolSummaryValue { color: #405A73; font-size: 13px; }
QLabel#SchoolReadOnlyNote { background: #F1F7FF; color: #31577E; border: 1px solid #CFE0F4; border-radius: 7px; padding: 10px; }
QFrame#DataNoProjectCard { background: white; border: 1px solid ${border_default}; border-radius: 12px; }
QLabel#DataNoProjectTitle { color: ${text_primary}; font-size: 22px; font-weight: 750; }
QLabel#DataNoProjectMessage { color: ${text_muted}; font-size: 14px; }
)",
                             values);
}

// Shell, body and footer stack into one column divided by single lines: the shell has only a
// bottom border, the footer only a top border and the body none. In these rules `border: none`
// stands before the single side, since the shorthand would wipe that side if it came later. Input
// fields are styled through descendant selectors that name the class, group and teacher dialogs; a
// field in another dialog falls back to less specific rules.
QString base_entity_editor_rules(const StyleValues& values) {
  // An unselected tab already carries a 2px transparent bottom border, so selecting it only
  // colours a line that has its space: 36px of content, 1px above and 2px below make 39px in both
  // states. The pane's `top: -1px` moves it up to overlap the tab bar's edge. `:focus` follows
  // `:selected` with equal specificity and so wins the border, while the selected background and
  // text colour stay. Line edits come to 36 + 2 = 38px in the class and group dialogs and 40 + 2 =
  // 42px in the teacher dialog.
  return fill_style_template(uR"(
QFrame#EntityEditorDialogShell { background: white; border: none; border-bottom: 1px solid ${border_default}; border-radius: 0px; min-height: 72px; }
QLabel#EntityEditorIcon { background: #E7F5F2; border: 1px solid #C7E7E1; border-radius: 10px; }
QLabel#EntityEditorTitle { color: ${text_primary}; font-size: 20px; font-weight: 750; }
QLabel#EntityEditorSubtitle { color: #536B82; font-size: 12px; }
QDialog#TeacherEditDialog, QDialog#ClassEditorDialog, QDialog#GroupEditorDialog, QDialog#SubjectEditorDialog, QDialog#RoomEditorDialog, QDialog#SchoolBasicsEditorDialog, QDialog#EducationBranchEditorDialog, QDialog#SiteEditorDialog, QDialog#ScheduleProfileEditorDialog, QDialog#SafeDeleteDialog { background: ${app}; }
QTabWidget#ScheduleProfileTabs::pane { background: white; border: 1px solid ${border_default}; border-radius: 8px; top: -1px; }
QTabWidget#ScheduleProfileTabs QTabBar::tab { min-width: 120px; min-height: 36px; padding: 0px 18px; color: #314B63; background: #F4F7F9; border: 1px solid ${border_default}; border-bottom: 2px solid transparent; }
QTabWidget#ScheduleProfileTabs QTabBar::tab:first { border-top-left-radius: 8px; }
QTabWidget#ScheduleProfileTabs QTabBar::tab:last { border-top-right-radius: 8px; }
QTabWidget#ScheduleProfileTabs QTabBar::tab:hover { background: #EAF5F3; color: ${text_primary}; }
QTabWidget#ScheduleProfileTabs QTabBar::tab:selected { background: white; color: ${teal_700}; border-bottom: 2px solid ${teal_600}; font-weight: 700; }
QTabWidget#ScheduleProfileTabs QTabBar::tab:focus { border: 2px solid ${border_focus}; }
QFrame#EntityEditorBody { background: white; border: none; }
QFrame#EntityEditorFooter { background: #F8FAFC; border: none; border-top: 1px solid ${border_default}; }
QLabel#EntityEditorFieldLabel { color: #314B63; padding-top: 4px; font-size: 12px; font-weight: 650; }
QDialog#ClassEditorDialog QLineEdit, QDialog#ClassEditorDialog QComboBox, QDialog#ClassEditorDialog QSpinBox, QDialog#ClassEditorDialog QPlainTextEdit, QDialog#GroupEditorDialog QLineEdit, QDialog#GroupEditorDialog QComboBox, QDialog#GroupEditorDialog QSpinBox, QDialog#GroupEditorDialog QPlainTextEdit { min-height: 36px; background: white; border: 1px solid ${border_strong}; border-radius: 7px; padding: 0px 9px; }
QDialog#TeacherEditDialog QLineEdit, QDialog#TeacherEditDialog QComboBox { min-height: 40px; background: white; border: 1px solid ${border_strong}; border-radius: 8px; padding: 0px 11px; selection-background-color: #D7EAF7; selection-color: ${text_primary}; }
QFrame#EntityMultiSelector { background: #F8FBFC; border: 1px solid ${border_default}; border-radius: 9px; }
QLabel#EntityMultiSelectorTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QLineEdit#EntityMultiSelectorSearch, QLineEdit#EntityMultiSelectorBranchFilter { min-height: 34px; background: white; border: 1px solid ${border_strong}; border-radius: 6px; padding: 0px 9px; }
QListWidget#EntityMultiSelectorList, QListWidget#LinkedEntityItems { background: white; border: 1px solid ${border_default}; border-radius: 7px; outline: 0; }
QListWidget#EntityMultiSelectorList::item, QListWidget#LinkedEntityItems::item { min-height: 29px; padding: 4px 7px; border-bottom: 1px solid #EDF1F4; }
QListWidget#EntityMultiSelectorList::item:selected, QListWidget#LinkedEntityItems::item:selected { background: #E8F5F3; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QLabel#EntityMultiSelectorCount, QLabel#LinkedEntityTitle { color: #405A73; font-size: 11px; font-weight: 650; }
QLabel#EntityEditorError { background: #FDE9E7; color: #9C302C; border: 1px solid #F1B8B3; border-radius: 7px; padding: 8px; font-weight: 650; }
QLabel#EntityEditorValidation { background: #FDE9E7; color: #9C302C; border: 1px solid #F1B8B3; border-radius: 7px; padding: 9px; font-weight: 650; }
)",
                             values);
}

}  // namespace zorvek
