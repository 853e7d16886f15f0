#include "exporting/rendering/qt_timetable_renderer.h"

#include "domain/errors.h"
#include "exporting/errors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace zorvek {

using namespace Qt::StringLiterals;

void configure_page_device(QPagedPaintDevice& device, const PageSettings& page) {
  const QPageSize size(page.paper_size == u"A3" ? QPageSize::A3 : QPageSize::A4);
  const QPageLayout::Orientation orientation =
      page.orientation == u"portrait" ? QPageLayout::Portrait : QPageLayout::Landscape;
  const QMarginsF margins(page.margin_mm, page.margin_mm, page.margin_mm, page.margin_mm);
  device.setPageLayout(QPageLayout(size, orientation, margins, QPageLayout::Millimeter));
}

std::vector<PrintPage> QtTimetableRenderer::entity_pages(const std::vector<TimetablePrintViewModel>& models,
                                                         const PageSettings& page, const LayoutSettings& layout) const {
  if (layout.aggregate_mode != u"entity_pages") {
    throw ValidationError(u"Ez az elrendezés még nem készíthető el: %1."_s.arg(layout.aggregate_mode));
  }
  if (layout.fit_mode == u"fit_page") return fit_print_view_models_to_single_pages(models);
  return paginate_print_view_models(models, pagination_limits_for_page(page));
}

int QtTimetableRenderer::estimate_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                        const LayoutSettings& layout) const {
  return static_cast<int>(entity_pages(models, page, layout).size());
}

PrintRenderStats QtTimetableRenderer::render(QPagedPaintDevice& device, const std::vector<TimetablePrintViewModel>& models,
                                             const PrintRenderOptions& options) const {
  configure_page_device(device, options.page);
  const QString watermark = options.draft ? u"TERVEZET"_s : QString();
  const std::vector<PrintPage> pages = entity_pages(models, options.page, options.layout);
  PrintRenderStats stats{.pages = static_cast<int>(pages.size())};
  if (pages.empty()) return stats;
  QPainter painter;
  if (!painter.begin(&device)) throw ExportError(u"A natív Qt rajzoló nem indítható."_s);
  try {
    for (std::size_t index = 0; index < pages.size(); ++index) {
      if (options.cancelled && options.cancelled()) throw PrintRenderCancelled(u"A kimenet készítése megszakadt."_s);
      if (index > 0 && !device.newPage()) throw ExportError(u"A következő nyomtatási oldal nem hozható létre."_s);
      stats.lessons += draw_entity_page(painter, device, pages[index], options, watermark);
      if (!watermark.isEmpty()) ++stats.draft_watermark_pages;
    }
  } catch (...) {
    painter.end();
    throw;
  }
  painter.end();
  return stats;
}

}  // namespace zorvek
