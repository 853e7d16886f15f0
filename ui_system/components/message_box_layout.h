#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QMessageBox;
class QWidget;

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

// The width a window needs for its whole title in its title bar: the title in the bold
// application font and the room of the frame's icon and buttons. Window managers draw their own
// title bars; this is a measure common to them. 0 for a window without a title.
int title_bar_width(const QWidget& window);

// Fits any message box to its text and to the available area: wraps and bounds its text label,
// sizes the box (at least as wide as its title needs, within the area) and moves it into the area. Does nothing for a box without the text label.
void polish_message_box_layout(QMessageBox* box);

// The Hungarian label of a button text that the toolkit generates ("OK", "Show Details...");
// any other text is returned unchanged.
QString hungarian_button_text(const QString& text);

}  // namespace zorvek
