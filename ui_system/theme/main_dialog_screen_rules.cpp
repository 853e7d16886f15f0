// Main-sheet rules of the update and about dialogs, the data center's navigation, tables,
// empty states and dialogs, and the output and printing centers.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// Styles two dialogs by object name. In the update dialog the versionTone property picks between
// the current and the available look. A property selector tests the widget it is written on, not
// its parent, so the card, icon, caption and value labels each need versionTone set on themselves.
// Caption and value have a rule only for "available"; with "current" they fall back to their plain
// rule. As with other dynamic properties, a later change needs a re-polish to become visible.
QString main_update_and_about_rules(const StyleValues& values) {
  // The scroll area's viewport is a separate child widget that Qt names qt_scrollarea_viewport, so
  // it must be made transparent along with the area for the surface behind the notes to show. A
  // 24px radius turns a 48px square version icon into a circle. For the footer buttons, hover,
  // focus and disabled tie in specificity and rely on their order: a button both hovered and
  // focused takes the hover fill but the 2px focus border. The about dialog's OK button goes from
  // blue_600 to blue_500 on hover, the reverse of the blue accent in main_button_rules.
  return fill_style_template(uR"(
QDialog#ZorvekUpdateDialog { background: ${app}; }
QFrame#ZorvekUpdateSurface { background: ${page}; border: 1px solid ${border_strong}; border-radius: ${radius_panel}; }
QFrame#ZorvekUpdateHeader, QFrame#ZorvekUpdateNotesHeading, QFrame#ZorvekUpdateNoteRow, QWidget#ZorvekUpdateBulletColumn, QWidget#ZorvekUpdateNotesContent { background: transparent; border: none; }
QLabel#ZorvekUpdateLogo, QLabel#ZorvekUpdateNotesIcon { background: transparent; border: none; }
QLabel#ZorvekUpdateTitle { color: ${navy_950}; font-size: ${font_display}; font-weight: 700; }
QLabel#ZorvekUpdateSubtitle { color: ${text_secondary}; font-size: 14px; }
QFrame#ZorvekUpdateDivider { color: ${border_default}; background: ${border_default}; border: none; max-height: 1px; }
QFrame#ZorvekUpdateVersionCard { background: ${muted}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QFrame#ZorvekUpdateVersionCard[versionTone="current"] { background: ${selected_blue}; }
QFrame#ZorvekUpdateVersionCard[versionTone="available"] { background: ${selected}; }
QLabel#ZorvekUpdateVersionIcon { background: ${page}; border: 1px solid ${border_default}; border-radius: 24px; }
QLabel#ZorvekUpdateVersionIcon[versionTone="current"] { border-color: ${blue_400}; }
QLabel#ZorvekUpdateVersionIcon[versionTone="available"] { border-color: ${teal_500}; }
QLabel#ZorvekUpdateVersionCaption { color: ${text_secondary}; font-size: 14px; font-weight: 500; }
QLabel#ZorvekUpdateVersionCaption[versionTone="available"] { color: ${teal_700}; }
QLabel#ZorvekUpdateVersionValue { color: ${navy_950}; font-size: 30px; font-weight: 700; }
QLabel#ZorvekUpdateVersionValue[versionTone="available"] { color: ${teal_700}; }
QLabel#ZorvekUpdateNotesTitle { color: ${navy_950}; font-size: ${font_section_title}; font-weight: 650; }
QScrollArea#ZorvekUpdateReleaseNotes, QScrollArea#ZorvekUpdateReleaseNotes > QWidget#qt_scrollarea_viewport { background: transparent; border: none; }
QFrame#ZorvekUpdateNoteBullet { background: ${teal_600}; border: none; border-radius: 4px; }
QLabel#ZorvekUpdateNoteText { color: ${text_primary}; background: transparent; border: none; font-size: 14px; }
QScrollArea#ZorvekUpdateReleaseNotes:focus { border: 1px solid ${border_focus}; border-radius: ${radius_small}; }
QFrame#ZorvekUpdateProgressPanel { background: ${info_surface}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QLabel#ZorvekUpdateStatus { color: ${text_secondary}; background: transparent; border: none; font-size: ${font_body}; font-weight: 550; }
QProgressBar#ZorvekUpdateProgress { color: ${text_primary}; background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_small}; min-height: 18px; max-height: 18px; text-align: center; font-size: ${font_caption}; }
QProgressBar#ZorvekUpdateProgress::chunk { background: ${teal_600}; border-radius: 5px; }
QFrame#ZorvekUpdateFooter { background: transparent; border: none; border-top: 1px solid ${border_default}; }
QPushButton#ZorvekUpdateLaterButton, QPushButton#ZorvekCancelUpdateDownloadButton { color: ${text_primary}; background: ${page}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; padding: 0px 18px; font-size: ${font_button}; font-weight: 600; }
QPushButton#ZorvekUpdateLaterButton:hover, QPushButton#ZorvekCancelUpdateDownloadButton:hover { background: ${hover}; border-color: ${blue_500}; }
QPushButton#ZorvekDownloadUpdateButton, QPushButton#ZorvekInstallUpdateButton { color: ${text_inverse}; background: ${teal_600}; border: 1px solid ${teal_600}; border-radius: ${radius_control}; padding: 0px 20px; font-size: ${font_button}; font-weight: 650; }
QPushButton#ZorvekDownloadUpdateButton:hover, QPushButton#ZorvekInstallUpdateButton:hover { background: ${teal_700}; border-color: ${teal_700}; }
QPushButton#ZorvekUpdateLaterButton:focus, QPushButton#ZorvekCancelUpdateDownloadButton:focus, QPushButton#ZorvekDownloadUpdateButton:focus, QPushButton#ZorvekInstallUpdateButton:focus { border: 2px solid ${border_focus}; }
QPushButton#ZorvekUpdateLaterButton:disabled, QPushButton#ZorvekCancelUpdateDownloadButton:disabled, QPushButton#ZorvekDownloadUpdateButton:disabled, QPushButton#ZorvekInstallUpdateButton:disabled { color: ${disabled}; background: ${disabled_surface}; border-color: ${border_soft}; }
QDialog#ZorvekAboutDialog { background: ${page}; }
QFrame#ZorvekAboutHeader { background: ${page}; border: none; border-bottom: 1px solid ${border_default}; }
QLabel#ZorvekAboutHeaderLogo, QLabel#ZorvekAboutProductLogo { background: transparent; border: none; }
QLabel#ZorvekAboutHeaderTitle { color: ${text_primary}; font-size: 17px; font-weight: 550; }
QWidget#ZorvekAboutContent { background: ${page}; }
QLabel#ZorvekAboutProductName { color: ${navy_950}; font-size: 34px; font-weight: 700; }
QFrame#ZorvekAboutLogoCard { background: ${muted}; border: 1px solid ${border_default}; border-radius: 16px; }
QLabel#ZorvekAboutMetaIcon { background: transparent; border: none; }
QLabel#ZorvekAboutVersion { color: ${text_secondary}; font-size: 16px; }
QLabel#ZorvekAboutDescription { color: ${text_primary}; font-size: 17px; }
QFrame#ZorvekAboutDescriptionDivider { color: ${border_soft}; background: ${border_soft}; border: none; max-height: 1px; margin-top: 4px; margin-bottom: 4px; }
QFrame#ZorvekAboutFooter { background: ${muted}; border: none; border-top: 1px solid ${border_default}; }
QPushButton#ZorvekAboutContact { background: ${page}; border: 1px solid ${border_strong}; border-radius: 8px; }
QPushButton#ZorvekAboutContact:hover { background: ${hover}; border-color: ${blue_500}; }
QPushButton#ZorvekAboutOk { background: ${blue_600}; color: ${text_inverse}; border: 1px solid ${blue_600}; border-radius: 8px; }
QPushButton#ZorvekAboutOk:hover { background: ${blue_500}; border-color: ${blue_500}; }
)",
                             values);
}

