/*
 * Checks how print view models are cut into pages. document() builds a model whose slots hold a
 * chosen number of lessons, and outline() writes each resulting page as one short line, so a whole
 * pagination can be compared at once. A slot costs as many row units as its fullest cell has
 * lessons, and at least one. The default limits behind the expected values are five days and eight
 * row units a page.
 */
#include "exporting/layouts/pagination.h"

#include "tests/exporting/snapshot_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// A document of `days` days and one slot per entry of `lessons_per_slot`, whose Monday cell
// of that slot holds so many lessons.
TimetablePrintViewModel document(const QString& name, int days, const std::vector<int>& lessons_per_slot) {
  TimetablePrintViewModel model{.entity_id = name, .entity_name = name};
  for (int day = 1; day <= days; ++day) model.days.push_back({.id = QStringLiteral("d%1").arg(day), .weekday_key = day});
  for (std::size_t index = 0; index < lessons_per_slot.size(); ++index) {
    const QString slot = QStringLiteral("s%1").arg(index + 1);
    model.lesson_slots.push_back({.id = slot, .lesson_number = static_cast<int>(index + 1)});
    // An empty slot gets no cell at all, yet it still has to appear as a row of one unit.
    if (lessons_per_slot[index] == 0) continue;
    PrintCell cell{.day_id = "d1", .slot_id = slot};
    for (int lesson = 0; lesson < lessons_per_slot[index]; ++lesson) {
      cell.lessons.push_back({.card_id = QStringLiteral("%1-%2").arg(slot).arg(lesson)});
    }
    model.cells.push_back(std::move(cell));
  }
  return model;
}

// Each page as "{entity} {days}d {row units per segment, "+" joined} {n}/{N}".
QStringList outline(const std::vector<PrintPage>& pages) {
  QStringList lines;
  for (const PrintPage& page : pages) {
    QStringList units;
    for (const PrintPageRow& row : page.rows) {
      units << QStringLiteral("%1").arg(row.row_units) +
                   (row.continuation_count > 1
                        ? QStringLiteral("(%1/%2)").arg(row.continuation_index).arg(row.continuation_count)
                        : QString());
    }
    lines << QStringLiteral("%1 %2d %3 %4/%5")
                 .arg(page.model.entity_id)
                 .arg(page.days.size())
                 .arg(units.join(u'+'))
                 .arg(page.page_number)
                 .arg(page.page_count);
  }
  return lines;
}

