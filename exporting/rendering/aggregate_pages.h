#pragma once

// Drawing the overview and matrix pages (one page each) and their grids; each returns the
// lessons it drew.

#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/print_render_options.h"

#include <QRectF>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zorvek {

// The header's metadata of a page of many timetables: the first row's, with its week context;
// none when the layout hides metadata.
QStringList matrix_page_metadata(const MatrixPage& page, const LayoutSettings& layout);
// The timetable of each row in row order; one split over several rows comes once per row.
std::vector<TimetablePrintViewModel> row_models(const MatrixPage& page);

int draw_overview_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                       const PrintRenderOptions& options, const QString& watermark);
int draw_matrix_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                     const PrintRenderOptions& options, const QString& watermark);
int draw_overview_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                       double mm);
int draw_matrix_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                     double mm);

}  // namespace zorvek
