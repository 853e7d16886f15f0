// The full view's selectors in the control row and the fitting of the row (in either scope) to the window
// width: the full controls, then the condensed ones (combos, actions in the overflow menu),
// then icon-only kind tabs, then the room command by its icon, each stage taken only when the
// one before does not fit.
#include "ui/timetable/grade_multi_select_field.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/responsive.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace zorvek {

namespace {

void check_segment(SegmentedControl* control, const QString& key) {
  QPushButton* segment = control->button(key);
  if (!segment || segment->isChecked()) return;
  const QSignalBlocker blocker(control->group());
  segment->setChecked(true);
}

void set_current_quietly(ComboField* combo, const QString& value) {
  const int index = combo->findData(value);
  if (index < 0 || index == combo->currentIndex()) return;
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index);
}

void mark_compact(SegmentedControl* control, bool compact) {
  control->setProperty("compact", compact);
  repolish(control);
  for (const auto& [key, segment] : control->buttons()) {
    segment->setProperty("compact", compact);
    repolish(segment);
  }
}

QString normalised_layout(const QString& layout_mode) {
  return layout_mode == u"day_class" ? QStringLiteral("day_class") : QStringLiteral("weekly");
}

}  // namespace

bool ViewControls::is_condensed() const {
  if (!applied_width_) return false;
  if (*applied_width_ < WIDE_WIDTH) return true;
  return fit_condensed_;
}

// --- Layout, grades and density ----------------------------------------------------------

void ViewControls::choose_layout(const QString& layout_mode) {
  const QString chosen = normalised_layout(layout_mode);
  const QString before = full_view_layout_;
  set_full_view_layout(chosen);
  if (chosen != before) emit fullViewLayoutChanged(chosen);
}

void ViewControls::set_full_view_layout(const QString& layout_mode) {
  full_view_layout_ = normalised_layout(layout_mode);
  set_current_quietly(compact_layout_selector_, full_view_layout_);
  check_segment(layout_selector_, full_view_layout_);
  if (full_view_) apply_chip_rule();
  apply_layout_controls();
  fit_row();
}

void ViewControls::set_full_view_grades(const QStringList& grade_keys) {
  grade_field_->set_selected_grade_ids(grade_keys);
  selected_grades_ = grade_field_->selected_grade_ids();
}

void ViewControls::grades_changed() {
  const QStringList chosen = grade_field_->selected_grade_ids();
  if (chosen == selected_grades_) return;
  selected_grades_ = chosen;
  emit fullViewGradesChanged(chosen);
}

void ViewControls::set_full_view_density(const QString& density) {
  if (density != u"detailed" && density != u"normal" && density != u"overview") return;
  set_current_quietly(compact_density_selector_, density);
  check_segment(density_selector_, density);
}

// --- Visibility rules --------------------------------------------------------------------

void ViewControls::apply_chip_rule() {
  if (!full_view_) return;
  chip_->setVisible(!is_condensed() && full_view_layout_ == u"weekly");
}

void ViewControls::apply_layout_controls() {
  if (!full_view_) {
    layout_selector_->hide();
    compact_layout_selector_->hide();
    grade_field_->hide();
    view_type_control_->show();
    mode_separator_->show();
    return;
  }
  const bool condensed = is_condensed();
  layout_selector_->setVisible(!condensed);
  compact_layout_selector_->setVisible(condensed);
  const bool day_class = full_view_layout_ == u"day_class";
  grade_field_->setVisible(day_class);
  view_type_control_->setVisible(!day_class);
  mode_separator_->setVisible(!day_class);
}

void ViewControls::apply_density_controls() {
  const bool condensed = is_condensed();
  density_selector_->setVisible(full_view_ && !condensed);
  compact_density_selector_->setVisible(full_view_ && condensed);
}

void ViewControls::apply_editor_actions() {
  if (actions_.empty()) {
    overflow_button_->hide();
    return;
  }
  const bool condensed = is_condensed();
  for (QAbstractButton* button : actions_) button->setVisible(!condensed);
  first_action_separator_->setVisible(!condensed);
  second_action_separator_->setVisible(!condensed);
  overflow_button_->setVisible(condensed);
}

void ViewControls::apply_full_view_condensation() {
  if (full_view_) apply_chip_rule();
  apply_layout_controls();
  apply_density_controls();
  apply_editor_actions();
}

// --- Width mode and fitting --------------------------------------------------------------

void ViewControls::apply_width_mode(int width) {
  applied_width_ = width;
  compact_width_ = responsive_policy.is_compact(width);
  mark_compact(scope_selector_, compact_width_);
  mark_compact(density_selector_, compact_width_);
  mark_compact(layout_selector_, compact_width_);
  view_type_control_->set_compact(compact_width_);
  if (full_view_) apply_chip_rule();
  apply_layout_controls();
  apply_density_controls();
  apply_editor_actions();
  target_selector->setMinimumWidth(compact_width_ ? 156 : 178);
  target_selector->setMaximumWidth(compact_width_ ? 190 : 230);
  // Wide enough for its longest choice, "Szín: automatikus", beside its caret.
  colour_selector()->setMinimumWidth(156);
  colour_selector()->setMaximumWidth(172);
  setProperty("compact", compact_width_);
  repolish(this);
  fit_row();
}

void ViewControls::settle_layout() {
  // The controls a fitting has just shown or hidden only reach the sizes the row's layouts
  // hold on the next layout pass; until then the row would answer, and keep as its minimum
  // width, what its previous controls needed.
  layout_->invalidate();
  content_->updateGeometry();
  layout()->activate();
}

bool ViewControls::row_fits() {
  if (!applied_width_) return true;
  settle_layout();
  return minimumSizeHint().width() <= *applied_width_;
}

void ViewControls::set_room_button_icon_only(bool icon_only) {
  // The label is the one the scope gave the button last; the accessible name keeps it.
  if (icon_only) {
    if (!room_button_->text().isEmpty()) room_button_->setProperty("fullText", room_button_->text());
    room_button_->setText(QString());
  } else if (room_button_->text().isEmpty()) {
    room_button_->setText(room_button_->property("fullText").toString());
  }
}

void ViewControls::fit_row() {
  if (fitting_) return;
  fitting_ = true;
  set_room_button_icon_only(false);
  view_type_control_->set_icon_only(false);
  fit_condensed_ = false;
  apply_full_view_condensation();
  // Either scope: the individual row grows too, by the teaching period choice of a year of
  // several periods, and a row wider than the window would squeeze its kind tabs until their
  // labels are cut.
  if (!row_fits()) {
    bool fits = false;
    if (!is_condensed()) {
      fit_condensed_ = true;
      apply_full_view_condensation();
      fits = row_fits();
    }
    if (!fits) {
      view_type_control_->set_icon_only(true);
      // The last stage: the room command by its icon, its name in its accessible name.
      if (!row_fits()) set_room_button_icon_only(true);
    }
  }
  settle_layout();
  fitting_ = false;
  fit_recheck_.start();
}

void ViewControls::escalate_fit() {
  if (row_fits()) return;
  if (!is_condensed()) {
    fit_condensed_ = true;
    apply_full_view_condensation();
    fit_recheck_.start();
    return;
  }
  if (!view_type_control_->is_icon_only()) {
    view_type_control_->set_icon_only(true);
    fit_recheck_.start();
    return;
  }
  set_room_button_icon_only(true);
  settle_layout();
}

}  // namespace zorvek
