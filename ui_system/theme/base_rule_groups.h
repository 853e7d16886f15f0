#pragma once

#include "ui_system/theme/style_template.h"

#include <QString>

namespace zorvek {

// The rule groups of the base stylesheet, in sheet order. Where a selector occurs in two
// groups the later one wins, so the order is part of the look.
QString base_defaults_rules(const StyleValues& values);
QString base_window_frame_rules(const StyleValues& values);
QString base_start_center_rules(const StyleValues& values);
QString base_card_panel_rules(const StyleValues& values);
QString base_generic_control_rules(const StyleValues& values);
QString base_wizard_rules(const StyleValues& values);
QString base_import_wizard_rules(const StyleValues& values);
QString base_import_center_rules(const StyleValues& values);
QString base_clipboard_preview_rules(const StyleValues& values);
QString base_new_project_start_rules(const StyleValues& values);
QString base_data_center_rules(const StyleValues& values);
QString base_entity_editor_rules(const StyleValues& values);
QString base_lesson_card_manager_rules(const StyleValues& values);
QString base_closing_rules(const StyleValues& values);

}  // namespace zorvek
