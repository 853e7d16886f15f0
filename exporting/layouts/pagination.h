#pragma once

// Cuts print documents into printed pages for the layouts of one timetable per page: either
// split by days and lesson lines (a crowded slot continues in numbered segments) or every
// document fitted on one page. Pure: it reads the documents and makes new records.

#include "exporting/layouts/print_view_models.h"

#include <vector>

namespace zorvek {

// One slot segment of a page: from each of the slot's cells the lessons from
// `lesson_offset`, at most `lesson_limit` of them. Slot rows (or columns) are sized in
// proportion to `row_units`.
struct PrintPageRow {
  PrintSlot slot{};
  int lesson_offset = 0;
  int lesson_limit = 1;
  int row_units = 1;
  int continuation_index = 1;  // which part of a split slot, from 1
  int continuation_count = 1;

  bool operator==(const PrintPageRow& other) const = default;
};

// One printed page of one document; numbered across the whole output.
struct PrintPage {
  TimetablePrintViewModel model{};
  std::vector<PrintDay> days{};
  std::vector<PrintPageRow> rows{};
  int page_number = 0;  // from 1
  int page_count = 0;

  bool operator==(const PrintPage& other) const = default;
};

struct PaginationLimits {
  int max_days = 5;       // days per page
  int max_row_units = 8;  // lesson lines per page
};

// The pages of all documents in order, numbered 1 to N. Limits below 1 are a programmer
// fault: std::logic_error "Pagination limits must be positive".
std::vector<PrintPage> paginate_print_view_models(const std::vector<TimetablePrintViewModel>& models,
                                                  PaginationLimits limits = {});

// One page per document with all its days and slots, every slot one row unit tall and
// showing every lesson of its cells stacked; numbered 1 to N.
std::vector<PrintPage> fit_print_view_models_to_single_pages(const std::vector<TimetablePrintViewModel>& models);

// The limits the renderer paginates with on a paper size and orientation: A4 portrait 3 days
// and 9 lesson lines, A3 portrait 4 and 9, A4 landscape 5 and 8, A3 landscape 7 and 8.
PaginationLimits pagination_limits_for_page(const PageSettings& page);

}  // namespace zorvek
