// Main-sheet rules of the kit's controls: buttons, check boxes, icon buttons, segments,
// input fields and spin boxes.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// Styles buttons in layers: a rule by object name sets the shared shape, then the sizeVariant,
// uiRole and accent properties refine it. These are dynamic properties, so a change made after the
// sheet has been applied shows only once the widget's style is re-polished. The compact and large
// sizes set min-height and max-height to the same value and so fix the height, while the default
// size sets only a minimum.
QString main_button_rules(const StyleValues& values) {
  // Qt counts each property test and each pseudo-state equally. A primary button with
  // accent="blue" matches two property tests, which ties with primary plus :hover, and the accent
  // rule comes later, so its colour would stay put under the pointer; the accent needs its own
  // three-condition hover rule. Focus and disabled carry one condition, the same as a lone uiRole
  // rule, and therefore have to stay below the role rules. The focus rule also covers tool buttons
  // and fields whose resting look is set in main_icon_button_rules and main_input_rules.
  return fill_style_template(uR"(
QPushButton#ZorvekButton, QToolButton#ZorvekSplitButton { min-height: ${button_min_default}; border-radius: ${radius_control}; padding: 0px 16px; font-size: ${font_button}; font-weight: 500; }
QPushButton#ZorvekButton[sizeVariant="compact"] { min-height: ${button_min_compact}; max-height: ${button_min_compact}; padding: 0px 14px; }
QPushButton#ZorvekButton[sizeVariant="large"] { min-height: ${button_min_large}; max-height: ${button_min_large}; padding: 0px 18px; }
QPushButton#ZorvekButton[uiRole="primary"] { background: ${teal_600}; color: ${text_inverse}; border: 1px solid ${teal_600}; }
QPushButton#ZorvekButton[uiRole="primary"]:hover { background: ${teal_700}; }
QPushButton#ZorvekButton[uiRole="primary"][accent="blue"] { background: ${blue_500}; border-color: ${blue_500}; }
QPushButton#ZorvekButton[uiRole="primary"][accent="blue"]:hover { background: ${blue_600}; }
QPushButton#ZorvekButton[uiRole="primary"][accent="recovery"] { background: ${recovery}; border-color: ${recovery}; }
QPushButton#ZorvekButton[uiRole="primary"][accent="recovery"]:hover { background: ${recovery_hover}; }
QPushButton#ZorvekButton[uiRole="secondary"], QToolButton#ZorvekSplitButton[uiRole="secondary"] { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; }
QPushButton#ZorvekButton[uiRole="secondary"]:hover, QPushButton#ZorvekButton[uiRole="tertiary"]:hover, QPushButton#ZorvekButton[uiRole="ghost"]:hover { background: ${hover}; }
QPushButton#ZorvekButton[uiRole="tertiary"], QPushButton#ZorvekButton[uiRole="ghost"] { background: transparent; color: ${text_secondary}; border: 1px solid transparent; }
QPushButton#ZorvekButton[uiRole="danger"] { background: ${danger_surface}; color: ${danger}; border: 1px solid #F1B8B3; }
QPushButton#ZorvekButton[uiRole="danger"]:hover { background: #FAD9D6; border-color: #E49A94; }
QPushButton#ZorvekButton:focus, QToolButton#ZorvekSplitButton:focus, QToolButton#ZorvekIconButton:focus, QToolButton#ZorvekFilterButton:focus, QToolButton#ZorvekOverflowButton:focus, QLineEdit#ZorvekTextField:focus, QLineEdit#ZorvekSearchField:focus, QComboBox#ZorvekComboField:focus { border: 1px solid ${border_focus}; }
QPushButton#ZorvekButton:disabled { background: ${disabled_surface}; color: ${disabled}; border-color: ${border_soft}; }
)",
                             values);
}

