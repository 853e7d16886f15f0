#include "ui/data/site_travel_time_editor_dialog.h"

#include "ui/data/editor_frame.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui_system/components/event_guard.h"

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
  setObjectName(QStringLiteral("SiteTravelTimeEditorDialog"));
  setWindowTitle(title);
  setModal(true);
  resize(520, 330);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(new EntityEditorDialogShell(
      title, QStringLiteral("%1 → %2. Az irányok külön értékek.").arg(from_site.name, to_site.name), this));
  auto* body = new QVBoxLayout();
  body->setContentsMargins(22, 16, 22, 8);
  body->setSpacing(10);
  root->addLayout(body, 1);
  auto* form = new QFormLayout();
  minutes = new QSpinBox();
  minutes->setRange(0, 480);
  minutes->setSuffix(QStringLiteral(" perc"));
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
  preview = new QLabel();
  preview->setObjectName(QStringLiteral("DataInlineNotice"));
  preview->setWordWrap(true);
  body->addWidget(preview);
  body->addStretch(1);
  buttons = new DataDialogButtonBox(QStringLiteral("Mentés"));
  auto* footer = new QVBoxLayout();
  footer->setContentsMargins(20, 10, 20, 14);
  footer->addWidget(buttons);
  root->addLayout(footer);

  const auto refresh_preview = [this] { run_guarded("SiteTravelTimeEditorDialog::preview", [this] { update_preview(); }); };
  connect(minutes, &QSpinBox::valueChanged, this, refresh_preview);
  connect(copy_reverse, &QCheckBox::toggled, this, refresh_preview);
  connect(remove_value, &QCheckBox::toggled, this, [this, refresh_preview](bool checked) {
    minutes->setEnabled(!checked);
    refresh_preview();
  });
  connect(buttons->primary_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  update_preview();
}

std::optional<int> SiteTravelTimeEditorDialog::result_value() const {
  if (remove_value->isChecked()) return std::nullopt;
  return minutes->value();
}

void SiteTravelTimeEditorDialog::update_preview() {
  const std::optional<int> value = result_value();
  QString text = QStringLiteral("Előnézet: ") +
                 (value ? QStringLiteral("%1 perc").arg(*value) : QStringLiteral("nincs beállítva")) + QLatin1Char('.');
  if (copy_reverse->isChecked()) text += QStringLiteral(" Mindkét irány módosul.");
  preview->setText(text);
}

}  // namespace zorvek
