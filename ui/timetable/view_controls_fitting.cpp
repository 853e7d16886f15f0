// The full view's selectors in the control row and the condensation the row's fitting to the
// window width asks for: which of the full and the condensed controls show in either scope.
#include "ui/timetable/control_row_choices.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"

namespace zorvek {

bool ViewControls::is_condensed() const { return fitting_->is_condensed(); }

// --- Layout, grades and density ----------------------------------------------------------

void ViewControls::set_full_view_layout(const QString& layout_mode) {
  layout_choice_->set_layout(layout_mode);
  density_choice_->apply_chip_rule(full_view_, is_condensed(), !layout_choice_->is_day_class());
  apply_layout_controls();
  fitting_->fit();
}

void ViewControls::set_full_view_grades(const QStringList& grade_keys) { layout_choice_->set_grades(grade_keys); }

void ViewControls::set_full_view_density(const QString& density) { density_choice_->set_density(density); }

// --- Visibility rules --------------------------------------------------------------------

void ViewControls::apply_layout_controls() {
  layout_choice_->show_for(full_view_, is_condensed());
  // The days-by-classes layout always shows classes: the kind tabs give way to its grades.
  const bool kinds = !full_view_ || !layout_choice_->is_day_class();
  view_type_control_->setVisible(kinds);
  mode_separator_->setVisible(kinds);
}

void ViewControls::apply_full_view_condensation() {
  const bool condensed = is_condensed();
  density_choice_->apply_chip_rule(full_view_, condensed, !layout_choice_->is_day_class());
  apply_layout_controls();
  density_choice_->show_for(full_view_, condensed);
  actions_->show_condensed(condensed);
}

// --- Width mode --------------------------------------------------------------------------

void ViewControls::apply_width_mode(int width) {
  fitting_->set_width(width);
  const bool compact = fitting_->is_compact();
  mark_segments_compact(*scope_selector_, compact);
  density_choice_->set_compact(compact);
  layout_choice_->set_compact(compact);
  view_type_control_->set_compact(compact);
  apply_full_view_condensation();
  target_selector->setMinimumWidth(compact ? 156 : 178);
  target_selector->setMaximumWidth(compact ? 190 : 230);
  // Wide enough for its longest choice, "Szín: automatikus", beside its caret.
  colour_selector_->setMinimumWidth(156);
  colour_selector_->setMaximumWidth(172);
  setProperty("compact", compact);
  repolish(this);
  fitting_->fit();
}

}  // namespace zorvek