// The QCheckBox selectors carry no object name, so they reach every check box under the widget
// that holds the sheet. The popup of the checkable combo is an item view, which those selectors do
// not match, so its indicator rules repeat the same values; change both sets together to keep the
// two looks alike.
QString main_check_box_rules(const StyleValues& values) {
  // No tick image is set: the checked state is a teal fill inside a 4px pale frame. It follows
  // hover so that the frame colour holds under the pointer. Disabled comes last and replaces only
  // colours, so a disabled checked box still differs from an unchecked one by its 4px frame
  // against 1px.
  return fill_style_template(uR"(
QCheckBox { color: ${text_secondary}; spacing: 8px; font-size: ${font_body}; }
QCheckBox::indicator { width: 16px; height: 16px; background: ${page}; border: 1px solid ${border_strong}; border-radius: 4px; }
QCheckBox::indicator:hover { background: ${hover}; border-color: ${teal_500}; }
QCheckBox::indicator:checked { background: ${teal_600}; border: 4px solid #CDEAE6; border-radius: 4px; }
QCheckBox::indicator:disabled { background: ${disabled_surface}; border-color: ${border_soft}; }
QAbstractItemView#ZorvekCheckableComboPopup { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; selection-background-color: ${hover}; selection-color: ${text_primary}; outline: 0; }
QAbstractItemView#ZorvekCheckableComboPopup::item { min-height: 34px; padding: 2px 8px; }
QAbstractItemView#ZorvekCheckableComboPopup::indicator { width: 16px; height: 16px; background: ${page}; border: 1px solid ${border_strong}; border-radius: 4px; }
QAbstractItemView#ZorvekCheckableComboPopup::indicator:hover { background: ${hover}; border-color: ${teal_500}; }
QAbstractItemView#ZorvekCheckableComboPopup::indicator:checked { background: ${teal_600}; border: 4px solid #CDEAE6; border-radius: 4px; }
)",
                             values);
}

// Covers the three kinds of tool button that share one look, and the segmented control with its
// segments. The focus border of the tool buttons is not here but in the shared focus rule of
// main_button_rules.
QString main_icon_button_rules(const StyleValues& values) {
  // Ghost buttons and resting segments make the border transparent instead of removing it, which
  // keeps its 1px of space, so a segment does not change size when the focus border appears.
  // Segment focus sets only the border and radius, so a checked segment keeps its teal fill while
  // focused.
  return fill_style_template(uR"(
QToolButton#ZorvekIconButton, QToolButton#ZorvekFilterButton, QToolButton#ZorvekOverflowButton { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QToolButton#ZorvekIconButton:hover, QToolButton#ZorvekFilterButton:hover, QToolButton#ZorvekOverflowButton:hover { background: ${hover}; }
QToolButton#ZorvekIconButton:disabled, QToolButton#ZorvekFilterButton:disabled, QToolButton#ZorvekOverflowButton:disabled { background: ${disabled_surface}; border-color: ${border_soft}; }
QToolButton#ZorvekIconButton[uiRole="ghost"] { background: transparent; border-color: transparent; }
QWidget#ZorvekSegmentedControl { background: ${muted}; border: 1px solid ${border_default}; border-radius: ${radius_control}; padding: 2px; }
QPushButton#ZorvekSegmentButton { background: transparent; color: ${text_secondary}; border: 1px solid transparent; padding: 0px 17px; font-size: ${font_button}; font-weight: 500; }
QPushButton#ZorvekSegmentButton:checked { background: ${teal_600}; color: ${text_inverse}; border-radius: ${radius_small}; }
QPushButton#ZorvekSegmentButton:focus { border: 1px solid ${border_focus}; border-radius: 6px; }
)",
                             values);
}