TEST(PrintPagination, PagesOfDocumentsByTheirDaysAndLessonLines) {
  struct Case {
    const char* name;
    std::vector<TimetablePrintViewModel> models;
    QStringList expected;
  };
  // In the first case 1+1+2+1+3 fills the eight units exactly, so the last three slots move to a
  // second page. Twenty lessons are split as 8+8+4. In the case without slots the two spaces
  // before "1/1" surround an empty list of rows.
  const std::vector<Case> cases = {
      {"segments 1, 1, 2, 1, 3, 1, 1, 1 give pages of 8 and 3 units",
       {document("k", 5, {1, 1, 2, 0, 3, 1, 1, 1})},
       {"k 5d 1+1+2+1+3 1/2", "k 5d 1+1+1 2/2"}},
      {"a slot of twenty lessons continues on three segments",
       {document("k", 5, {20})},
       {"k 5d 8(1/3) 1/3", "k 5d 8(2/3) 2/3", "k 5d 4(3/3) 3/3"}},
      {"seven days split into five and two, each over every slot",
       {document("k", 7, {1, 1})},
       {"k 5d 1+1 1/2", "k 2d 1+1 2/2"}},
      {"a document without days: ten empty slots on two pages",
       {document("k", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
       {"k 0d 1+1+1+1+1+1+1+1 1/2", "k 0d 1+1 2/2"}},
      {"a document without slots has one page without rows", {document("k", 5, {})}, {"k 5d  1/1"}},
      {"page numbers run across the documents",
       {document("a", 5, {9}), document("b", 5, {1})},
       {"a 5d 8(1/2) 1/3", "a 5d 1(2/2) 2/3", "b 5d 1 3/3"}},
      {"no documents give no pages", {}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(outline(paginate_print_view_models(test.models)), test.expected);
  }
}

TEST(PrintPagination, AContinuedSlotShowsTheNextLessonsOfItsCell) {
  const auto pages = paginate_print_view_models({document("k", 5, {20})});
  ASSERT_EQ(pages.size(), 3u);
  // The two earlier segments show lessons 0 to 7 and 8 to 15, so the third starts at 16 and has
  // the remaining four.
  EXPECT_EQ(pages[2].rows[0].lesson_offset, 16);
  EXPECT_EQ(pages[2].rows[0].lesson_limit, 4);
}

TEST(PrintPagination, FittingKeepsEveryDocumentOnOnePageWithEverySlotOneUnit) {
  const auto pages = fit_print_view_models_to_single_pages(
      {document("k", 7, {5, 0, 20}), document("e", 5, {0, 0}), document("n", 5, {})});
  // Fitting ignores both limits: seven days stay together and a slot of twenty lessons counts as
  // one unit. The lesson limit of a row still follows its fullest cell and is 1 for an empty slot.
  EXPECT_EQ(outline(pages), QStringList({"k 7d 1+1+1 1/3", "e 5d 1+1 2/3", "n 5d  3/3"}));
  EXPECT_EQ(pages[0].rows[0].lesson_limit, 5);
  EXPECT_EQ(pages[0].rows[1].lesson_limit, 1);
  EXPECT_EQ(pages[0].rows[2].lesson_limit, 20);
  EXPECT_TRUE(fit_print_view_models_to_single_pages({}).empty());
}

TEST(PrintPagination, LimitsBelowOneAreRefused) {
  // One limit is zero at a time while the other keeps its default, so each of them is shown to be
  // refused on its own.
  for (const PaginationLimits limits : {PaginationLimits{.max_days = 0}, PaginationLimits{.max_row_units = 0}}) {
    try {
      paginate_print_view_models({document("k", 5, {1})}, limits);
      ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& refusal) {
      EXPECT_STREQ(refusal.what(), "Pagination limits must be positive");
    }
  }
}

TEST(PrintPagination, TheLimitsOfEachPaper) {
  const auto limits = [](const char* paper, const char* orientation) {
    const PaginationLimits found = pagination_limits_for_page({.paper_size = paper, .orientation = orientation});
    return std::pair(found.max_days, found.max_row_units);
  };
  EXPECT_EQ(limits("A4", "portrait"), std::pair(3, 9));
  EXPECT_EQ(limits("A3", "portrait"), std::pair(4, 9));
  EXPECT_EQ(limits("A4", "landscape"), std::pair(5, 8));
  // Of these four formats, A3 landscape is the one that takes a seven-day week without a split.
  EXPECT_EQ(limits("A3", "landscape"), std::pair(7, 8));
}

// The printed view models of the fixture school paginate as a class that needs two pages:
// a crowded Monday first lesson of nine parallel lessons.
TEST(PrintPagination, AClassWithACrowdedSlotNeedsTwoPages) {
  ExportSnapshot snapshot = small_school();
  // The index is passed as the stack position, which gives the nine parallel lessons a fixed order
  // within their cell.
  for (int index = 0; index < 9; ++index) add(snapshot, card(QStringLiteral("c%1").arg(index)), "d1", "l1", index);
  const auto models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Print, .scope = TimetableScope::Classes, .selected_entity_ids = {"k1"}}));
  const auto pages = paginate_print_view_models(models);
  ASSERT_EQ(pages.size(), 2u);
  // The ninth lesson takes one unit of the second page and the seven other slots take one each,
  // which again fills eight units exactly.
  EXPECT_EQ(outline(pages), QStringList({"k1 5d 8(1/2) 1/2", "k1 5d 1(2/2)+1+1+1+1+1+1+1 2/2"}));
}

}  // namespace
}  // namespace zorvek
