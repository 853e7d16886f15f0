// Base rules of the import screens: the import wizard with the group source-class selector,
// the import center with the manual import journey, and the clipboard preview.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// Selectors of the form `QScrollArea#Name > QWidget#qt_scrollarea_viewport > QWidget` reach the
// content widget of a scroll area. qt_scrollarea_viewport is the object name Qt itself gives the
// viewport, and the `>` steps stop at direct children, so widgets deeper inside keep their own
// look. A rule on the scroll area alone would not style that content widget, which could then
// cover it with a different background. `groupBulkMode` is a dynamic property compared as text, so
// a bool true matches "true"; if it changes after the button was polished, the new look appears
// only once the style is polished again.
QString base_import_wizard_rules(const StyleValues& values) {
  // Inside GroupSourceClassSelector the plain QToolButton rule sets the common look, and rules
  // that add a button name outrank it. The choice button keeps its size on focus because the wider
  // border is taken from the padding: the minimum width is 42 + 12 + 2 = 56px before and 42 + 10 +
  // 4 = 56px after, the minimum height 32px in both. Its checked rule outranks the common hover
  // rule, so pointing at a checked class does not hide its state. The chip keeps its colours under
  // the pointer for the same reason, while the grade button sets none and does react.
  return fill_style_template(uR"(
QFrame#FastImportReadyCard { background: white; border: 1px solid #C9DED9; border-radius: 14px; }
QLabel#FastImportReadyIcon { background: #E4F4F1; border: 1px solid #B8DED7; border-radius: 12px; }
QLabel#FastImportReadyCount { color: ${text_primary}; font-size: 25px; font-weight: 750; }
QLabel#FastImportReadyHint { color: ${text_muted}; font-size: 12px; }
QFrame#GroupSuggestionActionBar { background: white; border: 1px solid #CFDDE5; border-radius: 12px; }
QStackedWidget#GroupImportPhaseStack, QWidget#GroupAutomaticReviewPage, QWidget#GroupManualReviewPage, QWidget#GroupSuggestionOverviewContent, QWidget#GroupManualActions, QScrollArea#GroupSuggestionOverviewScroll, QScrollArea#GroupSuggestionOverviewScroll > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
QLabel#GroupSuggestionOverviewTitle, QLabel#GroupResolutionTitle { color: ${text_primary}; font-size: 17px; font-weight: 750; }
QFrame#GroupSuggestionBucket { background: #FBFDFC; border: 1px solid #D7E4E9; border-radius: 9px; }
QFrame#GroupSuggestionBucket:hover { background: #F4FAF8; border-color: #AED6CF; }
QLabel#GroupSuggestionBucketTitle { color: ${text_primary}; font-size: 14px; font-weight: 700; }
QLabel#GroupSuggestionExamples { color: ${text_muted}; font-size: 12px; }
QLabel#GroupSuggestionBucketCount { background: #E6F4F1; color: #08796F; border-radius: 8px; padding: 5px 9px; font-size: 12px; font-weight: 700; }
QLabel#GroupSuggestionSelectionCount, QLabel#GroupManualProgress { color: ${text_muted}; font-size: 12px; font-weight: 650; }
QScrollArea#GroupSuggestionDetailsScroll, QScrollArea#GroupSuggestionDetailsScroll > QWidget#qt_scrollarea_viewport > QWidget { background: #F8FAFC; border: 1px solid #D7E1E8; border-radius: 8px; }
QLabel#GroupSuggestionDetailsList { background: #F8FAFC; color: ${text_primary}; font-size: 13px; }
QFrame#GroupReviewListPane, QFrame#GroupResolutionPane { background: white; border: 1px solid #D5E0E8; border-radius: 10px; }
QFrame#GroupReviewListPane QTableView { background: white; border: none; outline: 0; selection-background-color: #E5F4F1; selection-color: ${text_primary}; }
QFrame#GroupReviewListPane QTableView::item { color: ${text_primary}; border: none; border-bottom: 1px solid #E9EFF3; padding: 8px 10px; }
QFrame#GroupReviewListPane QTableView::item:hover { background: #F4F8FA; }
QFrame#GroupReviewListPane QTableView::item:selected { background: #E5F4F1; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QSplitter#GroupImportWorkspace { background: transparent; }
QSplitter#GroupImportWorkspace::handle { background: #DCE6EC; width: 5px; margin: 8px 2px; border-radius: 2px; }
QLabel#GroupReviewCount { background: #E6F4F1; color: #08796F; border-radius: 8px; padding: 4px 8px; font-size: 11px; font-weight: 700; }
QPushButton#ZorvekButton[groupBulkMode="true"] { min-height: 32px; text-align: left; padding: 5px 10px; }
QPushButton#ZorvekButton[groupBulkMode="true"]:checked { background: #DDF2EE; color: #08796F; border-color: ${teal_600}; font-weight: 700; }
QFrame#ImportConfirmationMetric { background: white; border: 1px solid #D5E0E9; border-radius: 10px; }
QLabel#ImportConfirmationMetricLabel { color: #60778E; font-size: 11px; font-weight: 650; }
QLabel#ImportConfirmationMetricValue { color: ${text_primary}; font-size: 24px; font-weight: 800; }
QLabel#ImportConfirmationNarrative { background: #F7FAFC; color: #405A73; border: 1px solid #DCE5EC; border-radius: 8px; padding: 11px 13px; font-size: 12px; }
QLabel#GroupBulkModeHint { background: #F0F8F6; color: #31566A; border: 1px solid #CBE4DE; border-radius: 7px; padding: 7px 9px; font-size: 11px; }
QFrame#GroupResolutionPane QScrollArea, QFrame#GroupResolutionPane QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: white; border: none; }
QFrame#GroupManualEditorBody { background: white; border: none; border-radius: 0px; }
QFrame#GroupSourceClassSelector { background: white; border: none; border-radius: 0px; }
QLabel#GroupSourceClassTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QFrame#GroupSourceClassSelector QToolButton { background: white; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: 6px; padding: 4px 8px; }
QFrame#GroupSourceClassSelector QToolButton:hover { background: #EDF7F5; border-color: #9DCFC6; }
QFrame#GroupSourceClassSelector QToolButton#GroupGradeQuickButton { min-height: 24px; max-height: 30px; padding: 2px 7px; }
QFrame#GroupSourceClassSelector QToolButton#GroupClassChoiceButton { min-width: 42px; min-height: 26px; max-height: 30px; padding: 2px 6px; font-weight: 650; }
QFrame#GroupSourceClassSelector QToolButton#GroupClassChoiceButton:checked { background: #DDF2EE; color: #08796F; border-color: ${teal_600}; }
QFrame#GroupSourceClassSelector QToolButton#GroupClassChoiceButton:focus { border: 2px solid ${blue_500}; padding: 1px 5px; }
QFrame#GroupSourceClassSelector QToolButton#GroupSourceClassChip { background: #E5F4F1; color: #08796F; border-color: #B7DCD5; font-weight: 700; }
QFrame#GroupSourceClassSelector QListWidget { background: white; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: 7px; outline: 0; }
QFrame#GroupSourceClassSelector QListWidget::item { color: ${text_primary}; border-bottom: 1px solid #E8EEF3; padding: 5px 7px; min-height: 23px; }
QFrame#GroupSourceClassSelector QListWidget::item:hover { background: #F1F8F7; }
QFrame#GroupSourceClassSelector QListWidget::item:selected { background: #E5F4F1; color: ${text_primary}; }
QFrame#GroupSourceClassSelector QListWidget::indicator { width: 15px; height: 15px; }
QFrame#GroupSourceClassSelector QListWidget::indicator:unchecked { background: white; border: 1px solid #A9B9C7; border-radius: 3px; }
QFrame#GroupSourceClassSelector QListWidget::indicator:checked { background: ${teal_600}; border: 1px solid ${teal_600}; border-radius: 3px; }
)",
                             values);
}

