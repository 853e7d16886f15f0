// Each layout of the largest demonstration school written as a PDF, read back, and its first
// page rendered to a PNG picture beside the other screenshots.
#include "exporting/rendering/pdf_writer.h"

#include "bench/largest_demo_school.h"
#include "tests/exporting/program_fonts.h"
#include "ui_system/asset_paths.h"

#include <QDir>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The share of the picture that is not white: a drawn page, not an empty one.
double inked_share(const QImage& image) {
  qint64 inked = 0;
  // Every second pixel of every second row is read, a quarter of the picture, which is why the
  // area is divided by 4 at the end.
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      // White is 255. The lower limit keeps faint, almost white tints from counting as ink.
      if (qGray(image.pixel(x, y)) < 245) ++inked;
    }
  }
  return static_cast<double>(inked) / (static_cast<double>(image.width()) * image.height() / 4.0);
}

TEST(PdfPictures, EveryLayoutOfTheLargestSchoolIsDrawnAndPictured) {
  struct Case {
    const char* name;
    const char* paper;
    const char* orientation;
    const char* mode;
    const char* grid;
    TimetableScope scope = TimetableScope::Classes;
  };
  // The name serves both the PDF and the picture, so it must be unique in this table. A case that
  // gives no scope draws the classes.
  const Case cases[] = {{"entity_landscape", "A4", "landscape", "entity_pages", "days_rows"},
                        {"entity_a3", "A3", "landscape", "entity_pages", "days_rows"},
                        {"entity_portrait", "A4", "portrait", "entity_pages", "days_columns"},
                        {"teacher_landscape", "A4", "landscape", "entity_pages", "days_rows", TimetableScope::Teachers},
                        {"day_overview", "A3", "landscape", "day_overview", "days_rows"},
                        {"week_overview", "A3", "landscape", "week_overview", "days_rows"},
                        {"teacher_week_overview", "A3", "landscape", "week_overview", "days_rows",
                         TimetableScope::Teachers},
                        {"detailed_overview", "A3", "landscape", "multipage_overview", "days_rows"},
                        {"matrix", "A3", "landscape", "matrix", "days_rows"},
                        {"poster_tile", "A3", "landscape", "poster_2x2", "days_rows"}};
  // The pages are drawn as the program draws them: its fonts and its logo.
  testing::use_program_fonts();
  // Built once and only read in the loop, so all the layouts show the same school.
  const ExportSnapshot snapshot = build_export_snapshot(largest_demo_school());
  QTemporaryDir folder;
  // Saving an image does not create missing folders, so the target must exist before the first
  // picture.
  QDir().mkpath(ZORVEK_SCREENSHOT_DIR);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QString path = folder.filePath(QString::fromLatin1(test.name) + ".pdf");
    const ExportPlan plan({.kind = ExportKind::Pdf,
                           .scope = test.scope,
                           .page = {.paper_size = test.paper, .orientation = test.orientation, .margin_mm = 6.0},
                           .layout = {.aggregate_mode = test.mode, .grid_orientation = test.grid},
                           .output_path = path});
    const ExportResult result = write_pdf(snapshot, plan, {}, asset_logo_path());
    QPdfDocument document;
    // A failed load ends the whole test, since nothing below can be measured without the document;
    // the remaining layouts are then not tried.
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), result.pages);
    const QSizeF points = document.pagePointSize(0);
    // Page sizes are in points, 72 to the inch, so doubling them gives 144 pixels per inch: an A4
    // landscape page of 842 × 595 points becomes about 1684 × 1190 pixels.
    const QImage picture = document.render(0, (points * 2.0).toSize());
    // A null picture has no pixels, and its inked share would be zero divided by zero.
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(inked_share(picture), 0.02);
    EXPECT_TRUE(picture.save(QDir(ZORVEK_SCREENSHOT_DIR).filePath(QStringLiteral("pdf_%1.png").arg(test.name))));
  }
}

}  // namespace
}  // namespace zorvek
