// Base rules that every screen meets: defaults and pop-ups, the window frame, the generic
// controls and the closing rules.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// The `*` rule has the lowest specificity, so a rule with a type or an object name overrides it in
// the properties it sets, and its font family, size and colour remain wherever nothing else is
// given.
QString base_defaults_rules(const StyleValues& values) {
  // A menu item is 20px of content plus 8px above and below, 36px high. `QComboBox
  // QAbstractItemView` names two types and so outranks the single-type QListView rules, whose
  // transparent background would otherwise reach the drop-down list.
  return fill_style_template(uR"(
* { font-family: "Segoe UI Variable", "Segoe UI"; font-size: 12px; color: ${text_primary}; }
QMenu { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: 7px; padding: 6px; }
QMenu::item { background: transparent; color: ${text_primary}; border-radius: 5px; padding: 8px 28px 8px 10px; min-height: 20px; }
QMenu::item:selected { background: ${selected}; color: ${text_primary}; }
QMenu::item:disabled { color: ${disabled}; }
QMenu::separator { background: ${border_soft}; height: 1px; margin: 5px 8px; }
QMenu::indicator { width: 16px; height: 16px; }
QComboBox QAbstractItemView { background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; outline: 0; selection-background-color: ${selected}; selection-color: ${text_primary}; padding: 4px; }
QComboBox QAbstractItemView::item { background: ${page}; color: ${text_primary}; min-height: 30px; padding: 4px 8px; }
QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected { background: ${selected}; color: ${text_primary}; }
QComboBox QAbstractItemView::item:disabled { color: ${disabled}; background: ${disabled_surface}; }
QToolTip { background: ${navy_950}; color: ${text_inverse}; border: 1px solid ${navy_800}; border-radius: 5px; padding: 5px 8px; }
)",
                             values);
}

// QMainWindow is a type selector and also matches subclasses, whereas AppRoot and Card match by
// object name.
QString base_window_frame_rules(const StyleValues& values) {
  return fill_style_template(uR"(
QMainWindow, QWidget#AppRoot { background: ${app}; }
QFrame#Card { background: ${page}; border: 1px solid ${border_default}; border-radius: 9px; }
)",
                             values);
}

// The common min-height counts content only: a line edit is 30px plus 4px padding and a 1px border
// on both sides, 40px. The disabled rule sets just border-color, so width and line style stay
// those of the normal state.
QString base_generic_control_rules(const StyleValues& values) {
  // QListWidget derives from QListView, so the transparent selection reaches it too; a list that
  // is to show its selection needs a more specific `::item:selected` rule, as
  // EntityMultiSelectorList has. Header sections and the corner button draw only right and bottom
  // lines, so neighbours do not double them. The group box keeps a 10px top margin, and
  // `subcontrol-origin: margin` puts the title into it.
  return fill_style_template(uR"(
QPushButton, QToolButton, QComboBox, QLineEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit, QTimeEdit { min-height: 30px; }
QComboBox, QLineEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit, QTimeEdit, QTextEdit, QPlainTextEdit, QPushButton#SoftButton, QToolButton#SoftButton { background: ${page}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: 6px; padding: 4px 10px; }
QPushButton#SoftButton:hover, QToolButton#SoftButton:hover { background: #EEF5F8; }
QPushButton#PrimaryButton { background: ${teal_600}; color: white; border: none; border-radius: 6px; padding: 7px 16px; font-weight: 700; }
QPushButton#PrimaryButton:hover { background: #08796F; }
QPushButton:focus, QToolButton:focus, QComboBox:focus, QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QDateTimeEdit:focus, QTimeEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid ${border_focus}; }
QComboBox:disabled, QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled, QDateTimeEdit:disabled, QTimeEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled { background: ${disabled_surface}; color: ${disabled}; border-color: ${border_soft}; }
QTableView, QTableWidget { background: white; border: 1px solid ${border_default}; border-radius: 8px; color: ${text_primary}; gridline-color: ${border_default}; selection-background-color: #E8F5F3; selection-color: ${text_primary}; }
QTableView::viewport, QTableWidget::viewport { background: white; }
QHeaderView { background: #FBFCFE; }
QHeaderView::section { background: #FBFCFE; color: ${text_primary}; border: none; border-right: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; padding: 6px; font-weight: 700; }
QTableCornerButton::section { background: #FBFCFE; border: none; border-right: 1px solid ${border_default}; border-bottom: 1px solid ${border_default}; }
QListView { background: transparent; border: none; outline: 0; }
QListView::item:selected { background: transparent; }
QDialog { background: ${app}; }
QDialog QLabel#DialogTitle { font-size: 19px; font-weight: 750; }
QGroupBox { background: white; border: 1px solid ${border_default}; border-radius: 8px; margin-top: 10px; padding: 10px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0px 4px; font-weight: 700; }
)",
                             values);
}

QString base_closing_rules(const StyleValues& values) {
  // This QToolTip rule is as specific as the one in base_defaults_rules, so where both set a
  // property the later in the sheet wins; the 5px radius is set only there and remains. The
  // handle's 5px radius is half the 10px bar width, which rounds its ends fully.
  return fill_style_template(uR"(
QStatusBar { background: white; border-top: 1px solid ${border_default}; }
QScrollBar:vertical { background: #F3F6F9; width: 10px; }
QScrollBar::handle:vertical { background: #B8C5D2; border-radius: 5px; min-height: 28px; }
QToolTip { background: ${navy_900}; color: white; border: none; padding: 5px; }
)",
                             values);
}

}  // namespace zorvek
