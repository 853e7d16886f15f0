#pragma once

class QDialog;
class QRect;

namespace zorvek {

// The usable area for a dialog: its screen's available area, narrowed to its parent's window
// when that covers enough of the screen.
QRect available_dialog_geometry(const QDialog* dialog);

// Sets the dialog's minimum, maximum and current size within the usable area and, with
// `position`, moves it there.
void fit_dialog_to_screen(QDialog* dialog, int preferred_width, int preferred_height, int minimum_width,
                          int minimum_height, bool position = false);

// Fits and places the dialog now and once more on the next turn of the event loop, when its
// frame and final layout exist; a dialog gone by then is left alone.
void settle_dialog_on_screen(QDialog* dialog, int preferred_width, int preferred_height, int minimum_width,
                             int minimum_height);

}  // namespace zorvek