// The navigation button rules name both the bar and the button, so they apply only to buttons
// inside DataTopNavigation, and with two object names they outrank any rule that names the button
// alone. The compact property narrows the side padding from 10px to 6px, which saves 8px of width
// per button before the font change is counted. The school info button is matched by its own name
// and does not depend on the bar.
QString main_data_center_navigation_rules(const StyleValues& values) {
  // A resting button already has a 3px transparent bottom border, so checking it only colours the
  // underline and the label does not jump. The checked rule follows hover and sets a transparent
  // background, so the current section shows no hover fill. In the focus rule, the border
  // shorthand resets all four sides to 1px; the border-bottom after it restores the 3px underline
  // and must stay second. Focus leaves background, text colour and weight alone, so a checked
  // button keeps those while focused.
  return fill_style_template(uR"(
QFrame#DataTopNavigation { background: ${page}; border: none; border-bottom: 1px solid ${border_default}; border-radius: 0px; }
QFrame#DataTopNavigation QToolButton#DataNavButton { background: transparent; color: ${text_primary}; border: none; border-bottom: 3px solid transparent; border-radius: 0px; padding: 0px 10px; text-align: center; font-size: ${font_secondary_navigation}; font-weight: 500; }
QFrame#DataTopNavigation QToolButton#DataNavButton[compact="true"] { padding: 0px 6px; font-size: ${font_navigation}; }
QFrame#DataTopNavigation QToolButton#DataNavButton:hover { background: ${hover}; }
QFrame#DataTopNavigation QToolButton#DataNavButton:checked { background: transparent; color: ${teal_700}; border-bottom: 3px solid ${teal_600}; font-weight: 600; }
QFrame#DataTopNavigation QToolButton#DataNavButton:focus { border: 1px solid ${border_focus}; border-bottom: 3px solid ${teal_600}; border-radius: ${radius_small}; }
QFrame#DataTopNavigation QToolButton#DataNavButton:disabled { color: ${disabled}; background: ${disabled_surface}; }
QToolButton#DataSchoolInfoButton { color: ${info}; background: transparent; border: 1px solid transparent; border-radius: ${radius_small}; padding: 0px 8px; font-size: ${font_caption}; font-weight: 650; }
QToolButton#DataSchoolInfoButton:hover { background: ${hover}; border-color: ${border_default}; }
QToolButton#DataSchoolInfoButton:focus { border: 1px solid ${border_focus}; }
)",
                             values);
}

