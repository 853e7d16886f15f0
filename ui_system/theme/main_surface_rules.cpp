// Main-sheet rules of the kit's surfaces: cards and page headers, data tables, badges,
// banners, the empty state, the details panel and drawer, message boxes and the busy overlay.
#include "ui_system/theme/main_rule_groups.h"

namespace zorvek {

// Each ${name} is looked up in `values`; ${panel}, for example, comes out as #FFFFFF. The plain
// braces of the rules pass through, since fill_style_template reacts only to a brace that follows
// a dollar sign. The literal starts and ends with a line break, so rules stay apart when groups
// are joined with +.
QString main_card_rules(const StyleValues& values) {
  // The cardRole rules add a property selector to the id, so they outrank the plain card rule and
  // replace just what they name: an info card changes its background and keeps the default border.
  // An action card looks plain until hovered. metricCard sets only the radius, so it combines with
  // any role. Qt matches property selectors when it polishes a widget, so a role changed on a
  // shown card takes effect after a repolish.
  return fill_style_template(uR"(
QFrame#ZorvekCard, QFrame#ZorvekDetailsPanel { background: ${panel}; border: 1px solid ${border_default}; border-radius: ${radius_panel}; }
QFrame#ZorvekCard[cardRole="action"]:hover { background: ${hover}; border-color: ${teal_500}; }
QFrame#ZorvekCard[cardRole="info"] { background: ${info_surface}; }
QFrame#ZorvekCard[cardRole="recovery"] { background: #FFFBF4; border-color: #F2D39E; }
QFrame#ZorvekCard[metricCard="true"] { border-radius: 10px; }
QLabel#ZorvekMetricSummaryTitle { color: ${text_secondary}; font-size: ${font_status}; background: transparent; border: none; }
QLabel#ZorvekMetricSummaryValue { color: ${text_primary}; font-size: 22px; font-weight: 600; background: transparent; border: none; }
QWidget#ZorvekPageHeader, QWidget#ZorvekSectionHeader { background: transparent; }
QLabel#ZorvekPageTitle { color: ${text_primary}; font-size: ${font_page_title}; font-weight: 750; }
QLabel#ZorvekSectionTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 700; }
QLabel#ZorvekPageSubtitle { color: ${text_muted}; font-size: ${font_caption}; }
)",
                             values);
}

// Badges and banners take their shape from the id rule and their colours from the state property.
// The sets of states differ: active, inactive, disabled and count exist for badges, not for
// banners. A label with a missing or misspelt state keeps shape, padding and weight but gets no
// colours from this group.
QString main_table_badge_banner_rules(const StyleValues& values) {
  // The order of the item rules matters. :selected and :focus weigh the same, so the later one
  // wins where both set a property: a selected cell with focus keeps the ${selected} background,
  // but the 2px focus border replaces the 3px teal bar at its left. Background and alternate
  // background are both ${page}, so rows look alike even if the view alternates them. #FBFCFE is
  // no token and has to be changed in each rule that uses it.
  return fill_style_template(uR"(
QTableView#ZorvekDataTable { background: ${page}; alternate-background-color: ${page}; border: none; outline: 0; selection-background-color: ${selected}; selection-color: ${text_primary}; font-size: ${font_table_text}; font-weight: 400; }
QTableView#ZorvekDataTable::item { border: none; padding: 0px; }
QTableView#ZorvekDataTable::item:selected { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QTableView#ZorvekDataTable::item:focus { border: 2px solid ${border_focus}; }
QHeaderView#ZorvekTableHeader { background: #FBFCFE; border: none; }
QHeaderView#ZorvekTableHeader::section { background: #FBFCFE; color: ${text_primary}; border: none; border-bottom: 1px solid ${border_default}; padding: 7px 12px 7px 14px; font-size: ${font_table_header}; font-weight: 600; }
QHeaderView#ZorvekTableHeader::section:hover { background: ${hover}; }
QLabel#ZorvekStatusBadge { border-radius: ${radius_small}; padding: 5px 9px; font-size: ${font_status}; font-weight: 700; }
QLabel#ZorvekStatusBadge[state="success"], QLabel#ZorvekStatusBadge[state="active"] { background: ${success_surface}; color: ${success}; }
QLabel#ZorvekStatusBadge[state="inactive"], QLabel#ZorvekStatusBadge[state="disabled"] { background: ${disabled_surface}; color: ${text_muted}; }
QLabel#ZorvekStatusBadge[state="warning"] { background: ${warning_surface}; color: ${warning}; }
QLabel#ZorvekStatusBadge[state="danger"] { background: ${danger_surface}; color: ${danger}; }
QLabel#ZorvekStatusBadge[state="info"], QLabel#ZorvekStatusBadge[state="count"] { background: ${info_surface}; color: ${info}; }
QLabel#ZorvekBanner { border-radius: ${radius_control}; padding: 10px 12px; font-weight: 650; }
QLabel#ZorvekBanner[state="info"] { background: ${info_surface}; color: ${info}; border: 1px solid #CFE0F4; }
QLabel#ZorvekBanner[state="warning"] { background: ${warning_surface}; color: ${warning}; border: 1px solid #F0DEB1; }
QLabel#ZorvekBanner[state="danger"] { background: ${danger_surface}; color: ${danger}; border: 1px solid #F1B8B3; }
QLabel#ZorvekBanner[state="success"] { background: ${success_surface}; color: ${success}; border: 1px solid #C6E6DF; }
QFrame#ZorvekEmptyState { background: #FBFCFE; border: 1px dashed ${border_strong}; border-radius: ${radius_card}; }
QLabel#ZorvekEmptyStateTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 700; }
QLabel#ZorvekEmptyStateMessage { color: ${text_muted}; font-size: ${font_body}; }
QFrame#ZorvekTableFooter { background: #FBFCFE; border: none; border-top: 1px solid ${border_default}; border-bottom-left-radius: ${radius_card}; border-bottom-right-radius: ${radius_card}; }
QLabel#ZorvekTableCount { color: ${text_secondary}; font-size: ${font_caption}; font-weight: 600; }
QLabel#ZorvekTableFooterNote { color: ${text_muted}; font-size: 10px; }
)",
                             values);
}

