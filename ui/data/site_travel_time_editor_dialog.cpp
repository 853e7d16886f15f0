/*
 * Lets the user set or clear the travel minutes of one direction and shows a live preview of the
 * outcome. A spin box holds the number, one check box extends the edit to the way back and another
 * replaces the number with no value. Each change of these three rebuilds the preview from the same
 * result that the caller reads after accepting.
 */
#include "ui/data/site_travel_time_editor_dialog.h"

#include "ui/data/editor_frame.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvek {

SiteTravelTimeEditorDialog::SiteTravelTimeEditorDialog(const Site& from_site, const Site& to_site,
                                                       std::optional<int> current_minutes, QWidget* parent)
    : QDialog(parent) {
  const QString title = QStringLiteral("Utazási idő szerkesztése");
  EditorScaffold scaffold(this, QStringLiteral("SiteTravelTimeEditorDialog"), title,
                          QStringLiteral("%1 → %2. Az irányok külön értékek.").arg(from_site.name, to_site.name),
                          {.body = STRUCTURE_EDITOR_SPACING.body, .body_spacing = 10,
                           .footer = STRUCTURE_EDITOR_SPACING.footer});
  resize(520, 330);
  QVBoxLayout* body = scaffold.body;
  auto* form = new QFormLayout();
  minutes = new QSpinBox();
  // The range must be set before the value: a spin box stops at 99 by default, so a stored 120
  // would otherwise be cut to 99.
  minutes->setRange(0, 480);
  minutes->setSuffix(QStringLiteral(" perc"));
  // A direction without a value starts at 0 with the clearing box unticked, so accepting it
  // untouched yields 0 minutes, which is a set value and not a missing one.
  minutes->setValue(current_minutes.value_or(0));
  minutes->setAccessibleName(
      QStringLiteral("%1 feladatellátási helyről %2 feladatellátási helyre, percben").arg(from_site.name, to_site.name));
  form->addRow(QStringLiteral("Utazási idő"), minutes);
  body->addLayout(form);
  copy_reverse = new QCheckBox(QStringLiteral("A visszaút is ugyanennyi"));
  copy_reverse->setAccessibleDescription(QStringLiteral("Az ellenkező irány ugyanebben az egy műveletben kap értéket."));
  body->addWidget(copy_reverse);
  remove_value = new QCheckBox(QStringLiteral("Nincs beállítva (érték törlése)"));
  body->addWidget(remove_value);
  preview = named(new QLabel(), QStringLiteral("DataInlineNotice"));
  preview->setWordWrap(true);
  body->addWidget(preview);
  body->addStretch(1);
  buttons = scaffold.add_buttons("SiteTravelTimeEditorDialog::accept", [this] { accept(); }, QStringLiteral("Mentés"));

  const auto refresh_preview = [this] { run_guarded("SiteTravelTimeEditorDialog::preview", [this] { update_preview(); }); };
  connect(minutes, &QSpinBox::valueChanged, this, refresh_preview);
  connect(copy_reverse, &QCheckBox::toggled, this, refresh_preview);
  // Disabling the spin box keeps its number, so unticking the box brings the earlier minutes back.
  // The refresh lambda is captured by copy because it is local to the constructor.
  connect(remove_value, &QCheckBox::toggled, this, [this, refresh_preview](bool checked) {
    minutes->setEnabled(!checked);
    refresh_preview();
  });
  // The signals are connected after the starting value is set, so the first preview text has to be
  // written by hand.
  update_preview();
}

// The clearing box wins over the spin box, whatever number that still holds.
std::optional<int> SiteTravelTimeEditorDialog::result_value() const {
  if (remove_value->isChecked()) return std::nullopt;
  return minutes->value();
}

void SiteTravelTimeEditorDialog::update_preview() {
  const std::optional<int> value = result_value();
  // With 15 minutes and the way back ticked the text is "Előnézet: 15 perc. Mindkét irány
  // módosul."; clearing with the same box ticked announces no value for both directions.
  QString text = QStringLiteral("Előnézet: ") +
                 (value ? QStringLiteral("%1 perc").arg(*value) : QStringLiteral("nincs beállítva")) + QLatin1Char('.');
  if (copy_reverse->isChecked()) text += QStringLiteral(" Mindkét irány módosul.");
  preview->setText(text);
}

}  // namespace zorvek
