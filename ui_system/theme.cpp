/*
 * Turns the design tokens into a QPalette and into the text of the application stylesheet. The
 * palette is read from one table with a normal and a disabled column, while the stylesheet joins
 * the base sheet with the main rule groups. Both functions only return their result; applying it
 * is left to the caller.
 */
#include "ui_system/theme.h"

#include "ui_system/theme/main_rule_groups.h"
#include "ui_system/theme/styles.h"
#include "ui_system/tokens.h"

#include <QColor>

#include <array>

namespace zorvek {

namespace {

struct PaletteEntry {
  QPalette::ColorRole role;
  QLatin1String normal;
  QLatin1String disabled;
};

// The array size must match the number of rows: a row too many does not compile, and a row too few
// leaves a zeroed entry, whose role 0 is WindowText and whose empty text gives an invalid colour.
constexpr std::array<PaletteEntry, 20> PALETTE_TABLE{{
    {QPalette::Window, COLORS.app, COLORS.app},
    {QPalette::WindowText, COLORS.text_primary, COLORS.disabled},
    {QPalette::Base, COLORS.page, COLORS.disabled_surface},
    {QPalette::AlternateBase, COLORS.muted, COLORS.disabled_surface},
    {QPalette::ToolTipBase, COLORS.navy_950, COLORS.navy_950},
    {QPalette::ToolTipText, COLORS.text_inverse, COLORS.text_inverse},
    {QPalette::Text, COLORS.text_primary, COLORS.disabled},
    {QPalette::Button, COLORS.page, COLORS.disabled_surface},
    {QPalette::ButtonText, COLORS.text_primary, COLORS.disabled},
    {QPalette::BrightText, COLORS.text_inverse, COLORS.text_inverse},
    {QPalette::Light, COLORS.page, COLORS.page},
    {QPalette::Midlight, COLORS.border_soft, COLORS.border_soft},
    {QPalette::Dark, COLORS.border_strong, COLORS.border_strong},
    {QPalette::Mid, COLORS.border_default, COLORS.border_default},
    {QPalette::Shadow, COLORS.navy_950, COLORS.navy_950},
    {QPalette::Highlight, COLORS.selected, COLORS.border_soft},
    {QPalette::HighlightedText, COLORS.text_primary, COLORS.disabled},
    {QPalette::Link, COLORS.blue_600, COLORS.blue_600},
    {QPalette::LinkVisited, COLORS.purple_500, COLORS.purple_500},
    {QPalette::PlaceholderText, COLORS.text_faint, COLORS.disabled},
}};

QString main_stylesheet() {
  const StyleValues values = style_values();
  // Order counts, because between equally specific rules the later one wins.
  return main_global_rules(values) + main_header_rules(values) + main_toolbar_rules(values) +
         main_button_rules(values) + main_check_box_rules(values) + main_icon_button_rules(values) +
         main_input_rules(values) + main_card_rules(values) + main_table_badge_banner_rules(values) +
         main_details_rules(values) + main_spin_box_rules(values) + main_message_box_rules(values) +
         main_timetable_toolbar_rules(values) + main_timetable_view_rules(values) + main_lesson_card_rules(values) +
         main_rule_and_planning_rules(values) + main_checks_and_dialog_rules(values) +
         main_timetable_zoom_and_priority_rules(values) + main_import_assignment_rules(values) +
         main_update_and_about_rules(values) + main_data_center_navigation_rules(values) +
         main_output_center_rules(values) + main_data_center_surface_rules(values);
}

}  // namespace

QPalette light_application_palette() {
  QPalette palette;
  // Disabled is left out here and takes its own column below: WindowText is text_primary in these
  // two groups and COLORS.disabled in the third.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (const PaletteEntry& entry : PALETTE_TABLE) {
      palette.setColor(group, entry.role, QColor::fromString(entry.normal));
    }
  }
  for (const PaletteEntry& entry : PALETTE_TABLE) {
    palette.setColor(QPalette::Disabled, entry.role, QColor::fromString(entry.disabled));
  }
  return palette;
}

// The main sheet comes second so that it wins over equally specific base rules.
QString application_stylesheet() { return base_stylesheet() + QLatin1Char('\n') + main_stylesheet(); }

}  // namespace zorvek