// A row value is plain text until it has a tone. One rule lists the five tones and gives them the
// pill shape, at ${font_status} instead of ${font_body}, and a rule per tone adds the colours. A
// further tone must be added in both places, or it gets colours without the pill or the pill
// without colours.
QString main_details_rules(const StyleValues& values) {
  // The second rule clears background and border of labels and frames inside the panel, so the
  // panel's ${page} shows through. It weighs one id and two type names. The state and tone rules
  // weigh one id and a property selector, which counts more than type names, so a value with
  // tone="danger" keeps its fill there. detailsAction and dangerAction set different properties,
  // so one button can carry both.
  return fill_style_template(uR"(
QFrame#ZorvekMasterDataDetailsPanel { background: ${page}; border: 1px solid ${border_default}; border-radius: ${radius_card}; }
QFrame#ZorvekMasterDataDetailsPanel QLabel, QFrame#ZorvekMasterDataDetailsPanel QFrame { background: transparent; border: none; }
QLabel#ZorvekDetailsEyebrow { color: ${text_muted}; font-size: ${font_helper_text}; font-weight: 600; }
QLabel#ZorvekDetailsName { color: ${text_primary}; font-size: 18px; font-weight: 600; }
QLabel#ZorvekDetailsStatus { border-radius: ${radius_small}; padding: 4px 8px; font-size: 11px; font-weight: 600; }
QLabel#ZorvekDetailsStatus[state="active"] { background: ${success_surface}; color: ${success}; }
QLabel#ZorvekDetailsStatus[state="inactive"] { background: ${disabled_surface}; color: ${text_muted}; }
QFrame#ZorvekDetailsRow { border-bottom: 1px solid ${border_soft}; }
QLabel#ZorvekDetailsRowLabel { color: ${text_muted}; font-size: ${font_helper_text}; }
QLabel#ZorvekDetailsRowValue { color: ${text_secondary}; font-size: ${font_body}; font-weight: 500; }
QLabel#ZorvekDetailsRowValue[tone="danger"], QLabel#ZorvekDetailsRowValue[tone="warning"], QLabel#ZorvekDetailsRowValue[tone="success"], QLabel#ZorvekDetailsRowValue[tone="info"], QLabel#ZorvekDetailsRowValue[tone="neutral"] { border-radius: ${radius_small}; padding: 2px 7px; font-size: ${font_status}; font-weight: 600; }
QLabel#ZorvekDetailsRowValue[tone="danger"] { background: ${danger_surface}; color: ${danger}; }
QLabel#ZorvekDetailsRowValue[tone="warning"] { background: ${warning_surface}; color: ${warning}; }
QLabel#ZorvekDetailsRowValue[tone="success"] { background: ${success_surface}; color: ${success}; }
QLabel#ZorvekDetailsRowValue[tone="info"] { background: ${info_surface}; color: ${info}; }
QLabel#ZorvekDetailsRowValue[tone="neutral"] { background: ${disabled_surface}; color: ${text_muted}; }
QLabel#ZorvekDetailsNoSelectionTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 600; }
QLabel#ZorvekDetailsNoSelectionMessage { color: ${text_muted}; font-size: ${font_helper_text}; }
QFrame#ZorvekLinkedEntityList { border-top: 1px solid ${border_soft}; border-bottom: 1px solid ${border_soft}; }
QLabel#ZorvekLinkedEntityTitle { color: ${text_primary}; font-weight: 600; }
QLabel#ZorvekLinkedEntityCount { background: ${selected}; color: ${teal_700}; border-radius: ${radius_small}; padding: 2px 7px; font-weight: 600; }
QListWidget#ZorvekLinkedEntityItems { background: transparent; border: none; outline: 0; }
QListWidget#ZorvekLinkedEntityItems::item { border-radius: ${radius_small}; padding: 6px 8px; color: ${text_secondary}; }
QListWidget#ZorvekLinkedEntityItems::item:hover { background: ${hover}; }
QListWidget#ZorvekLinkedEntityItems::item:selected { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; }
QFrame#ZorvekMasterDataDetailsPanel QPushButton[detailsAction="true"] { min-height: 38px; text-align: left; }
QFrame#ZorvekMasterDataDetailsPanel QPushButton[dangerAction="true"] { color: ${danger}; border-color: #E9B7B3; }
QFrame#ZorvekDetailsDangerSeparator { color: ${border_default}; min-height: 1px; max-height: 1px; margin-top: 4px; }
QLabel#ZorvekDetailsNote { background: ${warning_surface}; color: ${warning}; border: 1px solid #EED9AA; border-radius: ${radius_control}; padding: 8px; font-size: 11px; }
QFrame#ZorvekDetailsDrawer { background: ${page}; border: 1px solid ${border_strong}; border-radius: ${radius_panel}; }
QLabel#ZorvekDrawerTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 600; }
QToolButton#ZorvekDetailsDrawerClose { background: ${muted}; border: 1px solid ${border_default}; border-radius: ${radius_control}; }
QToolButton#ZorvekDetailsDrawerClose:hover { background: ${hover}; }
QToolButton#ZorvekDetailsDrawerClose:focus { border: 2px solid ${border_focus}; }
)",
                             values);
}