// Styles the output and printing pages together, since they share the page background and a common
// look for lists. The > steps in the scroll area selectors go through Qt's viewport to the content
// widget directly inside it and stop there, so the page colour is not forced on controls nested
// deeper. The alternate row colour takes effect only in a view that has alternating rows switched
// on.
QString main_output_center_rules(const StyleValues& values) {
  // Both trees share the selected-row rule with its 3px left bar, and a later rule of equal
  // specificity removes the bar for ExportIssueList alone; moved above the shared rule, it would
  // have no effect. In the item, header and tab rules, the general border comes before the
  // single-side one that overrides it. ExportValidityDate has an object name, so its 38px right
  // padding replaces the 34px from main_spin_box_rules and leaves 4px between the text and its
  // 34px drop-down. Equal min-height and max-height fix the height of that field.
  return fill_style_template(uR"(
QWidget#OutputCenterPage, QWidget#PrintingCenterPage, QWidget#OutputCenterBody, QWidget#PrintingCenterBody, QScrollArea#OutputCenterScroll, QScrollArea#PrintingCenterScroll, QScrollArea#OutputCenterScroll > QWidget#qt_scrollarea_viewport > QWidget, QScrollArea#PrintingCenterScroll > QWidget#qt_scrollarea_viewport > QWidget { background: ${app}; color: ${text_primary}; border: none; }
QTreeWidget#OutputRecentList, QTreeWidget#ExportIssueList { background: ${page}; alternate-background-color: ${muted}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; selection-background-color: ${selected}; selection-color: ${text_primary}; }
QTreeWidget#OutputRecentList::item, QTreeWidget#ExportIssueList::item { min-height: 34px; padding: 5px 8px; border: none; border-bottom: 1px solid ${border_soft}; }
QTreeWidget#OutputRecentList::item:hover, QTreeWidget#ExportIssueList::item:hover { background: ${hover}; }
QTreeWidget#OutputRecentList::item:selected, QTreeWidget#ExportIssueList::item:selected { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QTreeWidget#OutputRecentList QHeaderView::section, QTreeWidget#ExportIssueList QHeaderView::section { min-height: 36px; background: ${muted}; color: ${text_secondary}; border: none; border-bottom: 1px solid ${border_default}; padding: 0px 9px; font-size: ${font_table_header}; font-weight: 650; }
QTreeWidget#ExportIssueList::item:selected { border-left: none; }
QTabWidget#PrintingModeTabs::pane { background: transparent; border: none; border-top: 1px solid ${border_default}; }
QTabWidget#PrintingModeTabs QTabBar::tab { min-height: 38px; padding: 0px 18px; margin-right: 6px; background: ${muted}; color: ${text_secondary}; border: 1px solid ${border_default}; border-bottom: none; border-top-left-radius: ${radius_control}; border-top-right-radius: ${radius_control}; font-weight: 650; }
QTabWidget#PrintingModeTabs QTabBar::tab:selected { background: ${page}; color: ${teal_700}; border-top: 3px solid ${teal_600}; }
QListWidget#PrintingContextSelector, QListWidget#PrintingEntitySelector { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; selection-background-color: ${selected}; selection-color: ${text_primary}; }
QListWidget#PrintingContextSelector::item, QListWidget#PrintingEntitySelector::item { min-height: 34px; padding: 4px 9px; border-bottom: 1px solid ${border_soft}; }
QListWidget#PrintingContextSelector::item:hover, QListWidget#PrintingEntitySelector::item:hover { background: ${hover}; }
QListWidget#PrintingContextSelector::item:selected, QListWidget#PrintingEntitySelector::item:selected { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QFrame#ExportDateRangePanel { background: ${muted}; border: 1px solid ${border_soft}; border-radius: ${radius_card}; }
QLabel#ExportDateFieldLabel { background: transparent; color: ${text_secondary}; border: none; font-size: ${font_status}; font-weight: 650; }
QDateEdit#ExportValidityDate { min-height: ${control_default}; max-height: ${control_default}; padding: 0px 38px 0px 12px; background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; font-weight: 600; }
QDateEdit#ExportValidityDate:focus { border: 2px solid ${teal_600}; }
QDateEdit#ExportValidityDate::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 34px; background: ${selected}; border: none; border-left: 1px solid ${border_default}; border-top-right-radius: ${radius_control}; border-bottom-right-radius: ${radius_control}; }
QDateEdit#ExportValidityDate::drop-down:hover { background: ${hover}; }
QDateEdit#ExportValidityDate::down-arrow { image: ${url_caret_down}; width: 10px; height: 10px; }
)",
                             values);
}

