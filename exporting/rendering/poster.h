#pragma once

// The wall poster: each print group's week overview laid out once on a canvas twice a sheet
// wide and high less an overlap, and printed on four sheets with crop marks and a label. The
// seams fall on column and row edges of the grid, so no cell is cut in two.

#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/print_render_options.h"

#include <QRectF>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zorvek {

struct PosterTile {
  MatrixPage matrix{};  // the group's whole-week overview
  int tile_row = 0;     // 0 upper, 1 lower
  int tile_column = 0;  // 0 left, 1 right
  int page_number = 0;
  int page_count = 0;

  bool operator==(const PosterTile& other) const = default;
};

struct PosterGridGeometry {
  QRectF grid_rect{};
  int column_split = 0;  // data columns left of the vertical seam; 0 for the default grid
  int row_split = 0;     // rows above the horizontal seam; 0 for the default grid

  bool operator==(const PosterGridGeometry& other) const = default;
};

// Four sheets per group (upper left, upper right, lower left, lower right), numbered 1..4G.
std::vector<PosterTile> build_poster_tiles(const std::vector<TimetablePrintViewModel>& models, const LayoutSettings& layout);

// Where a sheet shows poster content: the tile without its outgoing overlap strips.
QRectF poster_content_clip_rect(const QRectF& tile, int tile_row, int tile_column, double overlap);

// The overview grid on the canvas with its seams on column and row edges; the default grid
// (both splits 0) when the seams cannot be placed so.
PosterGridGeometry poster_grid_geometry(const QRectF& canvas, const QRectF& tile, double overlap, const MatrixPage& matrix,
                                        double mm, double header_height, double footer_height);

int draw_poster_tile(QPainter& painter, const QPagedPaintDevice& device, const PosterTile& tile,
                     const PrintRenderOptions& options, const QString& watermark);

}  // namespace zorvek
