/*
 * Puts Hungarian labels on the standard buttons of message boxes and button boxes, and a proxy
 * model on the toolkit's own file dialogs. One event filter on the application sees each dialog as
 * it is polished and shown, and picks the matching localize method by type. The same dialog can
 * come through several times, so each method has to bear being repeated.
 */
#include "ui_system/components/dialog_localizer.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/hungarian_file_list_model.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/message_box_layout.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace zorvek {

namespace {

// The label is UTF-8 text, so it is read with fromUtf8 to keep its accented letters.
struct StandardLabel {
  QDialogButtonBox::StandardButton button;
  const char* label;
};

// The message box's and the button box's standard buttons share their values.
const std::array<StandardLabel, 17> STANDARD_LABELS{{
    {QDialogButtonBox::Ok, "Rendben"},
    {QDialogButtonBox::Save, "Mentés"},
    {QDialogButtonBox::SaveAll, "Mind mentése"},
    {QDialogButtonBox::Open, "Megnyitás"},
    {QDialogButtonBox::Yes, "Igen"},
    {QDialogButtonBox::YesToAll, "Mind igen"},
    {QDialogButtonBox::No, "Nem"},
    {QDialogButtonBox::NoToAll, "Mind nem"},
    {QDialogButtonBox::Abort, "Megszakítás"},
    {QDialogButtonBox::Retry, "Újra"},
    {QDialogButtonBox::Ignore, "Figyelmen kívül hagyás"},
    {QDialogButtonBox::Close, "Bezárás"},
    {QDialogButtonBox::Cancel, "Mégse"},
    {QDialogButtonBox::Discard, "Elvetés"},
    {QDialogButtonBox::Apply, "Alkalmazás"},
    {QDialogButtonBox::Reset, "Visszaállítás"},
    {QDialogButtonBox::RestoreDefaults, "Alapértékek"},
}};

}  // namespace

// Returns a null string for a button outside the table, such as Help.
QString ZorvekDialogLocalizer::label_for(QDialogButtonBox::StandardButton button) {
  for (const StandardLabel& entry : STANDARD_LABELS) {
    if (entry.button == button) {
      return QString::fromUtf8(entry.label);
    }
  }
  return QString();
}

QString ZorvekDialogLocalizer::label_for(QMessageBox::StandardButton button) {
  return label_for(static_cast<QDialogButtonBox::StandardButton>(static_cast<int>(button)));
}

// Relabels the standard buttons the box really has; button() gives null for the others, and
// buttons with custom roles are not touched.
void ZorvekDialogLocalizer::localize_message_box(QMessageBox* box) {
  for (const StandardLabel& entry : STANDARD_LABELS) {
    const auto standard = static_cast<QMessageBox::StandardButton>(static_cast<int>(entry.button));
    if (QAbstractButton* button = box->button(standard)) {
      button->setText(QString::fromUtf8(entry.label));
    }
  }
  // The callback may be called after the box is destroyed; the QPointer is null by then and the
  // call does nothing.
  QPointer<QMessageBox> guarded(box);
  relabel_generated_buttons(box, [guarded] {
    if (guarded) {
      run_guarded("ZorvekDialogLocalizer details", [&guarded] { localize_message_box(guarded); });
    }
  });
  if (auto* zorvek_box = qobject_cast<ZorvekMessageBox*>(box)) {
    zorvek_box->polish_generated_buttons();
  } else {
    polish_message_box_layout(box);
  }
}

void ZorvekDialogLocalizer::localize_button_box(QDialogButtonBox* box) {
  for (const StandardLabel& entry : STANDARD_LABELS) {
    if (QPushButton* button = box->button(entry.button)) {
      button->setText(QString::fromUtf8(entry.label));
    }
  }
}

void ZorvekDialogLocalizer::localize_file_dialog(QFileDialog* dialog) {
  // The platform's own dialog has no list of the toolkit's to write.
  if (!dialog->testOption(QFileDialog::DontUseNativeDialog) || dialog->proxyModel() != nullptr) return;
  dialog->setProxyModel(new HungarianFileListModel(dialog));
}

bool ZorvekDialogLocalizer::eventFilter(QObject* watched, QEvent* event) {
  // The filter gets the events of all objects in the application, so the cheap test of the type
  // comes before any cast.
  if (event->type() != QEvent::Show && event->type() != QEvent::Polish) {
    return false;
  }
  run_guarded("ZorvekDialogLocalizer", [watched] {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      // The box is the timer's context object, so Qt drops the call when the box is destroyed
      // first, and the plain pointer in the lambda is valid whenever it runs.
      localize_message_box(box);
      // Once more after the box has settled its own buttons; a box gone by then is skipped.
      QTimer::singleShot(0, box, [box] {
        run_guarded("ZorvekDialogLocalizer delayed", [box] { localize_message_box(box); });
      });
    } else if (auto* button_box = qobject_cast<QDialogButtonBox*>(watched)) {
      localize_button_box(button_box);
    } else if (auto* file_dialog = qobject_cast<QFileDialog*>(watched)) {
      localize_file_dialog(file_dialog);
    }
  });
  // The event is never consumed, so the dialog still handles its own Show or Polish.
  return false;
}

// Can be called repeatedly: a localizer found among the application's direct children is returned,
// so there is no second filter doing the work twice. The application owns the localizer.
ZorvekDialogLocalizer* install_dialog_localization(QApplication& app) {
  if (auto* installed = app.findChild<ZorvekDialogLocalizer*>(QString(), Qt::FindDirectChildrenOnly)) {
    return installed;
  }
  auto* localizer = new ZorvekDialogLocalizer(&app);
  app.installEventFilter(localizer);
  return localizer;
}

}  // namespace zorvek