// Covers the data table card, its empty state, the shared dialog buttons, the delete confirmation
// and the time editors in the schedule profile table. The danger tone works differently from
// versionTone in main_update_and_about_rules: tone is tested on the dialog shell and the rule
// reaches down to the icon label, so the property belongs on the shell, not on the icon. That rule
// changes only the icon's fill and border colour, so the border's width and style must come from
// another rule.
QString main_data_center_surface_rules(const StyleValues& values) {
  // The last three rules fit a time editor into a table cell by undoing main_spin_box_rules:
  // padding returns to 10px on both sides, and the up and down buttons shrink to zero size without
  // a border. They name both table and editor, so time editors elsewhere keep their buttons. The
  // max-height of 16777215px is Qt's own upper limit for widget size, so it lifts any lower cap
  // and lets the editor fill its row. Focus is shown by background alone, because a border would
  // take space inside the cell. On the dialog buttons, focus follows hover so that its 2px border
  // wins when both apply.
  return fill_style_template(uR"(
QFrame#ZorvekMasterDataTableCard { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QFrame#ZorvekMasterDataEmptyState { background: #FBFCFE; border: 1px dashed ${border_strong}; border-radius: ${radius_card}; margin: 18px; }
QLabel#ZorvekMasterDataEmptyTitle { color: ${text_primary}; font-size: 18px; font-weight: 600; }
QLabel#ZorvekMasterDataEmptyText { color: ${text_muted}; font-size: ${font_body}; }
QDialogButtonBox#DataDialogButtonBox { background: transparent; border: none; }
QPushButton#DataDialogSecondaryButton { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; font-weight: 600; min-width: 76px; min-height: 38px; padding: 0px 15px; }
QPushButton#DataDialogSecondaryButton:hover { background: ${hover}; border-color: ${teal_600}; }
QPushButton#DataDialogSecondaryButton:focus { border: 2px solid ${border_focus}; }
QFrame#EntityEditorDialogShell[tone="danger"] QLabel#EntityEditorIcon { background: ${danger_surface}; border-color: #F1B8B3; }
QLabel#SafeDeleteQuestion { color: ${text_primary}; font-size: ${font_card_title}; font-weight: 600; }
QLabel#SafeDeleteEntity { background: ${muted}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; padding: 11px 12px; font-weight: 600; }
QLabel#SafeDeleteWarning { background: ${danger_surface}; color: ${danger}; border: 1px solid #F1B8B3; border-radius: ${radius_control}; padding: 9px 11px; }
QDialogButtonBox#SafeDeleteButtonBox { background: transparent; border: none; }
QPushButton#SafeDeletePrimaryButton { min-height: 38px; padding: 0px 16px; background: ${danger}; color: ${text_inverse}; border: 1px solid ${danger}; border-radius: ${radius_control}; font-weight: 600; }
QPushButton#SafeDeletePrimaryButton:hover { background: #822622; border-color: #822622; }
QPushButton#SafeDeletePrimaryButton:focus { border: 2px solid ${border_focus}; }
QTableWidget#ScheduleProfileSlotsTable QTimeEdit#ScheduleProfileTimeEdit { min-height: 0px; max-height: 16777215px; margin: 0px; padding: 0px 10px; background: ${page}; color: ${text_primary}; border: none; border-radius: 0px; }
QTableWidget#ScheduleProfileSlotsTable QTimeEdit#ScheduleProfileTimeEdit:focus { background: ${selected_blue}; border: none; }
QTableWidget#ScheduleProfileSlotsTable QTimeEdit#ScheduleProfileTimeEdit::up-button, QTableWidget#ScheduleProfileSlotsTable QTimeEdit#ScheduleProfileTimeEdit::down-button { width: 0px; height: 0px; background: transparent; border: none; }
)",
                             values);
}

}  // namespace zorvek
