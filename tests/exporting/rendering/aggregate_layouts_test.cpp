/*
 * Checks how whole sets of timetables are split into pages, titled, shortened and cut into poster
 * sheets. Most tests build regular models with the helper below and hand them straight to the
 * pagination, text and geometry functions, so each expected number can be worked out by hand.
 * Others draw into a PDF in a temporary folder and compare the returned statistics with those
 * numbers. The last test replaces the regular models with the demonstration schools and holds the
 * page estimate against the pages really drawn.
 */
#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/poster.h"
#include "exporting/rendering/qt_timetable_renderer.h"

#include "application/project/demo_catalog.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;
using namespace Qt::StringLiterals;

// `classes` class timetables of five days of eight lessons, one lesson in every cell, and
// `crowded` lessons in the Monday first lesson of the first class.
std::vector<TimetablePrintViewModel> classes(int count, int crowded = 1) {
  std::vector<TimetablePrintViewModel> models;
  const char* names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek"};
  for (int number = 1; number <= count; ++number) {
    // Every model gets the same print group key, so the timetables may share pages until a test
    // gives one of them another key.
    TimetablePrintViewModel model{.scope = TimetableScope::Classes,
                                  .entity_id = QStringLiteral("k%1").arg(number),
                                  .entity_name = QStringLiteral("%1. osztály").arg(number),
                                  .profile_id = "p",
                                  .print_group_key = "p|b|s"};
    for (int day = 1; day <= 5; ++day) {
      model.days.push_back({.id = QStringLiteral("d%1").arg(day), .name = names[day - 1], .weekday_key = day});
    }
    for (int lesson = 1; lesson <= 8; ++lesson) {
      model.lesson_slots.push_back({.id = QStringLiteral("l%1").arg(lesson), .label = QStringLiteral("%1.").arg(lesson),
                                    .lesson_number = lesson});
      for (int day = 1; day <= 5; ++day) {
        // A cell finds its place by the ids of its day and lesson slot, so these must be spelled
        // exactly as in the two lists above.
        PrintCell cell{.day_id = QStringLiteral("d%1").arg(day), .slot_id = QStringLiteral("l%1").arg(lesson)};
        // With the default of one lesson a class has 5 × 8 = 40 lessons. A count of 7 raises only
        // the first class, to 46.
        const int lessons = number == 1 && day == 1 && lesson == 1 ? crowded : 1;
        for (int index = 0; index < lessons; ++index) {
          cell.lessons.push_back({.card_id = QStringLiteral("c%1-%2-%3-%4").arg(number).arg(day).arg(lesson).arg(index),
                                  .title = "Matematika", .weekly_weight_text = "1"});
        }
        model.cells.push_back(std::move(cell));
      }
    }
    models.push_back(std::move(model));
  }
  return models;
}

const PageSettings A3_LANDSCAPE{.paper_size = "A3", .orientation = "landscape", .margin_mm = 6.0};

TEST(AggregateLayouts, ThePageCountsOfEachLayoutOnA3Landscape) {
  const QtTimetableRenderer renderer;
  const auto thirty = classes(30);
  // The 40 lesson columns go eight to a page, which gives 5 column groups, and the 30 rows go ten
  // to a page, which gives 3 row groups: 5 × 3 = 15 pages.
  EXPECT_EQ(renderer.estimate_pages(thirty, A3_LANDSCAPE, {.aggregate_mode = "matrix"}), 15);
  EXPECT_EQ(renderer.estimate_pages(thirty, A3_LANDSCAPE, {.aggregate_mode = "week_overview"}), 1);
  // Day key 0 asks for all the days, one page each. A weekday key such as 3 leaves a single page.
  EXPECT_EQ(renderer.estimate_pages(thirty, A3_LANDSCAPE, {.aggregate_mode = "day_overview", .aggregate_day_key = 0}), 5);
  EXPECT_EQ(renderer.estimate_pages(thirty, A3_LANDSCAPE, {.aggregate_mode = "day_overview", .aggregate_day_key = 3}), 1);
}

