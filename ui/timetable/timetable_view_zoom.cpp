/*
 * Applies one zoom percentage to the fonts, columns and rows of the grid. The base fonts have to
 * be remembered before the first change of zoom, because each scaling starts from them. A new
 * percentage goes to the presentation first, then to the fonts, and then the sections are fitted
 * to the viewport. The fitting methods can also be called alone, as set_percent does nothing for
 * an unchanged value.
 */
#include "ui/timetable/timetable_view_zoom.h"

#include "ui/timetable/stack_layout.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui/timetable/timetable_presentation.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvek {

QFont zoom_scaled_font(const QFont& font, double factor) {
  QFont scaled(font);
  // A font is sized in points or in pixels, and the unused size reads as -1, so only the one in
  // use is scaled.
  if (font.pointSizeF() > 0) {
    scaled.setPointSizeF(std::max(6.0, font.pointSizeF() * factor));
  } else if (font.pixelSize() > 0) {
    scaled.setPixelSize(std::max(8, zoom_pixels(font.pixelSize() * factor)));
  }
  return scaled;
}

TimetableViewZoom::TimetableViewZoom(QTableView& view, const QAbstractItemModel& model,
                                     TimetablePresentation& presentation)
    : view_(view), model_(model), presentation_(presentation) {}

void TimetableViewZoom::remember_view_font() { base_font_ = view_.font(); }

void TimetableViewZoom::remember_header_fonts() {
  base_horizontal_header_font_ = view_.horizontalHeader()->font();
  base_vertical_header_font_ = view_.verticalHeader()->font();
}

void TimetableViewZoom::set_percent(int percent) {
  const int bounded = std::clamp(percent, 60, 160);
  if (bounded == percent_) return;
  percent_ = bounded;
  presentation_.zoom_factor = factor();
  // Scaling the remembered font and not the current one keeps repeated changes from adding up:
  // 100, 150 and back to 100 gives the first size again.
  view_.setFont(zoom_scaled_font(base_font_, factor()));
  view_.horizontalHeader()->setFont(zoom_scaled_font(base_horizontal_header_font_, factor()));
  view_.verticalHeader()->setFont(zoom_scaled_font(base_vertical_header_font_, factor()));
  fit_columns();
  fit_rows();
  view_.viewport()->update();
}

void TimetableViewZoom::fit_columns() {
  const int columns = model_.columnCount();
  if (columns == 0) return;
  QHeaderView* header = view_.horizontalHeader();
  if (percent_ == 100) {
    header->setSectionResizeMode(QHeaderView::Stretch);
    return;
  }
  // Stretched sections ignore resizeSection, so the mode has to change before the widths are set.
  header->setSectionResizeMode(QHeaderView::Fixed);
  const double viewport_width = std::max(1, view_.viewport()->width());
  // A viewport of 1000 pixels with 5 columns gives 200 each, and 300 at 150 %. At 60 % and 800
  // pixels the result would be 96, so the minimum of 120 applies and the columns overflow the
  // viewport.
  const int width = std::max(120, zoom_pixels(viewport_width / columns * factor()));
  for (int column = 0; column < columns; ++column) header->resizeSection(column, width);
}

void TimetableViewZoom::fit_rows() {
  const int rows = model_.rowCount();
  const int columns = model_.columnCount();
  // -1 stays for break rows, which the second pass skips; an empty lesson row gets 0 and is still
  // sized.
  std::vector<int> largest_stacks(static_cast<std::size_t>(std::max(0, rows)), -1);
  int lesson_rows = 0;
  for (int row = 0; row < rows; ++row) {
    const bool lesson_row = !cell_is_break(model_.index(row, 0));
    view_.setRowHidden(row, !lesson_row);
    if (!lesson_row) continue;
    ++lesson_rows;
    int& largest = largest_stacks[static_cast<std::size_t>(row)];
    largest = 0;
    for (int column = 0; column < columns; ++column) {
      largest = std::max(largest, static_cast<int>(cell_lessons(model_.index(row, column)).size()));
    }
  }
  // Every lesson row takes the same share of the viewport, whether it holds cards or not: a
  // drop that fills an empty row or empties a full one moves no other row under the pointer.
  // Only a stack taller than the share makes its own row grow.
  const double z = factor();
  // With 600 pixels and 8 lesson rows the share is 75 at 100 %. With 20 rows it would be 30, so
  // the minimum of 54 applies and the grid scrolls. The inner max avoids a division by zero when
  // no lesson row exists.
  const int share =
      std::max(zoom_pixels(54 * z),
               zoom_pixels(std::floor(view_.viewport()->height() / static_cast<double>(std::max(1, lesson_rows))) * z));
  for (int row = 0; row < rows; ++row) {
    const int largest = largest_stacks[static_cast<std::size_t>(row)];
    if (largest < 0) continue;
    const int stack = static_cast<int>(std::floor(timetable_stack_height(largest, z))) + zoom_pixels(4 * z);
    view_.setRowHeight(row, std::max(share, stack));
  }
}

}  // namespace zorvek
