/*
 * Builds the base sheet by filling each rule group from one shared table of values and joining the
 * results.
 */
#include "ui_system/theme/styles.h"

#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

QString base_stylesheet() {
  const StyleValues values = style_values();
  // Order counts: of two equally specific rules Qt applies the later, so moving a group can change
  // looks.
  return base_defaults_rules(values) + base_window_frame_rules(values) + base_start_center_rules(values) +
         base_card_panel_rules(values) + base_generic_control_rules(values) + base_wizard_rules(values) +
         base_import_wizard_rules(values) + base_import_center_rules(values) + base_clipboard_preview_rules(values) +
         base_new_project_start_rules(values) + base_data_center_rules(values) + base_entity_editor_rules(values) +
         base_lesson_card_manager_rules(values) + base_closing_rules(values);
}

}  // namespace zorvek