TEST(AggregateLayouts, TheMatrixLosesNoLessonAndKeepsItsLimits) {
  const auto pages = paginate_matrix(classes(30), 8);
  ASSERT_EQ(pages.size(), 15u);
  int lessons = 0;
  for (const MatrixPage& page : pages) {
    EXPECT_LE(page.columns.size(), 8u);
    int units = 0;
    for (const MatrixRow& row : page.rows) {
      units += row.row_units;
      for (const MatrixColumn& column : page.columns) {
        const int in_cell = static_cast<int>(matrix_cell(row.model, column).size());
        // A row shows at most its limit of lessons, starting at its offset. With limit 3 and
        // offset 3, a cell of 7 gives min(3, 4) = 3, while a neighbour with one lesson gives
        // min(3, -2), which must count as 0 and not lower the sum.
        lessons += std::max(0, std::min(row.lesson_limit, in_cell - row.lesson_offset));
      }
    }
    // Rows are limited by their summed units and not by their number, since a crowded row takes
    // more than one unit.
    EXPECT_LE(units, 10);
  }
  // Thirty classes of 40 lessons make 1200. A lesson dropped at a page edge or shown on two pages
  // would change the sum.
  EXPECT_EQ(lessons, 30 * 40);
  EXPECT_EQ(pages.front().columns.front().label, "Hétfő\n1.");

  // Seven lessons in one cell: three segment rows of 3, 3 and 1 units.
  const auto crowded = paginate_matrix(classes(1, 7), 8);
  // Stops the test here if there is no page, because front() on an empty vector is undefined.
  ASSERT_FALSE(crowded.empty());
  QStringList segments;
  for (const MatrixRow& row : crowded.front().rows) {
    segments << QStringLiteral("%1(%2/%3)").arg(row.row_units).arg(row.continuation_index).arg(row.continuation_count);
  }
  EXPECT_EQ(segments, QStringList({"3(1/3)", "3(2/3)", "1(3/3)"}));
}

TEST(AggregateLayouts, TheDetailedOverviewSplitsDaysAndRowsIntoFourSections) {
  // An odd number of classes shows which half takes the extra one: 31 rows split into 16 and 15,
  // so the second half starts at k17. Five days split into 3 and 2, and the sections run through
  // the days before they move on to the next rows.
  const auto pages = build_multipage_overview_pages(classes(31), {.aggregate_mode = "multipage_overview"});
  QStringList outline;
  for (const MatrixPage& page : pages) {
    outline << QStringLiteral("%1/%2 %3 rows %4 days from %5")
                   .arg(page.section_number)
                   .arg(page.section_count)
                   .arg(page.rows.size())
                   .arg(page.columns.size() / 8)
                   .arg(page.rows.front().model.entity_id);
  }
  EXPECT_EQ(outline, QStringList({"1/4 16 rows 3 days from k1", "2/4 16 rows 2 days from k1",
                                  "3/4 15 rows 3 days from k17", "4/4 15 rows 2 days from k17"}));
  const auto single = build_multipage_overview_pages(
      {classes(1).front()}, {.aggregate_mode = "multipage_overview"});
  EXPECT_EQ(single.size(), 2u);  // one timetable of five days: the days still split
}

TEST(AggregateLayouts, DayOverviewTitlesNameTheWeekday) {
  const auto models = classes(2);
  EXPECT_EQ(build_overview_matrix(models, {.aggregate_mode = "day_overview", .aggregate_day_key = 3}).title_suffix, "Szerda");
  // The models hold weekdays 1 to 5 only. Key 6 finds no day name there, so the title falls back
  // to the number.
  EXPECT_EQ(build_overview_matrix(models, {.aggregate_mode = "day_overview", .aggregate_day_key = 6}).title_suffix, "6. nap");
  EXPECT_EQ(build_overview_matrix(models, {.aggregate_mode = "week_overview"}).title_suffix, "teljes hét");
}

