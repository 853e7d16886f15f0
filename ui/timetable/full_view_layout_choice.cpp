/*
 * Holds the full view's layout and chosen grades and keeps the widgets in step with them. A picked
 * layout is only announced, and layout_ changes when set_layout runs; a picked grade is stored in
 * grades_ before its signal goes out. The grade field may correct a selection it is given, so
 * grades_ is read back from it after each write. show_for reads layout_, so it has to run after
 * set_layout for the grade field to appear or go.
 */
#include "ui/timetable/full_view_layout_choice.h"

#include "application/timetable/timetable_view_state.h"
#include "editing_session/aggregate_timetable_model.h"
#include "ui/timetable/control_row_choices.h"
#include "ui/timetable/grade_multi_select_field.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/segmented_control.h"

namespace zorvek {

namespace {

// Keeps layout_ to the two ids the selectors offer: "day_class" stays, while "weekly", an empty
// text or any other value gives "weekly".
QString normalised_layout(const QString& layout_mode) {
  return layout_mode == u"day_class" ? QStringLiteral("day_class") : QStringLiteral("weekly");
}

}  // namespace

FullViewLayoutChoice::FullViewLayoutChoice(QWidget* content) {
  layout_selector_ = control_row_segments(
      content,
      {{QStringLiteral("weekly"), QStringLiteral("Heti áttekintő")},
       {QStringLiteral("day_class"), QStringLiteral("Nap × osztály")}},
      "fullViewLayoutSelector", QStringLiteral("A teljes órarend elrendezése"),
      QStringLiteral("Heti áttekintő vagy napok szerint csoportosított osztálynézet"));
  compact_layout_selector_ = control_row_combo(
      content,
      {{QStringLiteral("weekly"), QStringLiteral("Elrendezés: heti")},
       {QStringLiteral("day_class"), QStringLiteral("Elrendezés: nap × osztály")}},
      {174, 190}, QStringLiteral("A teljes órarend elrendezése"),
      QStringLiteral("A teljes órarend elrendezésének kiválasztása"));

  grade_field_ = new GradeMultiSelectField(content);
  grade_field_->setProperty("timetableToolbarCombo", true);
  grade_field_->setMinimumWidth(148);
  grade_field_->setMaximumWidth(168);
  grade_field_->setAccessibleName(QStringLiteral("A Nap × osztály nézet évfolyama"));
  grade_field_->setToolTip(QStringLiteral("A napok alatt megjelenő osztályok évfolyama"));

  on_choice_picked(*layout_selector_, *compact_layout_selector_, *this, "ViewControls layout",
                   [this](const QString& layout) { emit layoutPicked(normalised_layout(layout)); });
  connect(grade_field_, &CheckableComboField::selectionChanged, this,
          guarded("ViewControls grades", [this] { grades_changed(); }));
}

void FullViewLayoutChoice::set_layout(const QString& layout_mode) {
  layout_ = normalised_layout(layout_mode);
  set_current_quietly(*compact_layout_selector_, layout_);
  check_segment_quietly(*layout_selector_, layout_);
}

// With grades_ holding 5 and 9 and a profile offering 5 and 6, the result is 5; with 9 alone the
// field falls back to the first offered grade, again 5. gradesChanged is not emitted even when the
// selection shrinks, so a caller that cares reads grades() afterwards.
void FullViewLayoutChoice::offer_grades(const ProjectAggregate& project, const QString& profile_id) {
  QList<std::pair<QString, QString>> grades;
  for (const QString& key : profile_grade_keys(project, profile_id)) {
    grades.append({key, GradeMultiSelectField::grade_label(key)});
  }
  {
    // Replacing the rows must not reach grades_changed() with a half-filled list. The inner scope
    // lifts the block before the result is read.
    const QSignalBlocker blocker(grade_field_);
    grade_field_->set_grades(grades, grades_);
  }
  grades_ = grade_field_->selected_grade_ids();
}

// Grades have to be offered first: ids the field doesn't offer are dropped, and before any offer
// the result is empty.
void FullViewLayoutChoice::set_grades(const QStringList& grade_keys) {
  grade_field_->set_selected_grade_ids(grade_keys);
  grades_ = grade_field_->selected_grade_ids();
}

void FullViewLayoutChoice::grades_changed() {
  const QStringList chosen = grade_field_->selected_grade_ids();
  // A toggle can end where it began: with a single grade offered, unchecking the all row keeps
  // that grade, yet the field still signals.
  if (chosen == grades_) return;
  grades_ = chosen;
  emit gradesChanged(chosen);
}

void FullViewLayoutChoice::show_for(bool full_view, bool condensed) {
  if (!full_view) {
    layout_selector_->hide();
    compact_layout_selector_->hide();
    grade_field_->hide();
    return;
  }
  layout_selector_->setVisible(!condensed);
  compact_layout_selector_->setVisible(condensed);
  // The grade field depends on the layout alone, so it shows on wide and condensed rows alike.
  grade_field_->setVisible(is_day_class());
}

void FullViewLayoutChoice::set_compact(bool compact) { mark_segments_compact(*layout_selector_, compact); }

}  // namespace zorvek
