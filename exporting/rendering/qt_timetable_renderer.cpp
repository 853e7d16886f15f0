#include "exporting/rendering/qt_timetable_renderer.h"

#include "exporting/errors.h"
#include "exporting/layouts/page_numbers.h"
#include "exporting/rendering/aggregate_pages.h"
#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/poster.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>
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

// The narrowest lesson box that still reads at the layout's font scale: at this width a box
// keeps its title and details without shortening common words.
constexpr double READABLE_BOX_WIDTH_MM = 18.0;
constexpr int WHOLE_WIDTH = 1'000'000;  // a limit that never splits the page's width

// The lesson boxes of a timetable fitted on one page: the narrowest box width and the lowest
// box height (millimetres), from the entity page's own geometry.
struct BoxSize {
  double width = 0.0;
  double height = 0.0;
};

BoxSize single_page_box(const PrintPage& single, const PageSettings& page, const LayoutSettings& layout,
                        std::size_t day_count) {
  const bool a3 = page.paper_size == u"A3";
  double width = a3 ? 297.0 : 210.0;
  double height = a3 ? 420.0 : 297.0;
  if (page.orientation != u"portrait") std::swap(width, height);
  width = std::max(0.0, width - 2.0 * page.margin_mm);
  const double warnings = single.model.warnings.isEmpty() ? 0.0 : 7.5;
  const double grid = std::max(0.0, height - 2.0 * page.margin_mm - 13.0 - 5.0 - warnings) - 9.0;
  int stacked = 1;
  for (const PrintPageRow& row : single.rows) stacked = std::max(stacked, row.lesson_limit);
  const auto days = static_cast<double>(std::max<std::size_t>(1, day_count));
  const auto slot_count = static_cast<double>(std::max<std::size_t>(1, single.rows.size()));
  const bool columns = layout.grid_orientation == u"days_columns";
  const double cell_width = columns ? (width - std::min(22.0, 0.16 * width)) / days
                                    : (width - std::min(12.0, 0.08 * width)) / slot_count;
  const double cell_height = (columns ? grid / slot_count : grid / days);
  const double gap = std::min(0.7, cell_height / (12.0 * stacked));
  return {.width = cell_width - 2.0 * gap, .height = (cell_height - gap * (stacked + 1)) / stacked};
}

// Entity pages by fit mode. "fit_page" and "readable": every timetable on one page, its
// cells sized to the page and the lessons of a cell stacked in it, as the printing center
// prints individual timetables: a week is read at one glance, never continued on a second
// sheet, and the same classes give the same pages from either place.
// "fit_width": one page when every box is wide enough to read, however low; else the
// timetable keeps the page's whole width (all days across, or all slots across) and
// continues on further pages downwards.
std::vector<PrintPage> entity_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page,
                                    const LayoutSettings& layout) {
  if (layout.fit_mode != u"fit_width") return fit_print_view_models_to_single_pages(models);
  const double scale = std::max(0.5, static_cast<double>(layout.font_scale_percent) / 100.0);
  PaginationLimits limits = pagination_limits_for_page(page);
  (layout.grid_orientation == u"days_columns" ? limits.max_days : limits.max_row_units) = WHOLE_WIDTH;
  std::vector<PrintPage> pages;
  for (const TimetablePrintViewModel& model : models) {
    std::vector<PrintPage> single = fit_print_view_models_to_single_pages({model});
    const BoxSize box = single_page_box(single.front(), page, layout, model.days.size());
    if (box.width >= READABLE_BOX_WIDTH_MM * scale) {
      pages.push_back(std::move(single.front()));
      continue;
    }
    for (PrintPage& built : paginate_print_view_models({model}, limits)) pages.push_back(std::move(built));
  }
  const int count = static_cast<int>(pages.size());
  for (int index = 0; index < count; ++index) {
    pages[static_cast<std::size_t>(index)].page_number = index + 1;
    pages[static_cast<std::size_t>(index)].page_count = count;
  }
  return pages;
}

std::vector<MatrixPage> matrix_pages(const std::vector<TimetablePrintViewModel>& models, const PageSettings& page) {
  std::vector<MatrixPage> pages;
  for (const auto& group : group_print_models(models)) {
    for (MatrixPage& built : paginate_matrix(group, pagination_limits_for_page(page).max_days + 1)) {
      pages.push_back(std::move(built));
    }
  }
  number_pages(pages);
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
