#include "exporting/rendering/qt_timetable_renderer.h"

#include "exporting/errors.h"
#include "exporting/rendering/aggregate_pages.h"
#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/poster.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <variant>

namespace zorvek {

using namespace Qt::StringLiterals;

void configure_page_device(QPagedPaintDevice& device, const PageSettings& page) {
  const QPageSize size(page.paper_size == u"A3" ? QPageSize::A3 : QPageSize::A4);
  const QPageLayout::Orientation orientation =
      page.orientation == u"portrait" ? QPageLayout::Portrait : QPageLayout::Landscape;
  const QMarginsF margins(page.margin_mm, page.margin_mm, page.margin_mm, page.margin_mm);
  device.setPageLayout(QPageLayout(size, orientation, margins, QPageLayout::Millimeter));
}

namespace {

// An overview page and a matrix page share their record but not their drawer.
struct OverviewPage {
  MatrixPage page;
};
struct MatrixGridPage {
  MatrixPage page;
};
using RenderedPage = std::variant<PrintPage, OverviewPage, MatrixGridPage, PosterTile>;

std::vector<PrintPage> entity_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                    const LayoutSettings& layout) {
  if (layout.fit_mode == u"fit_page") return fit_print_view_models_to_single_pages(models);
  return paginate_print_view_models(models, pagination_limits_for_page(page));
}

std::vector<MatrixPage> matrix_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page) {
  std::vector<MatrixPage> pages;
  for (const auto& group : group_print_models(models)) {
    for (MatrixPage& built : paginate_matrix(group, pagination_limits_for_page(page).max_days + 1)) {
      pages.push_back(std::move(built));
    }
  }
  number_matrix_pages(pages);
  return pages;
}

// The pages of the layout's own builder; none is not yet a fallback.
std::vector<RenderedPage> layout_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                       const LayoutSettings& layout) {
  std::vector<RenderedPage> pages;
  const QString& mode = layout.aggregate_mode;
  if (mode == u"poster_2x2") {
    for (PosterTile& tile : build_poster_tiles(models, layout)) pages.emplace_back(std::move(tile));
  } else if (mode == u"day_overview" || mode == u"week_overview" || mode == u"multipage_overview") {
    for (MatrixPage& built : mode == u"multipage_overview" ? build_multipage_overview_pages(models, layout)
                                                           : build_overview_pages(models, layout)) {
      pages.emplace_back(OverviewPage{std::move(built)});
    }
  } else if (mode == u"matrix") {
    for (MatrixPage& built : matrix_pages(models, page)) pages.emplace_back(MatrixGridPage{std::move(built)});
  } else {
    for (PrintPage& built : entity_pages(models, page, layout)) pages.emplace_back(std::move(built));
  }
  return pages;
}

}  // namespace

int QtTimetableRenderer::estimate_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                        const LayoutSettings& layout) const {
  return static_cast<int>(layout_pages(models, page, layout).size());
}

PrintRenderStats QtTimetableRenderer::render(QPagedPaintDevice& device, const std::vector<TimetablePrintViewModel>& models,
                                             const PrintRenderOptions& options) const {
  configure_page_device(device, options.page);
  const QString watermark = options.draft ? u"TERVEZET"_s : QString();
  std::vector<RenderedPage> pages = layout_pages(models, options.page, options.layout);
  if (pages.empty()) {
    for (PrintPage& built : entity_pages(models, options.page, options.layout)) pages.emplace_back(std::move(built));
  }
  PrintRenderStats stats{.pages = static_cast<int>(pages.size())};
  if (pages.empty()) return stats;
  QPainter painter;
  if (!painter.begin(&device)) throw ExportError(u"A natív Qt rajzoló nem indítható."_s);
  try {
    for (std::size_t index = 0; index < pages.size(); ++index) {
      if (options.cancelled && options.cancelled()) throw PrintRenderCancelled(u"A kimenet készítése megszakadt."_s);
      if (index > 0 && !device.newPage()) throw ExportError(u"A következő nyomtatási oldal nem hozható létre."_s);
      stats.lessons += std::visit(
          [&](const auto& page) {
            using Kind = std::decay_t<decltype(page)>;
            if constexpr (std::is_same_v<Kind, PrintPage>) {
              return draw_entity_page(painter, device, page, options, watermark);
            } else if constexpr (std::is_same_v<Kind, OverviewPage>) {
              return draw_overview_page(painter, device, page.page, options, watermark);
            } else if constexpr (std::is_same_v<Kind, MatrixGridPage>) {
              return draw_matrix_page(painter, device, page.page, options, watermark);
            } else {
              return draw_poster_tile(painter, device, page, options, watermark);
            }
          },
          pages[index]);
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