TEST(AggregateLayouts, ShortTitlesAndCompactTexts) {
  // Several words become their capital initials without the "és", and a hyphen parts words as a
  // space does. A single long word is cut to five letters and a full stop, while a text of five
  // letters or fewer stays whole once its outer spaces are gone.
  for (const auto& [text, expected] : std::vector<std::pair<QString, QString>>{
           {"Magyar nyelv és irodalom", "MNI"},
           {"Matematika", "Matem."},
           {"Történelem és állampolgári ismeretek", "TÁI"},
           {"Ének-zene", "ÉZ"},
           {"9.A", "9.A"},
           {"  Kémia  ", "Kémia"}}) {
    EXPECT_EQ(compact_lesson_title(text), expected) << text.toStdString();
  }
  // The dash given as the room appears in none of the texts expected of this lesson, and the
  // compact form keeps only the letter of "B hét".
  const PrintLesson lesson{.title = "Magyar nyelv és irodalom", .teacher = "Kiss Anna", .class_or_group = "9.A",
                           .room = "—", .week_label = "B hét"};
  // The subject leads a teacher's strip too: by its long name where that fits, else by its
  // short name, the subject's own where it has one.
  EXPECT_EQ(compact_overview_lesson_text(lesson, TimetableScope::Teachers), "MNI\n9.A\nB");
  EXPECT_EQ(compact_overview_lesson_text(lesson, TimetableScope::Teachers, SubjectForm::Long),
            "Magyar nyelv és irodalom\n9.A\nB");
  EXPECT_EQ(compact_overview_lesson_text(lesson, TimetableScope::Rooms), "MNI\n9.A\nB");
  PrintLesson coded = lesson;
  coded.subject_code = "MAGY";
  EXPECT_EQ(compact_overview_lesson_text(coded, TimetableScope::Teachers), "MAGY\n9.A\nB");
  // A group's classes in their short form, its grade and its subject said once.
  const PrintLesson grade_group{.title = "Tehetséggondozás", .subject = "Tehetséggondozás", .subject_code = "TEHG",
                                .class_or_group = "10. évf. tehetséggondozás",
                                .group_classes = "10.A, 10.B, 10.C", .group_classes_short = "10. évf.",
                                .week_label = "Minden hét"};
  // The space inside the short class name becomes a no-break space, so the grade cannot be torn
  // over two lines. A lesson held every week gets no week line.
  EXPECT_EQ(compact_overview_lesson_text(grade_group, TimetableScope::Teachers), u"TEHG\n10.\u00A0évf."_s);
  const PrintLesson language{.title = "Angol nyelv", .subject = "Angol nyelv", .subject_code = "ANG",
                             .class_or_group = "11.A–11.B angol 1", .group_classes = "11.A, 11.B",
                             .group_classes_short = "11.AB", .week_label = "Minden hét"};
  // What the group name adds to class and subject shrinks to a mark: "angol 1" becomes A1. The
  // last argument, when false, leaves that mark out.
  EXPECT_EQ(compact_overview_lesson_text(language, TimetableScope::Teachers), "ANG\n11.AB A1");
  EXPECT_EQ(compact_overview_lesson_text(language, TimetableScope::Teachers, SubjectForm::Short, false), "ANG\n11.AB");
  PrintLesson numbered = language;
  numbered.class_or_group = "11.A–11.B VF (6)";
  EXPECT_EQ(compact_overview_lesson_text(numbered, TimetableScope::Teachers), "ANG\n11.AB VF6");
  EXPECT_EQ(overview_lesson_text(lesson, TimetableScope::Classes), "Magyar nyelv és irodalom\nKiss Anna · B hét");
}

TEST(AggregateLayouts, TwoProfilesNeverShareAMatrixPage) {
  auto models = classes(2);
  // With one shared key both rows would fit on the same five pages; the second key must double
  // them to ten.
  models[1].print_group_key = "q|b|s";
  QTemporaryDir folder;
  QPdfWriter writer(folder.filePath("m.pdf"));
  const PrintRenderStats stats = QtTimetableRenderer().render(
      writer, models, {.page = A3_LANDSCAPE, .layout = {.aggregate_mode = "matrix"}});
  EXPECT_EQ(stats.pages, 10);  // five column groups for each profile
  EXPECT_EQ(stats.lessons, 80);
}

