/*
 * Offers the same three densities through a row of segments and a combo, and turns a pick in
 * either into one densityChosen signal. set_density writes both selectors quietly, so the hidden
 * one already holds the right choice when show_for swaps them as the row's width changes. The chip
 * follows its own path: apply_chip_rule decides on it within the full view, and hide_all takes it
 * away together with the selectors.
 */
#include "ui/timetable/full_view_density_choice.h"

#include "ui/timetable/control_row_choices.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"

namespace zorvek {

FullViewDensityChoice::FullViewDensityChoice(QWidget* content) {
  chip_ = new TimetableFullViewChip(content);

  density_selector_ = control_row_segments(
      content,
      {{QStringLiteral("detailed"), QStringLiteral("Részletes")},
       {QStringLiteral("normal"), QStringLiteral("Kompakt")},
       {QStringLiteral("overview"), QStringLiteral("Teljes hét")}},
      "fullViewDensitySelector", QStringLiteral("A teljes órarendi nézet részletessége"),
      QStringLiteral("Részletes, kompakt vagy a teljes hetet a képernyőre illesztő nézet"));
  compact_density_selector_ = control_row_combo(
      content,
      {{QStringLiteral("detailed"), QStringLiteral("Nézet: részletes")},
       {QStringLiteral("normal"), QStringLiteral("Nézet: kompakt")},
       {QStringLiteral("overview"), QStringLiteral("Nézet: teljes hét")}},
      {168, 178}, QStringLiteral("A teljes órarend részletessége"),
      QStringLiteral("A teljes órarend részletességének kiválasztása"));

  on_choice_picked(*density_selector_, *compact_density_selector_, *this, "ViewControls density",
                   [this](const QString& density) { emit densityChosen(density); });
}

void FullViewDensityChoice::set_density(const QString& density) {
  // These names must match the ids given to both selectors in the constructor. A density missing
  // here is dropped and both selectors keep their former choice.
  if (density != u"detailed" && density != u"normal" && density != u"overview") return;
  set_current_quietly(*compact_density_selector_, density);
  check_segment_quietly(*density_selector_, density);
}

void FullViewDensityChoice::show_summary(const QString& entity_kind, int active_count) {
  chip_->set_summary(entity_kind, active_count);
}

void FullViewDensityChoice::apply_chip_rule(bool full_view, bool condensed, bool weekly_layout) {
  // Outside the full view the chip is left as it stands, not hidden, so leaving that view takes
  // hide_all.
  if (!full_view) return;
  chip_->setVisible(!condensed && weekly_layout);
}

// Shows one selector at most: full_view with condensed gives the combo, full_view alone the
// segments, and without full_view both hide whatever condensed says.
void FullViewDensityChoice::show_for(bool full_view, bool condensed) {
  density_selector_->setVisible(full_view && !condensed);
  compact_density_selector_->setVisible(full_view && condensed);
}

void FullViewDensityChoice::hide_all() {
  chip_->hide();
  density_selector_->hide();
  compact_density_selector_->hide();
}

void FullViewDensityChoice::set_compact(bool compact) { mark_segments_compact(*density_selector_, compact); }

}  // namespace zorvek
