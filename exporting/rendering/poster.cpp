/*
 * Cuts one large week grid into four sheets. build_poster_tiles gives each tile of a group a copy
 * of the same matrix, and draw_poster_tile lays out the whole canvas afresh for each sheet, then
 * clips and shifts it so that the sheet's own quarter shows. The quarters agree at the seams
 * because canvas, overlap and grid are derived from the same sheet size and settings each time;
 * nothing is carried from one sheet to the next.
 */
#include "exporting/rendering/poster.h"

#include "exporting/rendering/aggregate_pages.h"
#include "exporting/rendering/page_frame.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Room around the tile for the crop marks, which reach 3 mm outwards from their corners; a margin
// below 3 mm would push them out of the paintable area.
constexpr double GUIDE_MARGIN_MM = 4.5;
constexpr double LABEL_BAND_MM = 4.0;
constexpr double HEADER_MM = 14.0;
constexpr double FOOTER_MM = 5.0;
constexpr double GRID_HEADER_MM = 11.0;

// The tile ends 8.5 mm above the bottom of the area, which leaves room for the label drawn from 1
// to 5 mm below the tile.
QRectF tile_rect(const QRectF& area, double mm) {
  return area.adjusted(GUIDE_MARGIN_MM * mm, GUIDE_MARGIN_MM * mm, -GUIDE_MARGIN_MM * mm,
                       -(GUIDE_MARGIN_MM + LABEL_BAND_MM) * mm);
}

// Caps the overlap at 12% of each tile side, so a large setting cannot use up a small sheet: on a
// 180 x 250 mm tile a setting of 30 mm becomes 21.6 mm.
double overlap_of(const QRectF& tile, const LayoutSettings& layout, double mm) {
  return std::min({layout.poster_overlap_mm * mm, 0.12 * tile.width(), 0.12 * tile.height()});
}

QString position_name(int row, int column) {
  if (row == 0) return column == 0 ? u"bal felső"_s : u"jobb felső"_s;
  return column == 0 ? u"bal alsó"_s : u"jobb alsó"_s;
}

}  // namespace

std::vector<PosterTile> build_poster_tiles(const std::vector<TimetablePrintViewModel>& models, const LayoutSettings& layout) {
  std::vector<PosterTile> tiles;
  for (const auto& group : group_print_models(models)) {
    const MatrixPage overview = build_overview_matrix(group, layout);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) tiles.push_back({.matrix = overview, .tile_row = row, .tile_column = column});
    }
  }
  // Numbers run across all groups, so they can be set once the list is complete: two groups give
  // pages 1 to 8, each with a count of 8.
  const int count = static_cast<int>(tiles.size());
  for (int index = 0; index < count; ++index) {
    tiles[static_cast<std::size_t>(index)].page_number = index + 1;
    tiles[static_cast<std::size_t>(index)].page_count = count;
  }
  return tiles;
}

// The right sheet's region begins at tile width less overlap, exactly where the left sheet's clip
// ends, so no content is printed twice. The strip cut off here stays blank on the left and upper
// sheets and can lie under the neighbouring sheet.
QRectF poster_content_clip_rect(const QRectF& tile, int tile_row, int tile_column, double overlap) {
  QRectF clip = tile;
  if (tile_column == 0) clip.setRight(clip.right() - overlap);
  if (tile_row == 0) clip.setBottom(clip.bottom() - overlap);
  return clip;
}

PosterGridGeometry poster_grid_geometry(const QRectF& canvas, const QRectF& tile, double overlap, const MatrixPage& matrix,
                                        double mm, double header_height, double footer_height) {
  const PosterGridGeometry fallback{
      .grid_rect = QRectF(canvas.left(), canvas.top() + header_height, canvas.width(),
                          std::max(0.0, canvas.height() - header_height - footer_height))};
  const int columns = static_cast<int>(matrix.columns.size());
  const int rows = static_cast<int>(matrix.rows.size());
  // With one column or row there is no inner edge to put a seam on, and the upper bound of the
  // clamps below would fall under their lower bound.
  if (columns < 2 || rows < 2) return fallback;
  const double seam_x = canvas.left() + tile.width() - overlap;
  const double seam_y = canvas.top() + tile.height() - overlap;
  const double entity = std::min(34.0 * mm, 0.13 * canvas.width());
  const double body_left = canvas.left() + entity;
  const double available_width = canvas.width() - entity;
  if (available_width <= 0.0 || seam_x <= body_left) return fallback;
  // Rounding up makes the columns narrower than the full-width ones, so the grid still fits. With
  // a 400 mm canvas, the seam at 195 and a 34 mm entity column, 5 columns give 2.2, so 3: each is
  // 161 / 3 = 53.7 mm and the grid 302 mm wide. Rounding down to 2 would need 436 mm.
  const int column_split = std::clamp(
      static_cast<int>(std::ceil(columns * (seam_x - body_left) / available_width)), 1, columns - 1);
  const double column_width = (seam_x - body_left) / column_split;
  const double grid_width = entity + columns * column_width;
  const double body_bottom = canvas.bottom() - footer_height;
  const double default_body_top = canvas.top() + header_height + GRID_HEADER_MM * mm;
  const double available_height = body_bottom - default_body_top;
  if (available_height <= 0.0 || seam_y <= default_body_top) return fallback;
  const int row_split = std::clamp(
      static_cast<int>(std::floor(rows * (seam_y - default_body_top) / available_height)), 1, rows - 1);
  // Solves top + row_split * (bottom - top) / rows = seam_y for the top, as the bottom stays fixed
  // above the footer. With 8 rows, the seam at 275, the bottom at 555 and row_split 3 the top is
  // 107: rows are 56 high and 107 + 3 * 56 = 275.
  const double body_top = (rows * seam_y - row_split * body_bottom) / (rows - row_split);
  const double grid_top = body_top - GRID_HEADER_MM * mm;
  // The clamps can force a split that does not fit: 2 rows with the same seam and bottom give a
  // body top of -5, above the header, so the default grid is used. The 0.01 mm absorbs rounding in
  // the width.
  if (grid_width <= entity || grid_width > canvas.width() + 0.01 * mm || grid_top < canvas.top() + header_height ||
      grid_top >= seam_y || body_bottom <= body_top) {
    return fallback;
  }
  return {.grid_rect = QRectF(canvas.left(), grid_top, grid_width, body_bottom - grid_top),
          .column_split = column_split,
          .row_split = row_split};
}

