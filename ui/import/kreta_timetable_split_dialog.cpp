/*
 * Asks for a class for each teacher's share of a group's rows and splits the group accordingly.
 * The constructor builds one choice a share, and each change of a choice runs update_ready, which
 * enables the split button once none is left empty. Accepting collects the classes and hands them
 * to split_group_by_class. A refusal is shown in the dialog, while a success is kept for the
 * caller to read through split().
 */
#include "ui/import/kreta_timetable_split_dialog.h"

#include "domain/errors.h"
#include "importing/services/kreta_timetable_group_split.h"
#include "ui/import/kreta_timetable_dialog_buttons.h"
#include "ui/import/kreta_timetable_labels.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// The preview is kept by reference and read again in accept(), so it must outlive the dialog.
KretaTimetableSplitDialog::KretaTimetableSplitDialog(const KretaTimetablePreview& preview, const QString& group,
                                                     QWidget* parent)
    : QDialog(parent), preview_(preview), group_(group) {
  setWindowTitle(QStringLiteral("Csoport szétbontása osztályonként"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(timetable_label(QStringLiteral("„%1” szétbontása osztályonként").arg(group), true, this));
  layout->addWidget(timetable_label(
      QStringLiteral("Válaszd ki, melyik osztály csoportja a tanárok egyes soraié. Osztályonként egy csoport lesz, az "
                     "osztály nevével a csoportnév előtt (például „9.A %1”).")
          .arg(group),
      false, this));
  auto* form = new QFormLayout();
  // The choices are stored in the order of the shares, and accept() passes the classes on in that
  // order, so the position alone ties a class to its share.
  for (const KretaSplitShare& share : split_shares(preview.lessons, group)) {
    auto* choice = new ComboField(this);
    // The first entry carries an empty string as its data, by which update_ready knows that
    // nothing has been chosen.
    choice->addItem(QStringLiteral("Válassz osztályt"), QString());
    for (const QString& name : preview.class_names) choice->addItem(name, name);
    const QString text = split_share_text(share);
    choice->setAccessibleName(QStringLiteral("%1 osztálya").arg(text));
    form->addRow(text, choice);
    class_choices.push_back(choice);
    // Connected only after the entries are in, because adding the first one already changes the
    // current index, and update_ready needs the label and the button created further down.
    connect(choice, &QComboBox::currentIndexChanged, this,
            guarded("KretaTimetableSplitDialog choice", [this] { update_ready(); }));
  }
  layout->addLayout(form);
  problem = timetable_label(QString(), false, this);
  layout->addWidget(problem);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), this);
  split_button = new PrimaryButton(QStringLiteral("Szétbontás"), this);
  split_button->setDefault(true);
  layout->addLayout(timetable_dialog_buttons(this, cancel_button, split_button));
  update_ready();
}

void KretaTimetableSplitDialog::update_ready() {
  const bool chosen = std::all_of(class_choices.begin(), class_choices.end(),
                                  [](const ComboField* choice) { return !choice->currentData().toString().isEmpty(); });
  split_button->setEnabled(chosen);
  problem->setText(chosen ? QString() : QStringLiteral("A szétbontáshoz válassz osztályt minden sorhoz."));
}

void KretaTimetableSplitDialog::accept() {
  run_guarded("KretaTimetableSplitDialog accept", [this] {
    // The dialog can also be accepted without a click on the button, so its state is checked here
    // too.
    if (!split_button->isEnabled()) return;
    QStringList classes;
    for (const ComboField* choice : class_choices) classes.append(choice->currentData().toString());
    // A refused split throws before split_ is assigned and the dialog stays open. The message
    // stands until the next change of a choice, when update_ready sets the text again.
    try {
      split_ = split_group_by_class(preview_, group_, classes);
    } catch (const ValidationError& refusal) {
      problem->setText(refusal.message());
      return;
    }
    // Reached only with split_ set, which is what lets the caller rely on it after an accepted
    // close.
    QDialog::accept();
  });
}

}  // namespace zorvek
