/*
 * Checks the short texts of the page frame, the clipping of fitted text and the page counts of the
 * renderer. A snapshot is turned into print view models, the renderer draws them through a PDF
 * writer, and the statistics it returns are compared with its own estimate for the same models,
 * page and layout. That estimate has to be made with the settings used for drawing, or the
 * comparison means nothing. Fitted text is judged by the pixels of an image instead.
 */
#include "exporting/rendering/page_frame.h"
#include "exporting/rendering/qt_timetable_renderer.h"

#include "application/project/demo_catalog.h"
#include "exporting/errors.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// Three single cards on different days: the lesson counts expected further down rest on exactly
// these. Weights are in half hours, so 3 stands for 1.5 hours a week.
ExportSnapshot school_with_lessons() {
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("c1", {.weekly_weight_half_units = 3}), "d1", "l1");
  add(snapshot, card("c2", {.subject_id = "sub2", .weekly_weight_half_units = 4}), "d2", "l2");
  add(snapshot, card("c3", {.class_id = "k2", .week_mode = "A", .weekly_weight_half_units = 2}), "d3", "l3");
  return snapshot;
}

// No entity ids are selected, so the plan asks for the classes as a whole and not for a choice of
// them.
std::vector<TimetablePrintViewModel> class_models(const ExportSnapshot& snapshot) {
  return build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes, .output_path = "x.pdf"}));
}

TEST(PageFrame, TheSmallTextsOfThePageFrame) {
  // Blanks around the name are ignored, "SZO" keeps Szombat apart from Szerda's "SZ", and a name
  // outside the Hungarian week falls back to its first two letters in capitals.
  for (const auto& [name, abbreviation] : std::vector<std::pair<QString, QString>>{
           {"Hétfő", "H"}, {"Kedd", "K"}, {"Szerda", "SZ"}, {"Csütörtök", "CS"}, {"Péntek", "P"},
           {"Szombat", "SZO"}, {"Vasárnap", "V"}, {" szerda ", "SZ"}, {"Monday", "MO"}}) {
    EXPECT_EQ(day_abbreviation(name), abbreviation) << name.toStdString();
  }
  // A marker is trimmed but keeps its case. A lesson of every week gets none, and "Hétre vár"
  // shows that containing "hét" is not enough.
  EXPECT_EQ(week_marker(" A hét "), "A hét");
  EXPECT_EQ(week_marker("b hét"), "b hét");
  EXPECT_EQ(week_marker("Minden hét"), "");
  EXPECT_EQ(week_marker("Hétre vár"), "");

  // Card a stands on two days and counts once: 1.5 + 2 = 3.5. The copy under another entity id
  // adds its own 3.5, which makes 7, printed without decimals.
  TimetablePrintViewModel one{.entity_id = "k1"};
  one.cells.push_back({.day_id = "d1", .slot_id = "l1",
                       .lessons = {{.card_id = "a", .weekly_weight_text = "1,5"}, {.card_id = "b", .weekly_weight_text = "2"}}});
  one.cells.push_back({.day_id = "d2", .slot_id = "l1", .lessons = {{.card_id = "a", .weekly_weight_text = "1,5"}}});
  TimetablePrintViewModel other = one;
  other.entity_id = "k2";
  EXPECT_EQ(total_hours({one}), "3,5");  // a card in two cells counts once
  EXPECT_EQ(total_hours({one, other}), "7");  // once in each timetable
  EXPECT_EQ(total_hours({}), "0");
  // A weight that is no number adds nothing and does not spoil the sum, so the 1.5 of card a
  // remains.
  one.cells[0].lessons[1].weekly_weight_text = "sok";
  EXPECT_EQ(total_hours({one}), "1,5");
}

// A name too long for its cell is cut inside the cell: nothing is painted outside it.
TEST(PageFrame, FittedTextNeverLeavesItsRectangle) {
  QImage image(400, 200, QImage::Format_ARGB32);
  image.fill(Qt::white);
  // The cell covers x from 100 to 219 and y from 50 to 89, with white space on all sides where
  // stray ink would show.
  const QRect cell(100, 50, 120, 40);
  {
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(print_font(14.0, 600));
    draw_fitted_text(painter, cell, Qt::AlignLeft | Qt::AlignTop,
                     "Magyar nyelv és irodalom emelt szintű érettségi előkészítő foglalkozás");
  }
  int inside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Pale pixels from the smoothing of letter edges are passed over; a grey value below 200
      // counts as ink.
      const bool dark = qGray(image.pixel(x, y)) < 200;
      if (!dark) continue;
      EXPECT_TRUE(cell.contains(x, y)) << x << "," << y;
      ++inside;
      // The first stray pixel ends the test, as each further one would report the same failure
      // again.
      if (!cell.contains(x, y)) return;
    }
  }
  // An empty image would pass the loop, so some ink has to be found in the cell.
  EXPECT_GT(inside, 0);
}