// A card's look depends on its `sourceKind` property: "assignment" gives the blue variant, another
// value or none the teal one. The property is set on the card alone, and descendant selectors
// carry it to the icon surface, the eyebrow and the primary button inside. The card's hover rule
// and its assignment rule are equally specific, and the assignment rule stands later, so that card
// keeps its gradient and blue border under the pointer. Moving the hover rule below it would
// replace the gradient with the plain hover fill. The assignment button therefore also has a hover
// rule of its own.
QString base_import_center_rules(const StyleValues& values) {
  // The ManualImportStep rules rely on their order, since an attribute and a pseudo-class weigh
  // the same and the later rule wins. Hover comes before the stepState rules, so a current or
  // complete step keeps its colours under the pointer. Disabled and focus come after them, so a
  // disabled step turns grey in any state and the focus ring replaces the state's border. Disabled
  // sets only border-color, hence a skipped step stays dashed. In ManualEntryList the items
  // reserve a 3px transparent left border, so selecting a row colours that strip without shifting
  // the text.
  return fill_style_template(uR"(
QWidget#ImportCenterPage { background: #F3F6F9; }
/* The hero has the same light card look as the other workspace headers. */
QFrame#ImportCenterHero { background: white; border: 1px solid #DCE5EE; border-radius: 13px; }
QFrame#ImportHeroIconSurface { background: #E7F3F1; border: 1px solid #CBE6E1; border-radius: 12px; }
QFrame#ImportCenterHero QLabel#ZorvekPageTitle { color: ${text_primary}; font-size: 24px; font-weight: 750; }
QFrame#ImportCenterHero QLabel#ZorvekPageSubtitle { color: ${text_muted}; font-size: 13px; }
QLabel#ImportSafetyNotice { background: #EEF7F5; color: #245E57; border: 1px solid #CFE7E2; border-radius: 7px; padding: 7px 10px; font-size: 11px; font-weight: 650; }
QLabel#ImportUtilityEyebrow { color: ${text_muted}; font-size: 9px; font-weight: 750; }
QLabel#ImportCenterSectionTitle { color: ${text_primary}; font-size: 18px; font-weight: 750; }
QLabel#ImportCenterSectionSubtitle { color: ${text_muted}; font-size: 12px; }
QLabel#ImportCenterSupported { background: #E7F3F6; color: #315D73; border: 1px solid #C8DFE7; border-radius: 7px; padding: 5px 9px; font-size: 10px; font-weight: 700; }
QWidget#ImportSourceGrid { background: transparent; }
QFrame#ImportSourceCard { background: white; border: 1px solid #D6E0E9; border-radius: 12px; }
QFrame#ImportSourceCard:hover { background: #FCFEFE; border-color: #9FCFC8; }
QFrame#ImportSourceCard[sourceKind="assignment"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #F6FAFF, stop:1 #EEF6FF); border-color: #B7D1F0; }
QFrame#ImportSourceIconSurface { background: #E8F5F3; border: 1px solid #D5EBE7; border-radius: 10px; }
QFrame#ImportSourceCard[sourceKind="assignment"] QFrame#ImportSourceIconSurface { background: #E7F0FD; border-color: #D1E1F7; }
QLabel#ImportSourceIcon { background: transparent; border: none; }
QLabel#ImportSourceEyebrow { color: #598078; font-size: 9px; font-weight: 750; }
QFrame#ImportSourceCard[sourceKind="assignment"] QLabel#ImportSourceEyebrow { color: #356AA7; }
QFrame#ImportSourceCard QLabel#ZorvekSectionTitle { color: ${text_primary}; font-size: 16px; font-weight: 750; }
QLabel#ImportSourceSequence { color: #A2B2C0; background: transparent; border: none; font-size: 11px; font-weight: 750; }
QLabel#ImportFormatBadge { background: #F0F4F7; color: #506B83; border: 1px solid #DCE5EC; border-radius: 6px; padding: 3px 6px; font-size: 9px; font-weight: 750; }
QLabel#ImportSourceDescription { color: #4C657D; font-size: 12px; }
QLabel#ImportSourceTrust { color: #487067; font-size: 10px; font-weight: 650; }
QFrame#ImportSourceCard QPushButton#ZorvekButton[uiRole="primary"] { background: #0B9589; color: white; border: 1px solid #0B9589; border-radius: 7px; font-weight: 700; }
QFrame#ImportSourceCard QPushButton#ZorvekButton[uiRole="primary"]:hover { background: #087C73; border-color: #087C73; }
QFrame#ImportSourceCard[sourceKind="assignment"] QPushButton#ZorvekButton[uiRole="primary"] { background: #2E74D6; border-color: #2E74D6; }
QFrame#ImportSourceCard[sourceKind="assignment"] QPushButton#ZorvekButton[uiRole="primary"]:hover { background: #225EAF; border-color: #225EAF; }
QFrame#ImportSourceCard QPushButton#ZorvekButton:focus { border: 2px solid ${border_focus}; }
QWidget#ManualImportJourney { background: transparent; }
QToolButton#ManualImportStep { min-height: 44px; background: white; color: #526B82; border: 1px solid #D5E0E9; border-radius: 9px; padding: 0px 12px; text-align: left; font-size: 12px; font-weight: 650; }
QToolButton#ManualImportStep:hover { background: #F8FBFC; border-color: #9FCFC8; }
QToolButton#ManualImportStep[stepState="current"] { background: #EAF6F4; color: #08796F; border: 2px solid #0B978B; font-weight: 750; }
QToolButton#ManualImportStep[stepState="complete"] { background: #F1FAF7; color: #177267; border-color: #B9DFD8; }
QToolButton#ManualImportStep[stepState="skipped"] { background: #F7F9FB; color: #718497; border-style: dashed; }
QToolButton#ManualImportStep:disabled { background: #F4F7F9; color: #9AAABA; border-color: #E0E7ED; }
QToolButton#ManualImportStep:focus { border: 2px solid ${border_focus}; }
QFrame#ManualImportPanel, QFrame#ManualImportComplete { background: white; border: 1px solid #D5E0E9; border-radius: 12px; }
QFrame#ManualImportIconSurface { background: #E8F5F3; border: 1px solid #D5EBE7; border-radius: 11px; }
QLabel#ManualImportTitle { color: ${text_primary}; font-size: 21px; font-weight: 750; }
QLabel#ManualImportDescription { color: #4C657D; font-size: 12px; }
QLabel#ManualEntryTitle { color: ${text_primary}; font-size: 14px; font-weight: 750; }
QLabel#ManualEntryHint { color: #60778E; font-size: 11px; }
QLabel#ManualEntryCount { background: #EAF6F4; color: #08796F; border-radius: 10px; padding: 4px 9px; font-size: 11px; font-weight: 750; }
QLabel#ManualEntryBulkLabel { color: #405A73; padding-top: 2px; font-size: 11px; font-weight: 750; }
QTreeWidget#ManualEntryList { background: white; color: ${text_primary}; border: 1px solid #D5E0E9; border-radius: 9px; outline: 0; }
QTreeWidget#ManualEntryList::item { min-height: 34px; padding: 5px 8px; border-bottom: 1px solid #EDF1F4; border-left: 3px solid transparent; }
QTreeWidget#ManualEntryList::item:hover { background: #F2F8F7; }
QTreeWidget#ManualEntryList::item:selected { background: #DFF2EE; color: ${text_primary}; border-left: 3px solid #0B978B; }
QTreeWidget#ManualEntryList QHeaderView::section { min-height: 34px; background: #F6F9FB; color: #405A73; border: none; border-bottom: 1px solid #D5E0E9; padding: 0px 9px; font-size: 11px; font-weight: 750; }
QFrame#ManualImportPanel QPushButton#ZorvekButton[danger="true"] { background: white; color: #B43E38; border-color: #E9BCB8; }
QFrame#ManualImportPanel QPushButton#ZorvekButton[danger="true"]:disabled { background: #F4F7F9; color: #9AAABA; border-color: #E0E7ED; }
)",
                             values);
}

