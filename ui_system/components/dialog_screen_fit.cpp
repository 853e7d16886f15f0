/*
 * Keeps dialogs inside the usable part of their screen: the area comes first, size limits and
 * current size are derived from it, and the frame is placed last, from the resulting size.
 * ScreenFittedDialog remembers the requested size and runs the whole sequence again from each show
 * event.
 */
#include "ui_system/components/dialog_screen_fit.h"

#include "ui_system/dialog_fit_geometry.h"
#include "ui_system/components/event_guard.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace zorvek {

QRect available_dialog_geometry(const QDialog* dialog) {
  const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a fixed 1280 by 800 area keeps the calculation going.
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  const QWidget* parent = dialog->parentWidget();
  if (parent == nullptr || parent->window() == dialog) return usable_dialog_area(available, std::nullopt);
  return usable_dialog_area(available, parent->window()->frameGeometry());
}

void fit_dialog_to_screen(QDialog* dialog, const DialogSize& size, bool position) {
  const QRect area = available_dialog_geometry(dialog);
  // Height of title bar and borders, for example 830 - 800 = 30; it is 0 while the window has no
  // frame, which is why a later second pass matters.
  const int overhead = dialog->frameGeometry().height() - dialog->geometry().height();
  const DialogFit fit = fit_dialog_size(area, overhead, QSize(size.preferred_width, size.preferred_height),
                                        QSize(size.minimum_width, size.minimum_height));
  dialog->setMinimumSize(fit.minimum);
  dialog->setMaximumSize(fit.maximum);
  dialog->resize(fit.size);
  if (!position) return;
  const QPoint top_left =
      placed_frame_top_left(area, frame_size_with_title_bar(dialog->frameGeometry().size(), dialog->size()));
  dialog->move(top_left);
}

void settle_dialog_on_screen(QDialog* dialog, const DialogSize& size) {
  fit_dialog_to_screen(dialog, size, true);
  const QPointer<QDialog> guarded(dialog);
  QTimer::singleShot(0, dialog, [guarded, size] {
    run_guarded("settle_dialog_on_screen", [&] {
      if (!guarded) return;
      if (QLayout* layout = guarded->layout()) {
        // Drops cached size hints, so that activate computes the layout afresh before the second
        // fit.
        layout->invalidate();
        layout->activate();
      }
      fit_dialog_to_screen(guarded, size, true);
    });
  });
}

void ScreenFittedDialog::fit_to_screen(const DialogSize& size) {
  size_ = size;
  fit_dialog_to_screen(this, size);
}

void ScreenFittedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  run_guarded("ScreenFittedDialog::showEvent", [&] {
    if (layout() != nullptr) layout()->activate();
    // Empty until fit_to_screen is called; until then showing the dialog leaves its size alone.
    if (size_) settle_dialog_on_screen(this, *size_);
  });
}

}  // namespace zorvek