// Two papers, two orientations, two sizings and two grids make 16 combinations. In each the
// estimate has to match the drawing, and the three lessons count once however the pages are
// divided.
TEST(TimetableRenderer, TheEstimateEqualsThePagesDrawnForEveryPaperAndFitMode) {
  const ExportSnapshot snapshot = school_with_lessons();
  const auto models = class_models(snapshot);
  QTemporaryDir folder;
  const QtTimetableRenderer renderer;
  for (const char* paper : {"A4", "A3"}) {
    for (const char* orientation : {"portrait", "landscape"}) {
      for (const char* fit : {"readable", "fit_page"}) {
        for (const char* grid : {"days_rows", "days_columns"}) {
          SCOPED_TRACE(std::string(paper) + orientation + fit + grid);
          const PageSettings page{.paper_size = paper, .orientation = orientation};
          const LayoutSettings layout{.fit_mode = fit, .grid_orientation = grid};
          QPdfWriter writer(folder.filePath("out.pdf"));
          const PrintRenderStats stats = renderer.render(writer, models, {.page = page, .layout = layout});
          EXPECT_EQ(stats.pages, renderer.estimate_pages(models, page, layout));
          EXPECT_EQ(stats.lessons, 3);
          EXPECT_EQ(stats.watermark_pages(), 0);
        }
      }
    }
  }
}

TEST(TimetableRenderer, DraftPagesCarryTheWatermarkAndACancelStopsBeforeAnyPage) {
  const auto models = class_models(school_with_lessons());
  QTemporaryDir folder;
  const QtTimetableRenderer renderer;
  {
    QPdfWriter writer(folder.filePath("draft.pdf"));
    const PrintRenderStats stats = renderer.render(writer, models, {.draft = true});
    EXPECT_EQ(stats.pages, 3);
    EXPECT_EQ(stats.draft_watermark_pages, 3);
  }
  QPdfWriter writer(folder.filePath("cancelled.pdf"));
  try {
    // The callback asks for a stop from its first call, so render has to leave by the exception;
    // reaching the next line is the failure.
    renderer.render(writer, models, {.cancelled = [] { return true; }});
    FAIL() << "not cancelled";
  } catch (const PrintRenderCancelled& cancelled) {
    EXPECT_EQ(cancelled.message(), "A kimenet készítése megszakadt.");
  }
  QPdfWriter empty(folder.filePath("empty.pdf"));
  // Without models nothing is counted, and the statistics equal freshly made ones.
  EXPECT_EQ(renderer.render(empty, {}, {}), PrintRenderStats{});
}

TEST(TimetableRenderer, OnEachDemonstrationSchoolTheEstimateEqualsThePagesDrawn) {
  const QtTimetableRenderer renderer;
  QTemporaryDir folder;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    const ExportSnapshot snapshot = build_export_snapshot(demo::build_catalogue_demo(descriptor.key));
    for (const TimetableScope scope : {TimetableScope::Classes, TimetableScope::Teachers}) {
      const auto models = build_timetable_print_view_models(
          snapshot, plan_of({.kind = ExportKind::Pdf, .scope = scope, .output_path = "x.pdf"}));
      // The layout is left at its default in both calls: omitted when drawing and given as {} to
      // the estimate.
      const PageSettings page{.orientation = "portrait"};
      QPdfWriter writer(folder.filePath("demo.pdf"));
      const PrintRenderStats stats = renderer.render(writer, models, {.page = page});
      EXPECT_EQ(stats.pages, renderer.estimate_pages(models, page, {}));
      // Guards against an empty timetable, for which equal page counts would say little.
      EXPECT_GT(stats.lessons, 0);
    }
  }
}

}  // namespace
}  // namespace zorvek
