#pragma once

#include "ui_system/theme/style_template.h"

#include <QString>

namespace zorvek {

// The rule groups of the main sheet that style the widget kit and the shell, in sheet order.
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

}  // namespace zorvek
