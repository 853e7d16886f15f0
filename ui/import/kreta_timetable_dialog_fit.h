#pragma once

class QDialog;

namespace zorvek {

// Sizes and places a timetable import dialog by the rule of the program's tall dialogs
// (ui_system/components/dialog_screen_fit.h): the wanted size, shrunk to the part of its screen
// that its parent's window covers, with room for the title bar that the window manager adds,
// but never below 640 × 480 where the screen has that room.
void fit_timetable_dialog(QDialog* dialog, int width, int height);

}  // namespace zorvek
