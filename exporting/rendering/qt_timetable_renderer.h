#pragma once

// The one drawing pipeline behind print preview, printing and PDF files: the pages of one
// output's print documents drawn through a QPainter on any paged paint device (a QPdfWriter
// or a QPrinter). The same inputs always give the same pages, so the page count is known in
// advance and can be checked against the written file.

#include "exporting/contracts.h"
#include "exporting/layouts/pagination.h"
#include "exporting/layouts/print_view_models.h"
#include "exporting/rendering/print_render_options.h"

#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zorvek {

struct PrintRenderStats {
  int pages = 0;
  int lessons = 0;  // lesson boxes drawn
  int draft_watermark_pages = 0;

  int watermark_pages() const { return draft_watermark_pages; }
  bool operator==(const PrintRenderStats& other) const = default;
};

// Gives the device the page size (A3, else A4), orientation and equal margins of the settings.
void configure_page_device(QPagedPaintDevice& device, const PageSettings& page);

class QtTimetableRenderer {
 public:
  // Draws every page: entity pages (paginated, or one per timetable for "fit_page"), day,
  // week and detailed overviews, the lossless matrix or the four sheets of the wall poster,
  // group by group; an aggregate layout without any page falls back to entity pages. Raises
  // PrintRenderCancelled "A kimenet készítése megszakadt." when the callback asks to stop
  // before a page and ExportError when the painter cannot start or the device refuses a
  // page. The painter is ended in every case.
  PrintRenderStats render(QPagedPaintDevice& device, const std::vector<TimetablePrintViewModel>& models,
                          const PrintRenderOptions& options) const;

  // The pages the layout's own builder gives, without drawing.
  int estimate_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                     const LayoutSettings& layout) const;

};

// Draws one entity page (one timetable) and returns the lesson boxes drawn on it.
int draw_entity_page(QPainter& painter, const QPagedPaintDevice& device, const PrintPage& page,
                     const PrintRenderOptions& options, const QString& watermark);

}  // namespace zorvek
