/*
 * Tracks the current dialog through a QPointer, which turns null if the dialog is destroyed;
 * open() wires the dialog's finished signal, through the feedback guard, to finished(), which
 * empties the slot.
 */
#include "ui/shell/dialog_slot.h"

#include "ui_system/window_feedback.h"

#include <QDialog>

namespace zorvek {

DialogSlot::DialogSlot(QWidget& window, WindowFeedback& feedback) : window_(window), feedback_(feedback) {}

QDialog* DialogSlot::raise_active() {
  if (!active_ || !active_->isVisible()) return nullptr;
  active_->raise();
  active_->activateWindow();
  return active_;
}

QDialog* DialogSlot::open(const std::function<QDialog*(QWidget*)>& make) {
  if (QDialog* open = raise_active()) return open;
  QDialog* dialog = make(&window_);
  active_ = dialog;
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    feedback_.guarded(QStringLiteral("A művelet nem sikerült"), [this, dialog] { finished(dialog); });
  });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  return dialog;
}

QDialog* DialogSlot::shown() const { return active_ && active_->isVisible() ? active_.data() : nullptr; }

void DialogSlot::finished(QDialog* dialog) {
  // A late signal from an earlier dialog must not clear a newer one that has taken the slot.
  if (active_ == dialog) active_ = nullptr;
  window_.activateWindow();
  window_.setFocus();
}

}  // namespace zorvek
