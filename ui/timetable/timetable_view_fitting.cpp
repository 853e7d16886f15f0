// Zoom, column and row fitting, and the row header's width from the corner button.
#include "editing_session/timetable_model.h"
#include "ui/timetable/resizable_row_header.h"
#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace zorvek {

// A font has its size in points or in pixels, and the getter of the unused unit returns -1, so the
// branches pick the one in use. Small results are raised: 9 points at 0.6 would be 5.4 and become
// 6.
QFont TimetableView::scaled_font(const QFont& font, double factor) {
  QFont scaled(font);
  if (font.pointSizeF() > 0) {
    scaled.setPointSizeF(std::max(6.0, font.pointSizeF() * factor));
  } else if (font.pixelSize() > 0) {
    scaled.setPixelSize(std::max(8, zoom_pixels(font.pixelSize() * factor)));
  }
  return scaled;
}

void TimetableView::set_zoom_percent(int percent) {
  const int bounded = std::clamp(percent, 60, 160);
  if (bounded == zoom_percent_) return;
  zoom_percent_ = bounded;
  presentation_.zoom_factor = zoom_factor();
  // Scaling starts from the remembered base fonts, not the current ones, so repeated zooming does
  // not pile up rounding or the minimum sizes.
  setFont(scaled_font(base_font_, zoom_factor()));
  horizontalHeader()->setFont(scaled_font(base_horizontal_header_font_, zoom_factor()));
  verticalHeader()->setFont(scaled_font(base_vertical_header_font_, zoom_factor()));
  fit_columns_for_zoom();
  resize_rows();
  viewport()->update();
}

void TimetableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  run_guarded("TimetableView::resizeEvent", [&] {
    fit_columns_for_zoom();
    resize_rows();
  });
}

// At 100 percent the header divides the width itself; at any other zoom each column gets an equal,
// computed width.
void TimetableView::fit_columns_for_zoom() {
  const int columns = model_->columnCount();
  if (columns == 0) return;
  QHeaderView* header = horizontalHeader();
  if (zoom_percent_ == 100) {
    header->setSectionResizeMode(QHeaderView::Stretch);
    return;
  }
  // Stretch mode would override the widths set below.
  header->setSectionResizeMode(QHeaderView::Fixed);
  const double viewport_width = std::max(1, viewport()->width());
  // 1000 pixels over five columns at 1.2 give 240 each; 800 pixels at 0.6 would give 96 and are
  // raised to 120.
  const int width = std::max(120, zoom_pixels(viewport_width / columns * zoom_factor()));
  for (int column = 0; column < columns; ++column) header->resizeSection(column, width);
}

// Works in two passes, because the share of a row depends on how many lesson rows there are. In
// largest_stacks, -1 marks a break row and 0 a lesson row without cards.
void TimetableView::resize_rows() {
  const int rows = model_->rowCount();
  const int columns = model_->columnCount();
  std::vector<int> largest_stacks(static_cast<std::size_t>(std::max(0, rows)), -1);
  int lesson_rows = 0;
  for (int row = 0; row < rows; ++row) {
    const bool lesson_row = !cell_is_break(model_->index(row, 0));
    // Set in both directions, so a row that stops being a break shows up again.
    setRowHidden(row, !lesson_row);
    if (!lesson_row) continue;
    ++lesson_rows;
    int& largest = largest_stacks[static_cast<std::size_t>(row)];
    largest = 0;
    for (int column = 0; column < columns; ++column) {
      largest = std::max(largest, static_cast<int>(cell_lessons(model_->index(row, column)).size()));
    }
  }
  // Every lesson row takes the same share of the viewport, whether it holds cards or not: a
  // drop that fills an empty row or empties a full one moves no other row under the pointer.
  // Only a stack taller than the share makes its own row grow.
  const double z = zoom_factor();
  // At zoom 1, 700 pixels over six lesson rows give 116 each, while 500 over ten would give 50 and
  // are raised to 54. The inner bound of 1 avoids dividing by zero when there are no lesson rows.
  const int share = std::max(zoom_pixels(54 * z),
                             zoom_pixels(std::floor(viewport()->height() / static_cast<double>(std::max(1, lesson_rows))) * z));
  for (int row = 0; row < rows; ++row) {
    const int largest = largest_stacks[static_cast<std::size_t>(row)];
    if (largest < 0) continue;
    // With a share of 116 at zoom 1, a stack of 150 needs 154 and only its own row grows.
    const int stack = static_cast<int>(std::floor(timetable_stack_height(largest, z))) + zoom_pixels(4 * z);
    setRowHeight(row, std::max(share, stack));
  }
}

bool TimetableView::eventFilter(QObject* watched, QEvent* event) {
  if (corner_button_ && watched == corner_button_) {
    // Stays false unless corner_event claims the event, so anything unclaimed reaches the base
    // class.
    bool consumed = false;
    run_guarded("TimetableView corner", [&] { consumed = corner_event(event); });
    if (consumed) return true;
  }
  return QTableView::eventFilter(watched, event);
}

// Runs the width drag on the corner button: press, move and release go through corner_drag_, and a
// double click on the edge restores the default width.
bool TimetableView::corner_event(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick && type != QEvent::Leave) {
    return false;
  }
  if (type == QEvent::Leave) {
    corner_drag_.leave(*corner_button_);
    return false;
  }
  const auto& mouse = *static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    // The drag starts from the row header's present width, and the grab keeps moves coming from
    // outside the button until the release.
    if (corner_drag_.press(*corner_button_, mouse, row_header_->width())) corner_button_->grabMouse();
  } else if (type == QEvent::MouseMove) {
    if (const std::optional<int> asked = corner_drag_.move(*corner_button_, mouse)) {
      row_header_->set_resizable_width(*asked);
    }
  } else if (type == QEvent::MouseButtonRelease) {
    if (corner_drag_.release(*corner_button_, mouse)) corner_button_->releaseMouse();
  } else if (type == QEvent::MouseButtonDblClick && EdgeWidthDrag::grabs(*corner_button_, mouse)) {
    row_header_->set_resizable_width(ResizableTimetableRowHeader::DEFAULT_WIDTH);
  }
  // Every press, release, double click and move is the handle's: the corner's standard
  // select-all click never happens.
  return true;
}

}  // namespace zorvek
