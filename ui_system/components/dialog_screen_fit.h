#pragma once

#include <QDialog>

#include <optional>

class QRect;
class QShowEvent;

namespace zorvek {

// The usable area for a dialog: its screen's available area, narrowed to its parent's window
// when that covers enough of the screen.
QRect available_dialog_geometry(const QDialog* dialog);

// The size a dialog asks for and the least it shrinks to on a small screen.
struct DialogSize {
  int preferred_width = 0;
  int preferred_height = 0;
  int minimum_width = 0;
  int minimum_height = 0;
};

// Sets the dialog's minimum, maximum and current size within the usable area and, with
// `position`, moves it there.
void fit_dialog_to_screen(QDialog* dialog, const DialogSize& size, bool position = false);

// Fits and places the dialog now and once more on the next turn of the event loop, when its
// frame and final layout exist; a dialog gone by then is left alone.
void settle_dialog_on_screen(QDialog* dialog, const DialogSize& size);

// A dialog that keeps to the usable screen area once fit_to_screen has sized it: fitted then,
// and settled again each time it is shown, after its layout has settled.
class ScreenFittedDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ScreenFittedDialog(QWidget* parent = nullptr) : QDialog(parent) {}

  // Fits the dialog to the usable screen now, and again when it is shown.
  void fit_to_screen(const DialogSize& size);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<DialogSize> size_;
};

}  // namespace zorvek