int draw_poster_tile(QPainter& painter, const QPagedPaintDevice& device, const PosterTile& tile,
                     const PrintRenderOptions& options, const QString& watermark) {
  const LayoutSettings& layout = options.layout;
  const double mm = device_mm(device);
  const QRectF area = paintable_rect(device);
  const QRectF sheet = tile_rect(area, mm);
  const double overlap = overlap_of(sheet, layout, mm);
  const QRectF canvas(0.0, 0.0, 2.0 * sheet.width() - overlap, 2.0 * sheet.height() - overlap);
  const QPointF region(tile.tile_column * (sheet.width() - overlap), tile.tile_row * (sheet.height() - overlap));
  const QRectF clip = poster_content_clip_rect(sheet, tile.tile_row, tile.tile_column, overlap);
  begin_page(painter, area);
  painter.save();
  // The clip is set before the shift, so it is in page coordinates; set afterwards it would move
  // with the canvas and hide the wrong part.
  painter.setClipRect(clip);
  painter.translate(sheet.topLeft() - region);
  const PosterGridGeometry geometry =
      poster_grid_geometry(canvas, sheet, overlap, tile.matrix, mm, HEADER_MM * mm, FOOTER_MM * mm);
  // The header takes all the space down to the grid, including what the row seam added by moving
  // the grid's top downwards.
  draw_header(painter, QRectF(canvas.left(), canvas.top(), canvas.width(), geometry.grid_rect.top() - canvas.top()),
              {.title = overview_scope_title(tile.matrix.rows) + u" - fali heti poszter"_s,
               .metadata = matrix_page_metadata(tile.matrix, layout),
               .include_logo = layout.include_logo, .logo_path = options.logo_path, .scale = 1.08},
              mm);
  LayoutSettings poster_layout = layout;
  poster_layout.aggregate_mode = u"poster_2x2"_s;
  draw_overview_grid(painter, geometry.grid_rect, tile.matrix, poster_layout, mm);
  const std::vector<TimetablePrintViewModel> models = row_models(tile.matrix);
  draw_footer(painter, QRectF(canvas.left(), canvas.bottom() - FOOTER_MM * mm, canvas.width(), FOOTER_MM * mm),
              {.total_hours = total_hours(models), .page_number = 1, .page_count = 1, .show_page_number = false,
               .scale = 1.0});
  if (!watermark.isEmpty()) draw_watermark(painter, canvas, 1.4, watermark);
  painter.restore();

  // Drawn after the restore, so the marks are in page coordinates and may reach beyond the clip.
  // They stand at the corners of the visible content, not of the tile, and so show where the seams
  // are.
  painter.setPen(QPen(QColor(u"#52677D"_s), 0.22 * mm));
  for (const QPointF corner : {clip.topLeft(), clip.topRight(), clip.bottomLeft(), clip.bottomRight()}) {
    painter.drawLine(corner - QPointF(3.0 * mm, 0), corner + QPointF(3.0 * mm, 0));
    painter.drawLine(corner - QPointF(0, 3.0 * mm), corner + QPointF(0, 3.0 * mm));
  }
  painter.setFont(print_font(7.0, 500));
  painter.setPen(QColor(u"#334E68"_s));
  const int number = 2 * tile.tile_row + tile.tile_column + 1;
  const QString label = u"%1/4 · %2 · %3 mm átfedés · nyomtatás 100%-os méretben"_s
                            .arg(QString::number(number),
                                 position_name(tile.tile_row, tile.tile_column),
                                 QString::number(static_cast<int>(std::nearbyint(layout.poster_overlap_mm))));
  draw_fitted_text(painter, QRectF(area.left(), sheet.bottom() + 1.0 * mm, area.width(), LABEL_BAND_MM * mm),
                   Qt::AlignCenter, label);
  painter.restore();
  // Each tile holds the whole matrix and the renderer adds up the returned counts, so the upper
  // left sheet alone reports the lessons; otherwise a group would count four times.
  if (tile.tile_row != 0 || tile.tile_column != 0) return 0;
  int lessons = 0;
  for (const TimetablePrintViewModel& model : models) lessons += model.lesson_count();
  return lessons;
}

}  // namespace zorvek
