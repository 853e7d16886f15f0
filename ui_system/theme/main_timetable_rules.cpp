// Main-sheet rules of the timetable editor: control row and view toolbar, full view,
// interaction bar, card shelf and zoom control.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// The mode and density selectors are the same kind of segmented control, told apart by a property.
// Equal min-width and max-width fix the density selector at 252px, or at 222px with
// compact="true", so the two numbers change together. The compact rules win through their
// additional property selector, not through their place in the text; for density they also cut the
// segment padding from 10 to 7px and the font from 12 to 11px.
QString main_timetable_toolbar_rules(const StyleValues& values) {
  // The toggle's state rules weigh the same, so order decides: hover covers the expanded look,
  // pressed then replaces the hover background, and focus takes the border. The expanded
  // background is ${header_accent} written out at 10% opacity, #72E1D2 being 114, 225, 210. View
  // buttons keep a transparent 3px bottom border at rest, so the text does not jump when :checked
  // colours it. In their focus rule border-bottom must follow border, because the shorthand sets
  // all four sides.
  return fill_style_template(uR"(
QWidget#ZorvekTimetableControlRow { background: ${panel}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QToolButton#ZorvekTimetableControlsToggle { color: ${text_inverse}; background: ${navy_900}; border: 1px solid ${navy_800}; border-radius: ${radius_small}; padding: 0px 9px; font-size: ${font_status}; font-weight: 500; }
QToolButton#ZorvekTimetableControlsToggle[controlsExpanded="true"] { background: rgba(114, 225, 210, 0.10); border-color: ${teal_600}; }
QToolButton#ZorvekTimetableControlsToggle:hover { background: ${navy_800}; border-color: ${header_accent}; }
QToolButton#ZorvekTimetableControlsToggle:pressed { background: ${teal_700}; }
QToolButton#ZorvekTimetableControlsToggle:focus { border: 1px solid ${blue_400}; }
QFrame#TimetableToolbarSeparator { background: ${border_default}; border: none; }
QWidget#TimetableViewTypeControl { background: transparent; border: none; }
QToolButton#TimetableViewTypeButton { background: transparent; color: ${text_secondary}; border: none; border-bottom: 3px solid transparent; padding: 0px 11px; font-size: ${font_button}; font-weight: 500; }
QToolButton#TimetableViewTypeButton:hover { background: ${hover}; color: ${text_primary}; }
QToolButton#TimetableViewTypeButton:checked { color: ${teal_700}; border-bottom: 3px solid ${teal_600}; font-weight: 650; }
QToolButton#TimetableViewTypeButton:focus { border: 1px solid ${border_focus}; border-bottom: 3px solid ${teal_600}; border-radius: ${radius_small}; }
QToolButton#TimetableViewTypeButton[compact="true"] { padding: 0px 7px; }
QToolButton#TimetableTargetSelector { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; padding: 0px 30px 0px 10px; text-align: left; font-size: ${font_button}; font-weight: 500; }
QToolButton#TimetableTargetSelector:hover { background: ${hover}; border-color: ${teal_500}; }
QToolButton#TimetableTargetSelector:focus { border: 2px solid ${border_focus}; }
QLabel#TimetableTargetCaret { background: transparent; border: none; }
QFrame#TimetableTargetPopover { background: ${page}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; }
QLineEdit#TimetableTargetSearch { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_small}; }
QListWidget#TimetableTargetList { background: ${page}; color: ${text_primary}; border: none; outline: 0; padding: 2px; }
QListWidget#TimetableTargetList::item { min-height: 34px; border-radius: ${radius_small}; padding: 0px 8px; }
QListWidget#TimetableTargetList::item:hover { background: ${hover}; }
QListWidget#TimetableTargetList::item:selected { background: ${selected}; color: ${text_primary}; }
QFrame#TimetableFullViewChip { background: ${muted}; border: 1px solid ${border_soft}; border-radius: ${radius_control}; }
QLabel#TimetableFullViewChipIcon, QLabel#TimetableFullViewChipLabel { background: transparent; border: none; color: ${text_secondary}; font-size: ${font_button}; font-weight: 500; }
QWidget#ZorvekSegmentedControl[toolbarModeSelector="true"] QPushButton#ZorvekSegmentButton { padding: 0px 15px; font-weight: 550; }
QWidget#ZorvekSegmentedControl[toolbarModeSelector="true"][compact="true"] QPushButton#ZorvekSegmentButton { padding: 0px 10px; }
QWidget#ZorvekSegmentedControl[fullViewDensitySelector="true"] { min-width: 252px; max-width: 252px; }
QWidget#ZorvekSegmentedControl[fullViewDensitySelector="true"] QPushButton#ZorvekSegmentButton { padding: 0px 10px; font-size: 12px; }
QWidget#ZorvekSegmentedControl[fullViewDensitySelector="true"][compact="true"] { min-width: 222px; max-width: 222px; }
QWidget#ZorvekSegmentedControl[fullViewDensitySelector="true"][compact="true"] QPushButton#ZorvekSegmentButton { padding: 0px 7px; font-size: 11px; }
QComboBox#ZorvekComboField[timetableToolbarCombo="true"] { padding: 0px 34px 0px 10px; font-weight: 500; }
QComboBox#ZorvekComboField[timetableToolbarCombo="true"]:hover { background: ${hover}; border-color: ${teal_500}; }
QComboBox#ZorvekComboField[timetableToolbarCombo="true"]::drop-down { width: 0px; border: none; background: transparent; }
)",
                             values);
}