// The title and summary of the completed manual import share the two heading rules of the
// clipboard dialog, so a change to either rule shows in both places. The status label has the
// green look unless its `state` property is "error"; that rule replaces background, text and
// border colour, while the 1px solid line, radius, padding and font still come from the plain
// rule. An unknown state matches no attribute rule and keeps the green look. For a label already
// shown, the style has to be polished again after the property changes.
QString base_clipboard_preview_rules(const StyleValues& values) {
  // ClipboardPreviewFrame draws the outline, so the table inside has no border of its own.
  // Transparent gridlines combined with a bottom border on the items leave horizontal separators
  // without vertical ones. Hover and selected are equally specific and selected stands later, so a
  // selected cell keeps its #DFF2EE fill while pointed at. The table's object name makes these
  // rules outrank the general QTableWidget and QHeaderView rules. In the header rule `border:
  // none` must stay ahead of `border-bottom`, because the shorthand would erase the line if it
  // came second.
  return fill_style_template(uR"(
QDialog#ClipboardPreviewDialog { background: #F4F7FA; }
QLabel#ClipboardPreviewTitle, QLabel#ManualImportCompleteTitle { color: ${text_primary}; font-size: 21px; font-weight: 750; }
QLabel#ClipboardPreviewSubtitle, QLabel#ManualImportCompleteSummary { color: #4C657D; font-size: 12px; }
QLabel#ClipboardPreviewStatus { background: #EAF6F4; color: #21675F; border: 1px solid #CBE6E1; border-radius: 8px; padding: 9px 11px; font-size: 12px; font-weight: 650; }
QLabel#ClipboardPreviewStatus[state="error"] { background: #FDECEA; color: #9C302C; border-color: #F0BBB6; }
QFrame#ClipboardPreviewFrame { background: white; border: 1px solid #D5E0E9; border-radius: 10px; }
QTableWidget#ClipboardPreviewTable { background: white; color: ${text_primary}; border: none; outline: 0; gridline-color: transparent; }
QTableWidget#ClipboardPreviewTable::item { min-height: 34px; padding: 5px 8px; border-bottom: 1px solid #EDF1F4; }
QTableWidget#ClipboardPreviewTable::item:hover { background: #F2F8F7; }
QTableWidget#ClipboardPreviewTable::item:selected { background: #DFF2EE; color: ${text_primary}; }
QTableWidget#ClipboardPreviewTable QHeaderView::section { min-height: 38px; background: #F6F9FB; color: #405A73; border: none; border-bottom: 1px solid #D5E0E9; padding: 0px 9px; font-size: 11px; font-weight: 750; }
QLabel#ClipboardPreviewSummary { color: #405A73; font-size: 12px; font-weight: 650; }
QLabel#ClipboardPreviewSafety { color: #60778E; font-size: 11px; }
)",
                             values);
}

}  // namespace zorvek
