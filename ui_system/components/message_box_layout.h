#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QMessageBox;

namespace zorvek {

// Width bounds of a message box for an available area of a given width.
struct MessageBoxWidths {
  int max_box = 0;
  int desired_box = 0;
  int label_min = 0;
  int label_max = 0;
};

MessageBoxWidths message_box_widths(int available_width);

// The area a box may take: the screen's available area, narrowed to the owning window's
// frame when that leaves at least 360 x 280 px.
QRect available_message_area(const QRect& screen_area, const std::optional<QRect>& owner_frame);

// Where a frame of `frame_size` goes: centred in `area`, then pulled inside it edge by edge
// (left, right, top, bottom), so a box larger than the area meets its right and bottom edges.
QPoint fitted_message_position(const QRect& area, const QSize& frame_size);

// Fits any message box to its text and to the available area: wraps and bounds its text label,
// sizes the box and moves it into the area. Does nothing for a box without the text label.
void polish_message_box_layout(QMessageBox* box);

// The Hungarian label of a button text that the toolkit generates ("OK", "Show Details...");
// any other text is returned unchanged.
QString hungarian_button_text(const QString& text);

}  // namespace zorvek
