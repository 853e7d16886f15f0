// Main-sheet rules of the whole program and of the shell's header and action toolbar.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// Supplies the base styling of the program and of its top area through three independent
// functions, each passing its own rule block and the caller's values to fill_style_template. They
// share no state and can be called in any order, but the order in which their results are joined
// matters, since a later rule wins over an equally specific earlier one. The global block uses no
// object names and therefore reaches each matching widget under the sheet. The header and toolbar
// blocks start from object names, so they take effect only on widgets that carry those names.
QString main_global_rules(const StyleValues& values) {
  // The * selector has the lowest specificity, so any rule that names a font family itself
  // overrides this one. Scroll bars are styled per orientation because the thickness is a width in
  // one case and a height in the other. The 28px minimum keeps the handle large enough to grab
  // when the content is very long. Pressed follows hover because a pressed handle is normally
  // hovered too, and with equal specificity the later colour wins. Zero-sized line controls remove
  // the arrow buttons, and transparent page areas let the bar's own background show on both sides
  // of the handle.
  return fill_style_template(uR"(
* { font-family: ${font_family}; }
QScrollBar:vertical { background: ${muted}; width: 9px; margin: 0px; border: none; border-radius: 4px; }
QScrollBar:horizontal { background: ${muted}; height: 9px; margin: 0px; border: none; border-radius: 4px; }
QScrollBar::handle:vertical { background: ${border_strong}; min-height: 28px; border-radius: 4px; }
QScrollBar::handle:horizontal { background: ${border_strong}; min-width: 28px; border-radius: 4px; }
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { background: ${text_faint}; }
QScrollBar::handle:vertical:pressed, QScrollBar::handle:horizontal:pressed { background: ${text_muted}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: transparent; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)",
                             values);
}

// The header is dark, so its blocks use the inverse text and navy values instead of the page
// colours. A broad rule first gives labels anywhere inside ZorvekAppHeader inverse text and no
// background. The save-state rules with a state property outrank it, because a name plus a
// property counts for more than a name plus an extra type, and so their success and warning
// colours show. The code that owns those labels has to set state to exactly "success" or "warning"
// on both the icon and the text, and repolish them after a change, for the two to agree.
QString main_header_rules(const StyleValues& values) {
  // Navigation buttons carry a transparent 2px bottom border from the start, so the coloured line
  // on hover or when checked does not move the text. Checked follows hover and wins while the
  // pointer is over the active button. In the focus rule, border-bottom has to come after border,
  // which would otherwise reset it to 1px. A compact button is 44 to 48px wide inside, or 58 to
  // 62px with its 7px padding on both sides. The rgba tints are literals and do not follow the
  // values. The about button's 16px radius gives a circle at 32 by 32px.
  return fill_style_template(uR"(
QWidget#ZorvekAppHeader { background: ${navy_950}; border: none; }
QWidget#ZorvekAppHeader QLabel { color: ${text_inverse}; background: transparent; border: none; }
QFrame#ZorvekContextSeparator { color: ${navy_800}; }
QToolButton#ZorvekPrimaryNavButton { color: ${text_inverse_muted}; background: transparent; border: none; border-bottom: 2px solid transparent; min-height: 50px; max-height: 54px; padding: 0px 9px; font-size: ${font_primary_navigation}; font-weight: 500; }
QToolButton#ZorvekPrimaryNavButton[compact="true"] { min-width: 44px; max-width: 48px; padding: 0px 7px; }
QToolButton#ZorvekPrimaryNavButton:hover { background: rgba(114, 225, 210, 0.08); color: ${text_inverse}; border-bottom: 2px solid rgba(114, 225, 210, 0.55); }
QToolButton#ZorvekPrimaryNavButton:checked { background: rgba(114, 225, 210, 0.11); color: ${text_inverse}; border-bottom: 2px solid ${teal_500}; }
QToolButton#ZorvekPrimaryNavButton:focus { border: 1px solid ${blue_400}; border-radius: 4px; border-bottom: 2px solid ${teal_500}; }
QLabel#HeaderSchoolYear, QLabel#HeaderProjectName { color: ${text_inverse_muted}; font-size: ${font_caption}; padding: 0px 7px; }
QLabel#HeaderProjectName { color: ${text_inverse}; }
QToolButton#HeaderSaveState { background: transparent; border: 1px solid transparent; border-radius: ${radius_small}; padding: 0px 5px; }
QToolButton#HeaderSaveState:hover { background: ${navy_900}; border-color: ${teal_600}; }
QToolButton#HeaderSaveState:focus { border-color: ${blue_400}; }
QToolButton#HeaderSaveState::menu-indicator { image: none; width: 0px; }
QLabel#HeaderSaveStateIcon { background: ${header_warning}; border: none; border-radius: 4px; padding: 0px; }
QLabel#HeaderSaveStateIcon[state="success"] { background: ${header_accent}; }
QLabel#HeaderSaveStateIcon[state="warning"] { background: ${header_warning}; }
QLabel#HeaderSaveStateText { font-size: ${font_status}; font-weight: 500; padding: 0px; }
QLabel#HeaderSaveStateText[state="success"] { color: ${header_accent}; }
QLabel#HeaderSaveStateText[state="warning"] { color: ${header_warning}; }
QToolButton#ZorvekHeaderProfileButton { color: ${text_inverse}; background: ${navy_900}; border: 1px solid ${navy_800}; border-radius: ${radius_small}; padding: 0px 9px; font-size: ${font_status}; font-weight: 500; }
QToolButton#ZorvekHeaderProfileButton:hover { background: ${navy_800}; border-color: ${teal_600}; }
QToolButton#ZorvekHeaderProfileButton:focus { border: 1px solid ${blue_400}; }
QToolButton#ZorvekHeaderAboutButton { background: ${navy_900}; border: 1px solid ${navy_800}; border-radius: 16px; padding: 0px; }
QToolButton#ZorvekHeaderAboutButton:hover { background: ${navy_800}; border-color: ${teal_600}; }
QToolButton#ZorvekHeaderAboutButton:pressed { background: ${teal_700}; border-color: ${header_accent}; }
QToolButton#ZorvekHeaderAboutButton:focus { border: 1px solid ${blue_400}; }
)",
                             values);
}

