#pragma once

#include "ui_system/theme/style_template.h"

#include <QString>

namespace zorvek {

// The rule groups of the main sheet, in sheet order: the widget kit and the shell first, then
// the timetable, lesson-card, planning and rules screens, then the data center, import,
// output, update and about screens.
QString main_global_rules(const StyleValues& values);
QString main_header_rules(const StyleValues& values);
QString main_toolbar_rules(const StyleValues& values);
QString main_button_rules(const StyleValues& values);
QString main_check_box_rules(const StyleValues& values);
QString main_icon_button_rules(const StyleValues& values);
QString main_input_rules(const StyleValues& values);
QString main_card_rules(const StyleValues& values);
QString main_table_badge_banner_rules(const StyleValues& values);
QString main_details_rules(const StyleValues& values);
QString main_spin_box_rules(const StyleValues& values);
QString main_message_box_rules(const StyleValues& values);
QString main_timetable_toolbar_rules(const StyleValues& values);
QString main_timetable_view_rules(const StyleValues& values);
QString main_lesson_card_rules(const StyleValues& values);
QString main_rule_and_planning_rules(const StyleValues& values);
QString main_checks_and_dialog_rules(const StyleValues& values);
QString main_timetable_zoom_and_priority_rules(const StyleValues& values);
QString main_import_assignment_rules(const StyleValues& values);
QString main_update_and_about_rules(const StyleValues& values);
QString main_data_center_navigation_rules(const StyleValues& values);
QString main_output_center_rules(const StyleValues& values);
QString main_data_center_surface_rules(const StyleValues& values);

}  // namespace zorvek