// contextKind switches the look of the shelf context: target recolours the top stripe from
// ${teal_500} to ${blue_500} and leaves its 2px width, while idle shows the value at 12px and
// weight 400 instead of 13px and 650. A frame with another value, or none, gets the teal stripe
// and the heavier value text. A change on a shown frame needs a repolish to take effect.
QString main_timetable_view_rules(const StyleValues& values) {
  // The rule for labels in the shelf context clears background and border. The QuickInfo label
  // rules name a second id and so outrank it wherever they stand, which is how the badge gets its
  // fill and the hint its top line. For the pin button order counts: :checked follows :hover with
  // equal weight, so a checked button keeps ${selected} under the pointer. border-top has to come
  // after border, or the 1px shorthand would overwrite the 2px stripe.
  return fill_style_template(uR"(
QTableView#AggregateTimetableView { background: ${page}; alternate-background-color: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; gridline-color: ${border_soft}; selection-background-color: ${selected}; selection-color: ${text_primary}; font-size: 10px; }
QTableView#AggregateTimetableView QHeaderView::section { background: ${muted}; color: ${text_secondary}; border: none; border-right: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; padding: 3px; font-size: 10px; font-weight: 600; }
QFrame#TimetableInteractionBar { background: ${page}; border: 1px solid ${border_default}; border-top: 2px solid ${teal_500}; border-radius: 0px; }
QFrame#TimetableShelfContext { background: ${panel}; color: ${text_primary}; border: 1px solid ${border_default}; border-top: 2px solid ${teal_500}; border-radius: ${radius_card}; }
QFrame#TimetableShelfContext QLabel { background: transparent; color: ${text_primary}; border: none; font-size: 11px; }
QFrame#TimetableShelfContext QLabel#QuickInfoHeading { color: ${text_secondary}; font-size: 10px; font-weight: 600; }
QFrame#TimetableShelfContext QLabel#QuickInfoBadge { background: ${selected}; color: ${teal_700}; border: 1px solid ${teal_500}; border-radius: 7px; padding: 2px 7px; font-size: 10px; font-weight: 600; }
QFrame#TimetableShelfContext QLabel#QuickInfoValue { color: ${text_primary}; font-size: 13px; font-weight: 650; padding: 2px 0px 4px 0px; }
QFrame#TimetableShelfContext QLabel#QuickInfoHint { color: ${text_secondary}; font-size: 10px; border-top: 1px solid ${border_soft}; padding-top: 4px; }
QFrame#TimetableShelfContext QToolButton#QuickInfoPinButton { background: ${page}; color: ${text_secondary}; border: 1px solid ${border_default}; border-radius: 14px; padding: 5px; }
QFrame#TimetableShelfContext QToolButton#QuickInfoPinButton:hover { background: ${hover}; border-color: ${border_strong}; }
QFrame#TimetableShelfContext QToolButton#QuickInfoPinButton:checked { background: ${selected}; color: ${teal_700}; border-color: ${teal_500}; }
QFrame#TimetableShelfContext[contextKind="target"] { border-top-color: ${blue_500}; }
QFrame#TimetableShelfContext[contextKind="idle"] QLabel#QuickInfoValue { color: ${text_secondary}; font-size: 12px; font-weight: 400; }
QWidget#BottomCardDrawer, QWidget#LessonCardDrawerPanel { background: ${page}; border-top: 1px solid ${border_default}; }
QWidget#LessonCardDrawerPanel QListView#LessonCardList { background: ${muted}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QWidget#LessonCardDrawerPanel QWidget#LessonRelationIconBar { background: ${page}; border: none; }
)",
                             values);
}