// The box and its buttons are matched by type, so a message box without an object name gets this
// look too. qt_msgbox_label and qt_msgboxex_icon_label are the names Qt itself gives the text and
// icon labels, so their spelling must stay. The 390px minimum on the text label keeps a short
// message from making a narrow box.
QString main_message_box_rules(const StyleValues& values) {
  // :default and :hover weigh the same and :default comes later, so without the :default:hover
  // rule the default button would not change under the pointer. With both pseudo-classes that rule
  // outranks them and darkens ${teal_600} to ${teal_700}. The overlay colour is ${navy_950}
  // written out, #061A33 being 6, 26, 51, because a token carries no alpha; it does not follow a
  // change of the token.
  return fill_style_template(uR"(
QMessageBox, QMessageBox#ZorvekMessageBox { background: ${page}; border: none; }
QMessageBox QLabel#qt_msgbox_label { color: ${text_primary}; font-size: ${font_body}; min-width: 390px; }
QMessageBox QLabel#qt_msgboxex_icon_label { min-width: 48px; min-height: 48px; padding: 4px; }
QMessageBox QPushButton { min-width: 92px; min-height: ${control_default}; padding: 0px 16px; background: ${page}; color: ${text_primary}; border: 1px solid ${border_strong}; border-radius: ${radius_control}; font-weight: 600; }
QMessageBox QPushButton:hover { background: ${hover}; border-color: ${teal_500}; }
QMessageBox QPushButton:default { background: ${teal_600}; color: ${text_inverse}; border-color: ${teal_600}; }
QMessageBox QPushButton:default:hover { background: ${teal_700}; border-color: ${teal_700}; }
QMessageBox QTextEdit { min-height: 120px; max-height: 210px; background: ${muted}; color: ${text_secondary}; border: 1px solid ${border_default}; border-radius: ${radius_control}; padding: 8px; }
QWidget#ZorvekBusyOverlay { background: rgba(6, 26, 51, 0.46); border: none; }
QFrame#ZorvekBusyCard { background: ${page}; border: 1px solid ${border_strong}; border-radius: ${radius_large}; }
QLabel#ZorvekBusyIcon { background: ${selected}; border: 1px solid ${border_default}; border-radius: 12px; }
QLabel#ZorvekBusyTitle { color: ${text_primary}; font-size: ${font_section_title}; font-weight: 650; }
QLabel#ZorvekBusyDetail { color: ${text_secondary}; font-size: ${font_body}; }
QProgressBar#ZorvekBusyProgress { min-height: 7px; max-height: 7px; background: ${muted}; border: none; border-radius: 3px; }
QProgressBar#ZorvekBusyProgress::chunk { background: ${teal_600}; border-radius: 3px; }
)",
                             values);
}

}  // namespace zorvek