// A3 landscape, 6 mm margins and overlap, 30 classes of 40 columns, lengths in millimetres.
TEST(WallPoster, TheSeamsFallOnColumnAndRowEdges) {
  const MatrixPage overview = build_overview_matrix(classes(30), {.aggregate_mode = "poster_2x2"});
  const QRectF tile(0, 0, 399, 272);
  // Two tiles less one overlap in each direction: 2 × 399 - 6 = 792 and 2 × 272 - 6 = 538.
  const QRectF canvas(0, 0, 792, 538);
  const PosterGridGeometry geometry = poster_grid_geometry(canvas, tile, 6.0, overview, 1.0, 14.0, 5.0);
  EXPECT_EQ(geometry.column_split, 19);
  EXPECT_EQ(geometry.row_split, 14);
  EXPECT_NEAR(geometry.grid_rect.top(), 21.375, 1e-9);
  // The vertical seam lies at 399 - 6 = 393. After the 34 mm label column 359 mm remain, which 19
  // columns fill exactly. All 40 columns at that width make about 789.8 mm, still inside the
  // canvas of 792.
  EXPECT_NEAR(geometry.grid_rect.width(), 34.0 + 40 * 359.0 / 19.0, 1e-9);
  // The rows share what lies between the grid's header, which ends 11 mm below its top at 32.375,
  // and the 5 mm kept at the foot of the canvas. That is 500.625 / 30 = 16.6875 mm each.
  const double row_height = (533.0 - 32.375) / 30.0;
  EXPECT_NEAR(32.375 + 14 * row_height, 266.0, 1e-9);  // the fourteenth row ends on the seam

  const MatrixPage single = build_overview_matrix(classes(1), {.aggregate_mode = "poster_2x2"});
  // For one timetable the split is reported as 0 and the grid stays at the 14 mm passed in, not
  // moved down to meet a seam.
  const PosterGridGeometry fallback = poster_grid_geometry(canvas, tile, 6.0, single, 1.0, 14.0, 5.0);
  EXPECT_EQ(fallback.column_split, 0);
  EXPECT_NEAR(fallback.grid_rect.top(), 14.0, 1e-9);

  // The first tile gives up its 6 mm overlap on the right and at the bottom, where its neighbours
  // draw the same strip. The last tile has no neighbour after it and keeps its full area.
  EXPECT_EQ(poster_content_clip_rect(tile, 0, 0, 6.0), QRectF(0, 0, 393, 266));
  EXPECT_EQ(poster_content_clip_rect(tile, 1, 1, 6.0), tile);
}

TEST(WallPoster, EachGroupGivesFourSheetsThatCountEveryLessonOnce) {
  auto models = classes(3);
  // The third class forms a group of its own, so there are two posters of four sheets.
  models[2].print_group_key = "q|b|s";
  const auto tiles = build_poster_tiles(models, {.aggregate_mode = "poster_2x2"});
  ASSERT_EQ(tiles.size(), 8u);
  // Page numbers run on through the groups: index 4 is the first sheet of the second poster and
  // carries page 5 of 8.
  EXPECT_EQ(tiles[4].page_number, 5);
  EXPECT_EQ(tiles[4].page_count, 8);
  EXPECT_EQ(std::pair(tiles[3].tile_row, tiles[3].tile_column), std::pair(1, 1));
  QTemporaryDir folder;
  QPdfWriter writer(folder.filePath("poster.pdf"));
  const PrintRenderStats stats = QtTimetableRenderer().render(
      writer, models, {.page = A3_LANDSCAPE, .layout = {.aggregate_mode = "poster_2x2"}, .draft = true});
  EXPECT_EQ(stats.pages, 8);
  // Each lesson counts once for its poster, however many sheets its timetable is spread over.
  EXPECT_EQ(stats.lessons, 3 * 40);
  EXPECT_EQ(stats.watermark_pages(), 8);
}

TEST(AggregateLayouts, OnEachDemonstrationSchoolTheEstimateEqualsThePagesDrawn) {
  const QtTimetableRenderer renderer;
  QTemporaryDir folder;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    const ExportSnapshot snapshot = build_export_snapshot(demo::build_catalogue_demo(descriptor.key));
    for (const char* mode : {"day_overview", "week_overview", "multipage_overview", "matrix", "poster_2x2"}) {
      SCOPED_TRACE(descriptor.key.toStdString() + " " + mode);
      const ExportPlan plan = plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes,
                                       .page = A3_LANDSCAPE, .layout = {.aggregate_mode = mode, .aggregate_day_key = 0},
                                       .output_path = "x.pdf"});
      const auto models = build_timetable_print_view_models(snapshot, plan);
      QPdfWriter writer(folder.filePath("demo.pdf"));
      const PrintRenderStats stats = renderer.render(writer, models, {.page = plan.page(), .layout = plan.layout()});
      // The estimate gets the very models, page and layout that were drawn, so a difference can
      // only come from the two ways of counting.
      EXPECT_EQ(stats.pages, renderer.estimate_pages(models, plan.page(), plan.layout()));
      // Equal page counts alone would also be met by pages without a single lesson.
      EXPECT_GT(stats.lessons, 0);
    }
  }
}

}  // namespace
}  // namespace zorvek
