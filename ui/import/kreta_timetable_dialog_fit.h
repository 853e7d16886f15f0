#pragma once

#include <QSize>

#include <optional>

class QDialog;

namespace zorvek {

// The size of a timetable import dialog on a screen with this available area: the wanted
// size, narrowed to 40 px less than the screen's width and 60 px less than its height, but
// never below 640 × 480. Without a screen, the wanted size.
QSize fitted_timetable_dialog_size(QSize wanted, std::optional<QSize> available);

// Resizes the dialog to that size on its screen.
void fit_timetable_dialog(QDialog* dialog, int width, int height);

}  // namespace zorvek
