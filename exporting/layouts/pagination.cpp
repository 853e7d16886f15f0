/*
 * Turns print documents into one flat list of numbered pages. The splitting path cuts a document's
 * days into groups and its lesson slots into segments no taller than the limit, then fills pages
 * with the segments; the fitting path makes one page per document. Both size a slot by its busiest
 * cell, and both number the pages last, because the total is known only then.
 */
#include "exporting/layouts/pagination.h"

#include "exporting/layouts/page_numbers.h"

#include <algorithm>
#include <stdexcept>

namespace zorvek {
namespace {

// The most lessons that stand in any of the days' cells of the slot, those continued from an
// earlier slot included, so that a long lesson keeps its line in every slot it covers.
int busiest_cell(const TimetablePrintViewModel& model, const std::vector<PrintDay>& days, const QString& slot_id) {
  int most = 0;
  for (const PrintDay& day : days) most = std::max(most, static_cast<int>(model.covering(day.id, slot_id).size()));
  return most;
}

std::vector<std::vector<PrintPageRow>> page_rows(const TimetablePrintViewModel& model,
                                                 const std::vector<PrintDay>& days, int max_row_units) {
  std::vector<PrintPageRow> segments;
  for (const PrintSlot& slot : model.lesson_slots) {
    const int lessons = busiest_cell(model, days, slot.id);
    // A slot without lessons still keeps a row, one unit tall by the record's default, so the grid
    // has no gap in its slots.
    if (lessons == 0) {
      segments.push_back({.slot = slot});
      continue;
    }
    // Rounds up: 11 lessons at 8 lines give (11 + 7) / 8 = 2 parts, the first with offset 0 and
    // limit 8, the second with offset 8 and limit 3.
    const int parts = (lessons + max_row_units - 1) / max_row_units;
    for (int part = 1; part <= parts; ++part) {
      const int offset = (part - 1) * max_row_units;
      const int limit = std::min(max_row_units, lessons - offset);
      segments.push_back({.slot = slot, .lesson_offset = offset, .lesson_limit = limit, .row_units = limit,
                          .continuation_index = part, .continuation_count = parts});
    }
  }
  std::vector<std::vector<PrintPageRow>> pages(1);
  int units = 0;
  for (PrintPageRow& segment : segments) {
    // A page closes when the next segment would overflow it. No segment is taller than the limit,
    // so a fresh page can take any of them: at 8 lines, segments of 5, 3 and 2 units give pages of
    // 8 and 2.
    if (!pages.back().empty() && units + segment.row_units > max_row_units) {
      pages.emplace_back();
      units = 0;
    }
    units += segment.row_units;
    pages.back().push_back(std::move(segment));
  }
  return pages;
}

}  // namespace

std::vector<PrintPage> paginate_print_view_models(const std::vector<TimetablePrintViewModel>& models,
                                                  PaginationLimits limits) {
  if (limits.max_days < 1 || limits.max_row_units < 1) {
    throw std::logic_error("Pagination limits must be positive");
  }
  std::vector<PrintPage> pages;
  for (const TimetablePrintViewModel& model : models) {
    std::vector<std::vector<PrintDay>> day_groups;
    for (std::size_t first = 0; first < model.days.size(); first += static_cast<std::size_t>(limits.max_days)) {
      const std::size_t last = std::min(model.days.size(), first + static_cast<std::size_t>(limits.max_days));
      day_groups.emplace_back(model.days.begin() + static_cast<std::ptrdiff_t>(first),
                              model.days.begin() + static_cast<std::ptrdiff_t>(last));
    }
    // A document without days gets one empty group, so it still yields a page instead of dropping
    // out of the output.
    if (day_groups.empty()) day_groups.emplace_back();
    for (const std::vector<PrintDay>& days : day_groups) {
      for (std::vector<PrintPageRow>& rows : page_rows(model, days, limits.max_row_units)) {
        pages.push_back({.model = model, .days = days, .rows = std::move(rows)});
      }
    }
  }
  number_pages(pages);
  return pages;
}

std::vector<PrintPage> fit_print_view_models_to_single_pages(const std::vector<TimetablePrintViewModel>& models) {
  std::vector<PrintPage> pages;
  for (const TimetablePrintViewModel& model : models) {
    std::vector<PrintPageRow> rows;
    for (const PrintSlot& slot : model.lesson_slots) {
      // The limit is the busiest cell's count, so no cell loses a lesson, and at least 1 for an
      // empty slot.
      rows.push_back({.slot = slot, .lesson_limit = std::max(1, busiest_cell(model, model.days, slot.id))});
    }
    pages.push_back({.model = model, .days = model.days, .rows = std::move(rows)});
  }
  number_pages(pages);
  return pages;
}

// Any orientation other than "portrait" counts as landscape, and any paper other than "A3" gets
// the A4 figures.
PaginationLimits pagination_limits_for_page(const PageSettings& page) {
  const bool a3 = page.paper_size == u"A3";
  if (page.orientation == u"portrait") return {.max_days = a3 ? 4 : 3, .max_row_units = 9};
  return {.max_days = a3 ? 7 : 5, .max_row_units = 8};
}

}  // namespace zorvek
