#pragma once

// Drawing the overview and matrix pages (one page each) and their grids; each returns the
// lessons it drew.

#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/print_render_options.h"

#include <QRectF>

class QPagedPaintDevice;
class QPainter;

namespace zorvek {

int draw_overview_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                       const PrintRenderOptions& options, const QString& watermark);
int draw_matrix_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                     const PrintRenderOptions& options, const QString& watermark);
int draw_overview_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                       double mm);
int draw_matrix_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                     double mm);

}  // namespace zorvek