// A command button contains separate icon and title labels, and these have rules of their own. The
// title repeats the text colour and has its own disabled rule, because the colour set on the
// button is not what the label's rule uses. The labels are transparent so that the button's hover
// and pressed backgrounds show through them. Sizes such as control_icon_button, radius_control and
// font_button are inserted with no unit after the placeholder, so the values themselves must carry
// one, for example "32px" and not "32".
QString main_toolbar_rules(const StyleValues& values) {
  // The command button starts with a transparent 1px border, so hover only has to recolour it and
  // the content does not shift. The state rules are equally specific and their order decides:
  // pressed overrides the hover background, focus changes only border and radius and so keeps the
  // background beneath, and disabled comes last to override the earlier text colour and
  // background. The overflow buttons use one value for minimum and maximum in both directions,
  // which fixes a square. With a value of 32px, the 1px border on each side brings it to 34 by
  // 34px.
  return fill_style_template(uR"(
QWidget#ZorvekActionToolbar { background: ${panel}; border: 1px solid ${border_default}; border-radius: ${radius_panel}; }
QFrame#ZorvekActionGroup { background: transparent; border: none; }
QToolButton#ZorvekCommandButton { background: transparent; color: ${text_primary}; border: 1px solid transparent; border-radius: ${radius_control}; padding: 0px; font-size: ${font_button}; font-weight: 500; }
QToolButton#ZorvekCommandButton:hover { background: ${hover}; border-color: #D8E7EA; }
QToolButton#ZorvekCommandButton:pressed { background: ${selected}; }
QToolButton#ZorvekCommandButton:focus { border: 1px solid ${border_focus}; border-radius: 8px; }
QToolButton#ZorvekCommandButton:disabled { color: ${disabled}; background: ${disabled_surface}; }
QLabel#ZorvekCommandIcon { background: transparent; border: none; }
QLabel#ZorvekCommandTitle { background: transparent; border: none; color: ${text_primary}; font-size: 13px; font-weight: 500; }
QLabel#ZorvekCommandTitle:disabled { color: ${disabled}; }
QToolButton#ZorvekToolbarOverflow, QToolButton#ZorvekOverflowButton { min-width: ${control_icon_button}; max-width: ${control_icon_button}; min-height: ${control_icon_button}; max-height: ${control_icon_button}; background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QToolButton#ZorvekToolbarOverflow:hover, QToolButton#ZorvekOverflowButton:hover { background: ${hover}; }
QToolButton#ZorvekToolbarOverflow:focus, QToolButton#ZorvekOverflowButton:focus { border: 1px solid ${border_focus}; }
)",
                             values);
}

}  // namespace zorvek