// Equal min-height and max-height hold the picker's content at 30px; Qt adds the border outside
// these limits. The menu-indicator rule removes the arrow that Qt draws on a tool button with a
// menu, by an empty image and zero size. The button and the picker's text label both state 13px
// and weight 400, so a change of the text size has to be made in both.
QString main_lesson_card_rules(const StyleValues& values) {
  // The two lists treat selection differently. In the picker list it shares one rule with hover,
  // so a selected row looks like a hovered one. The filter list gives it its own background and a
  // 3px bar, and as that rule follows :hover with the same weight, a selected row keeps them under
  // the pointer. The picker button's :disabled rule stands after hover and focus for the same
  // reason: its colours must win.
  return fill_style_template(uR"(
QToolButton#ZorvekMultiEntityPicker { min-height: 30px; max-height: 30px; background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; padding: 0px 40px 0px 11px; text-align: left; font-size: 13px; font-weight: 400; }
QToolButton#ZorvekMultiEntityPicker:hover { background: ${hover}; border-color: ${teal_600}; }
QToolButton#ZorvekMultiEntityPicker:focus { border: 2px solid ${border_focus}; }
QToolButton#ZorvekMultiEntityPicker:disabled { background: ${disabled_surface}; color: ${disabled}; border-color: ${border_default}; }
QToolButton#ZorvekMultiEntityPicker::menu-indicator { image: none; width: 0px; height: 0px; }
QLabel#ZorvekMultiEntityPickerText { background: transparent; color: ${text_primary}; border: none; font-size: 13px; font-weight: 400; }
QMenu#ZorvekMultiEntityPickerMenu { padding: 4px; }
QListWidget#ZorvekMultiEntityPickerList { background: ${page}; color: ${text_primary}; border: none; border-radius: 0px; outline: 0; }
QListWidget#ZorvekMultiEntityPickerList::item { min-height: 32px; padding: 2px 8px; border: none; border-radius: ${radius_small}; }
QListWidget#ZorvekMultiEntityPickerList::item:hover, QListWidget#ZorvekMultiEntityPickerList::item:selected { background: ${hover}; color: ${text_primary}; }
QListWidget#ZorvekMultiEntityPickerList::item:disabled { color: ${disabled}; }
QListWidget#LessonCardBoundedFilterList { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; outline: 0; }
QListWidget#LessonCardBoundedFilterList::item { min-height: 32px; padding: 1px 10px; border: none; border-radius: ${radius_small}; }
QListWidget#LessonCardBoundedFilterList::item:hover { background: ${hover}; color: ${teal_700}; }
QListWidget#LessonCardBoundedFilterList::item:selected { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
)",
                             values);
}

// The sizes have to fit together. A zoom button is 22px plus a 1px border above and below, 24px in
// a control of at most 28px. The zoom handle is 12px plus two 2px borders, 16px, so its 7px radius
// stays below half. The priority handle is 16 + 4 = 20px with a 9px radius and fits into the
// slider's 24px minimum.
QString main_timetable_zoom_and_priority_rules(const StyleValues& values) {
  // The negative top and bottom margins let a handle stick out of its groove, which is just 3 or
  // 5px high and would otherwise bound it. The zoom button has a transparent border at rest, so
  // hover and focus recolour it without moving the text; :disabled comes last and clears
  // background and border again. sub-page fills the zoom groove before the handle; the priority
  // slider has no such rule here.
  return fill_style_template(uR"(
QFrame#TimetableZoomControl { background: transparent; border: none; max-height: 28px; }
QToolButton#TimetableZoomButton { background: transparent; color: ${text_secondary}; border: 1px solid transparent; border-radius: ${radius_small}; font-size: 17px; font-weight: 600; padding: 0px; min-height: 22px; max-height: 22px; }
QToolButton#TimetableZoomButton:hover { background: ${hover}; color: ${teal_700}; border-color: ${border_default}; }
QToolButton#TimetableZoomButton:focus { border-color: ${border_focus}; }
QToolButton#TimetableZoomButton:disabled { color: ${disabled}; background: transparent; border-color: transparent; }
QSlider#TimetableZoomSlider::groove:horizontal { background: ${border_default}; height: 3px; border-radius: 1px; }
QSlider#TimetableZoomSlider::sub-page:horizontal { background: ${teal_600}; height: 3px; border-radius: 1px; }
QSlider#TimetableZoomSlider::handle:horizontal { background: ${page}; border: 2px solid ${teal_600}; width: 12px; height: 12px; margin: -6px 0px; border-radius: 7px; }
QSlider#TimetableZoomSlider::handle:horizontal:hover { background: ${selected}; border-color: ${teal_700}; }
QSlider#RulePrioritySlider { min-height: 24px; }
QSlider#RulePrioritySlider::groove:horizontal { background: ${border_default}; height: 5px; border-radius: 2px; }
QSlider#RulePrioritySlider::handle:horizontal { background: ${page}; border: 2px solid ${teal_600}; width: 16px; height: 16px; margin: -7px 0px; border-radius: 9px; }
QSlider#RulePrioritySlider::handle:horizontal:hover, QSlider#RulePrioritySlider::handle:horizontal:focus { background: ${selected}; border-color: ${teal_700}; }
QLabel#RulePriorityValue { color: ${text_primary}; font-weight: 600; }
QLabel#RulePriorityHelp, QLabel#RulePriorityScale { color: ${text_muted}; font-size: ${font_status}; }
QLabel#TimetableZoomValue { background: transparent; color: ${text_muted}; border: none; font-size: ${font_status}; font-weight: 600; padding: 0px; }
)",
                             values);
}

}  // namespace zorvek