// Gives the text, search, combo and multi-line fields one base look and layers their states over
// it. readOnly is a built-in property of QLineEdit and QTextEdit, but QComboBox has none, so the
// combo rule matches only if the code sets a property of that name on the widget.
QString main_input_rules(const StyleValues& values) {
  // State order matters because the rules tie in specificity. A field that is both invalid and
  // read-only keeps the danger border, which the read-only rule does not set, but takes the later
  // muted background. For the combo, 40px of right padding keeps text clear of the 38px drop-down;
  // the native arrow is reduced to nothing, and a separate caret label has its own rules. The
  // search field's padding-left must follow the shared padding shorthand, which would otherwise
  // reset it.
  return fill_style_template(uR"(
QLineEdit#ZorvekTextField, QLineEdit#ZorvekSearchField, QComboBox#ZorvekComboField, QTextEdit#ZorvekTextArea { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; padding: 0px 11px; selection-background-color: ${selected}; selection-color: ${text_primary}; font-size: 13px; font-weight: 400; }
QLineEdit#ZorvekSearchField { padding-left: 7px; }
QLineEdit#ZorvekTextField[sizeVariant="compact"], QLineEdit#ZorvekSearchField[sizeVariant="compact"], QComboBox#ZorvekComboField[sizeVariant="compact"] { min-height: ${control_compact}; max-height: ${control_compact}; }
QComboBox#ZorvekComboField { padding-right: 40px; }
QComboBox#ZorvekComboField::drop-down { width: 38px; border: none; background: transparent; }
QComboBox#ZorvekComboField::down-arrow { image: none; width: 0px; height: 0px; }
QLabel#ZorvekComboCaret { background: ${selected_blue}; border: 1px solid ${border_default}; border-radius: ${radius_small}; }
QLabel#ZorvekComboCaret:disabled { background: ${disabled_surface}; border-color: ${border_soft}; }
QLineEdit#ZorvekTextField[invalid="true"], QLineEdit#ZorvekSearchField[invalid="true"], QComboBox#ZorvekComboField[invalid="true"], QTextEdit#ZorvekTextArea[invalid="true"] { border: 1px solid ${danger}; background: ${danger_surface}; }
QLineEdit#ZorvekTextField[readOnly="true"], QLineEdit#ZorvekSearchField[readOnly="true"], QComboBox#ZorvekComboField[readOnly="true"], QTextEdit#ZorvekTextArea[readOnly="true"] { background: ${muted}; color: ${text_secondary}; }
QLineEdit#ZorvekTextField:disabled, QLineEdit#ZorvekSearchField:disabled, QComboBox#ZorvekComboField:disabled { background: ${disabled_surface}; color: ${disabled}; }
QFrame#ZorvekDateControl { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QLabel#ZorvekDateControlText { background: transparent; border: none; color: ${text_primary}; font-size: 13px; font-weight: 600; }
QLabel#ZorvekDateControlIcon, QFrame#ZorvekFilterBar { background: transparent; border: none; }
)",
                             values);
}

// These selectors name only widget types, so they apply to every spin box and date or time editor
// the sheet reaches. Their low specificity lets any rule with an object name override them, as the
// ExportValidityDate and ScheduleProfileTimeEdit rules do.
QString main_spin_box_rules(const StyleValues& values) {
  // The 34px right padding exceeds the 28px button width by 6px, which keeps the text off the
  // buttons. In each button rule border: none has to precede the single-side borders, or it would
  // erase them. Each button rounds only its outer corner, to follow the field's edge.
  return fill_style_template(uR"(
QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit, QTimeEdit { padding-right: 34px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button, QDateTimeEdit::up-button, QTimeEdit::up-button { subcontrol-origin: border; subcontrol-position: top right; width: 28px; background: ${muted}; border: none; border-left: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; border-top-right-radius: ${radius_control}; }
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button, QDateTimeEdit::down-button, QTimeEdit::down-button { subcontrol-origin: border; subcontrol-position: bottom right; width: 28px; background: ${muted}; border: none; border-left: 1px solid ${border_default}; border-bottom-right-radius: ${radius_control}; }
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QDateEdit::up-button:hover, QDateTimeEdit::up-button:hover, QTimeEdit::up-button:hover, QSpinBox::down-button:hover, QDoubleSpinBox::down-button:hover, QDateEdit::down-button:hover, QDateTimeEdit::down-button:hover, QTimeEdit::down-button:hover { background: ${selected}; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow, QDateTimeEdit::up-arrow, QTimeEdit::up-arrow { image: ${url_caret_up}; width: 9px; height: 9px; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow, QTimeEdit::down-arrow { image: ${url_caret_down}; width: 9px; height: 9px; }
)",
                             values);
}

}  // namespace zorvek
