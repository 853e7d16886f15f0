// What a printed page shows, measured on the drawn page: a long lesson in every slot it
// covers, no word cut through a letter, crowded strips that keep their class line, the
// logo when it is asked for, the author of the PDF, one page per class week where it fits
// and the hour total of a class with parallel groups.
#include "exporting/export_coordinator.h"
#include "exporting/rendering/aggregate_pages.h"
#include "exporting/rendering/page_frame.h"
#include "exporting/rendering/pdf_writer.h"
#include "exporting/rendering/qt_timetable_renderer.h"

#include "bench/largest_demo_school.h"
#include "tests/exporting/output_file_fixture.h"
#include "tests/exporting/program_fonts.h"
#include "tests/exporting/recording_device.h"
#include "tests/exporting/snapshot_fixture.h"
#include "ui_system/asset_paths.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;
using namespace Qt::StringLiterals;

// The same resolution goes to the recording device and to the PDF writers, so a size computed with
// MM is in the units of the boxes that are read back.
constexpr int DPI = 300;
// Dots per millimetre: 300 / 25.4 is about 11.81, so a box 18 mm wide spans about 212.6 dots.
constexpr double MM = DPI / 25.4;

// The words of a drawn line: whole words of the text, or a shortened one ending in "…".
bool is_whole_or_marked(const QString& drawn, const QString& text) {
  // A line break in the source text separates words just as a blank does, so a word drawn from the
  // second line is still found in the list.
  const QStringList words = QString(text).replace(u'\n', u' ').split(u' ', Qt::SkipEmptyParts);
  for (const QString& word : drawn.split(u' ', Qt::SkipEmptyParts)) {
    // A word passes when it equals a word of the text or ends in the mark: "Számítógép…" passes
    // for "Számítógépterem", a bare "Számítógép" does not. What stands before the mark is not
    // compared, and a drawn text without words passes, so callers check separately that something
    // was drawn.
    if (!words.contains(word) && !word.endsWith(u'…')) return false;
  }
  return true;
}

// Each case draws one text into a narrow box on a device that records every drawn text with its
// bounds. The bounds show whether a word runs over the box, the words show whether one lost
// letters without a mark, and the flag tells a font that shrank enough from one that reached its
// minimum.
TEST(FittedText, AWordWiderThanItsBoxShrinksToTheMinimumThenEndsInAnEllipsis) {
  // Whether a word fits depends on the metrics of the font, and the widths in the cases are close
  // to the limit, so the font is settled before anything is measured.
  use_program_fonts();
  struct Case {
    const char* name;
    QString text;
    double box_width_mm;
    double minimum_pt;
    bool shortened;  // a word drawn with "…"
  };
  // The first two cases draw the same word: at 18 mm with a minimum of 4.5 it has to come out
  // whole, at 16 mm with a minimum of 0.0 it has to be marked. A minimum of zero therefore must
  // not be taken as leave to shrink without limit.
  const Case cases[] = {
      {"fits after shrinking", u"Számítógépterem"_s, 18.0, 4.5, false},
      {"no shrinking allowed", u"Számítógépterem"_s, 16.0, 0.0, true},
      {"too long even at the minimum", u"Tehetséggondozás"_s, 8.0, 6.0, true},
      {"two long words", u"Természettudomány Tehetséggondozás"_s, 14.0, 5.0, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RecordingDevice device(2000, 800, DPI);
    // The box stands away from the device's edges, with its right side at about 100 + 212.6 =
    // 312.6 for 18 mm on a device 2000 dots wide. Text that spills to either side still lands on
    // the device and shows in its recorded bounds.
    const QRectF box(100.0, 100.0, test.box_width_mm * MM, 8.0 * MM);
    {
      // The painter lives in a block of its own, so painting has ended before the recorded texts
      // are read.
      QPainter painter(&device);
      painter.setFont(print_font(7.7, 600));
      draw_fitted_text(painter, box, Qt::AlignLeft | Qt::AlignTop, test.text, test.minimum_pt);
    }
    const std::vector<DrawnText>& drawn = device.engine().texts;
    // With nothing drawn the loop below would check nothing, and a case that expects no shortening
    // would pass on an empty box.
    ASSERT_FALSE(drawn.empty());
    bool any_shortened = false;
    for (const DrawnText& text : drawn) {
      // Half a dot of tolerance on both sides absorbs rounding in the text bounds without letting
      // a visible part of a letter through.
      EXPECT_GE(text.box.left(), box.left() - 0.5) << text.text.toStdString();
      EXPECT_LE(text.box.right(), box.right() + 0.5) << text.text.toStdString() << " is cut at the box's edge";
      EXPECT_TRUE(is_whole_or_marked(text.text, test.text)) << text.text.toStdString();
      // One marked word is enough for the whole case, so the case of two long words does not
      // require both of them to be shortened.
      any_shortened = any_shortened || text.text.contains(u'…');
    }
    EXPECT_EQ(any_shortened, test.shortened);
  }
}

// Three lines are offered to a box 3 mm high, about 35 dots, which cannot hold them all. The text
// must begin with its first line and carry the mark at its end, so a reader sees that lines are
// absent.
TEST(FittedText, LinesThatDoNotFitLeaveAnEllipsisOnTheLastLineThatDoes) {
  use_program_fonts();
  RecordingDevice device(2000, 800, DPI);
  const QRectF box(100.0, 100.0, 30.0 * MM, 3.0 * MM);
  {
    QPainter painter(&device);
    painter.setFont(print_font(6.5, 400));
    draw_fitted_text(painter, box, Qt::AlignLeft | Qt::AlignTop, u"9.A\nMatematika\nKiss Anna"_s);
  }
  const std::vector<DrawnText>& drawn = device.engine().texts;
  ASSERT_FALSE(drawn.empty());
  // The first and the last recorded text may be the same one. When a single line is drawn, it has
  // to start with "9.A" and end in the mark as well.
  EXPECT_TRUE(drawn.front().text.startsWith(u"9.A"_s)) << drawn.front().text.toStdString();
  EXPECT_TRUE(drawn.back().text.endsWith(u'…')) << drawn.back().text.toStdString();
  for (const DrawnText& text : drawn) EXPECT_LE(text.box.bottom(), box.bottom() + 1.0);
}

// Two classes of five days and eight lessons; 9.A has "Napközi" from lesson 1 to 3 on Monday.
std::vector<TimetablePrintViewModel> classes_with_a_block() {
  // The block is stored once, in the cell of lesson 1, and names the slots l1, l2 and l3 as
  // occupied. No cell is added for lessons 2 and 3, so whatever is drawn there has to be derived
  // from the occupied slots.
  std::vector<TimetablePrintViewModel> models;
  const char* names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek"};
  for (int number = 1; number <= 2; ++number) {
    // The letter is counted up from 'A': number 1 gives "9.A" and number 2 gives "9.B".
    TimetablePrintViewModel model{.scope = TimetableScope::Classes,
                                  .entity_id = u"k%1"_s.arg(number),
                                  .entity_name = u"9.%1"_s.arg(QChar(u'A' + number - 1)),
                                  .profile_id = u"p"_s,
                                  .print_group_key = u"p||"_s};
    for (int day = 1; day <= 5; ++day) {
      model.days.push_back({.id = u"d%1"_s.arg(day), .name = QString::fromUtf8(names[day - 1]), .weekday_key = day});
    }
    for (int lesson = 1; lesson <= 8; ++lesson) {
      model.lesson_slots.push_back({.id = u"l%1"_s.arg(lesson), .label = u"%1."_s.arg(lesson), .lesson_number = lesson});
    }
    // The second class stays empty, so three drawn blocks can come from 9.A alone.
    if (number == 1) {
      model.cells.push_back({.day_id = u"d1"_s, .slot_id = u"l1"_s,
                             .lessons = {{.card_id = u"block"_s, .title = u"Napközi"_s, .class_or_group = u"9.A"_s,
                                          .duration_units = 3, .weekly_weight_text = u"3"_s,
                                          .occupied_slot_ids = {u"l1"_s, u"l2"_s, u"l3"_s}}}});
    }
    models.push_back(std::move(model));
  }
  return models;
}

// Counts recorded texts rather than occurrences: a text that holds the part twice still counts
// once.
int count_containing(const std::vector<DrawnText>& texts, const QString& part) {
  return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const DrawnText& text) { return text.text.contains(part); }));
}

// The same two classes go through each overview mode. The texts on the device are counted per
// slot, while the number returned by the drawing is counted per lesson, so the two expectations
// differ on purpose: 3 texts for 1 lesson.
TEST(LongLessons, EveryOverviewShowsABlockInEachSlotItCovers) {
  struct Case {
    const char* mode;
    int day_key;
  };
  // The day key matters to the overview of one day: 1 is the weekday key of the day that holds the
  // block. Another day would leave nothing to count.
  const Case cases[] = {{"week_overview", 0}, {"day_overview", 1}, {"multipage_overview", 0}, {"poster_2x2", 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.mode);
    const LayoutSettings layout{.aggregate_mode = test.mode, .aggregate_day_key = test.day_key};
    // The page is built and later drawn with the same layout object. The two calls have to agree
    // on it, since the first arranges the matrix that the second paints.
    const MatrixPage page = build_overview_matrix(classes_with_a_block(), layout);
    // The device takes whole dots: 408 mm is about 4818.9 and becomes 4818. The grid drawn below
    // is 260 mm high, which leaves the lower 25 mm of the device free.
    RecordingDevice device(static_cast<int>(408 * MM), static_cast<int>(285 * MM), DPI);
    int drawn = 0;
    {
      QPainter painter(&device);
      drawn = draw_overview_grid(painter, QRectF(0, 0, 408 * MM, 260 * MM), page, layout, MM);
    }
    EXPECT_EQ(count_containing(device.engine().texts, u"Napközi"_s), 3);
    EXPECT_EQ(drawn, 1) << "a block is one lesson however many slots it covers";
  }
}

// This test follows the whole path from snapshot to written file: cards become print models, the
// renderer writes a PDF, and the text of its first page is read back. Both grid orientations have
// to repeat the block in lessons 1 to 3.
TEST(LongLessons, AClassPageShowsABlockInEachSlotItCoversInBothOrientations) {
  ExportSnapshot snapshot = small_school();
  // Three lesson units starting at l1 cover l1, l2 and l3, and six half units are three hours a
  // week.
  add(snapshot, card("block", {.duration_units = 3, .weekly_weight_half_units = 6, .title_override = "Napközi"}), "d1",
      "l1");
  // A lesson of a single slot stands beside the block. It brings the lesson count to 2 and must
  // not add a further "↕" to the page.
  add(snapshot, card("other", {.subject_id = "sub2"}), "d2", "l1");
  const auto models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes, .selected_entity_ids = {"k1"},
                         .output_path = "x.pdf"}));
  ASSERT_EQ(models.size(), 1u);
  QTemporaryDir folder;
  for (const char* grid : {"days_rows", "days_columns"}) {
    SCOPED_TRACE(grid);
    const QString path = folder.filePath(QString::fromLatin1(grid) + u".pdf"_s);
    PrintRenderStats stats;
    {
      // The writer goes out of scope before the file is loaded, because the PDF is complete once
      // its writer is done. The statistics are declared outside the block so that they outlive it.
      QPdfWriter writer(path);
      writer.setResolution(DPI);
      stats = QtTimetableRenderer().render(writer, models, {.layout = {.fit_mode = "fit_page", .grid_orientation = grid}});
    }
    EXPECT_EQ(stats.lessons, 2);
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    const QString text = document.getAllText(0).text();
    EXPECT_EQ(text.count(u"Napközi"_s), 3) << text.toStdString();
    EXPECT_EQ(text.count(u"↕"_s), 3 + 1) << "each slot says the lesson covers several; the legend explains the mark";
  }
}

// `count` teachers of five days and eight lessons, each teaching "Testnevelés" to 9.A in
// every slot: the A3 week overview of a large staff.
std::vector<TimetablePrintViewModel> busy_teachers(int count) {
  // Five days and eight lessons give each teacher 40 cells of one lesson. Card ids such as "c1-1"
  // are distinct within one teacher but repeat from teacher to teacher.
  std::vector<TimetablePrintViewModel> models;
  for (int number = 1; number <= count; ++number) {
    TimetablePrintViewModel model{.scope = TimetableScope::Teachers,
                                  .entity_id = u"t%1"_s.arg(number),
                                  .entity_name = u"Tanár %1"_s.arg(number),
                                  .profile_id = u"p"_s,
                                  .print_group_key = u"p||"_s};
    // All five days carry the same name, so the id and the weekday key are what tells them apart.
    for (int day = 1; day <= 5; ++day) model.days.push_back({.id = u"d%1"_s.arg(day), .name = u"Hétfő"_s, .weekday_key = day});
    for (int lesson = 1; lesson <= 8; ++lesson) {
      model.lesson_slots.push_back({.id = u"l%1"_s.arg(lesson), .label = u"%1."_s.arg(lesson), .lesson_number = lesson});
      for (int day = 1; day <= 5; ++day) {
        model.cells.push_back({.day_id = u"d%1"_s.arg(day), .slot_id = u"l%1"_s.arg(lesson),
                               .lessons = {{.card_id = u"c%1-%2"_s.arg(day).arg(lesson), .title = u"Testnevelés"_s,
                                            .teacher = model.entity_name, .class_or_group = u"9.A"_s,
                                            .room = u"Tornaterem"_s, .weekly_weight_text = u"1"_s}}});
      }
    }
    models.push_back(std::move(model));
  }
  return models;
}

// With 95 teachers on one sheet a strip has room for little. The lessons also carry a teacher and
// a room, but each strip has to come down to the subject and the class without losing the class.
TEST(CrowdedStrips, TheWeekOverviewOfAWholeStaffKeepsEachLessonsClass) {
  const LayoutSettings layout{.aggregate_mode = "week_overview"};
  const MatrixPage page = build_overview_matrix(busy_teachers(95), layout);
  RecordingDevice device(static_cast<int>(408 * MM), static_cast<int>(285 * MM), DPI);
  {
    QPainter painter(&device);
    draw_overview_grid(painter, QRectF(0, 0, 408 * MM, 268 * MM), page, layout, MM);
  }
  const std::vector<DrawnText>& texts = device.engine().texts;
  // 95 teachers with 5 × 8 = 40 lessons each make 3800 strips, and the count below has to reach
  // exactly that number.
  const int strips = 95 * 40;
  // Each strip leads with its subject, by its long or its short name, and then names its class.
  static const QRegularExpression SUBJECT_AND_CLASS(uR"(^(?:Testnevelés|Testn\.)\s9\.A$)"_s);
  EXPECT_EQ(static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                           [](const DrawnText& text) {
                                             // The pattern is anchored at both ends, so a strip
                                             // with anything after "9.A", even an ellipsis, is not
                                             // counted, while a line break between subject and
                                             // class is accepted. The expression is static, which
                                             // lets the lambda use it without a capture.
                                             return SUBJECT_AND_CLASS.match(text.text).hasMatch();
                                           })),
            strips);
}

// A group named by a code alone ("1M1", as KRÉTA names them) says nothing in a teacher's week
// overview without its class: the printed strip names the subject, then the class before the
// group, a group whose name holds its class says it once, and a class lesson names its class.
TEST(CrowdedStrips, TheTeachersWeekOverviewNamesTheClassOfAGroupCode) {
  use_program_fonts();
  ExportSnapshot snapshot = small_school();
  snapshot.groups.push_back({.id = "g1", .name = "1M1", .source_class_ids = {"k1"}});
  snapshot.groups.push_back({.id = "g2", .name = "9.B angol", .source_class_ids = {"k2"}});
  // The source classes are listed as k3 before k2, yet the strip is expected to say "9.BC". The
  // printed order must not follow the order of the ids.
  snapshot.groups.push_back({.id = "g3", .name = "2N", .source_class_ids = {"k3", "k2"}});
  // The four cards take lessons 1 to 4 of the same day, so no two of them share a cell and each
  // strip is drawn for itself.
  add(snapshot, card("code", {.group_id = QStringLiteral("g1")}), "d1", "l1");
  add(snapshot, card("named", {.class_id = "k2", .group_id = QStringLiteral("g2")}), "d1", "l2");
  add(snapshot, card("two", {.class_id = "k2", .group_id = QStringLiteral("g3")}), "d1", "l3");
  add(snapshot, card("whole"), "d1", "l4");
  const ExportPlan plan = plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Teachers,
                                   .selected_entity_ids = {"t1"},
                                   .page = {.paper_size = "A3", .orientation = "landscape"},
                                   .layout = {.aggregate_mode = "week_overview"}, .output_path = "x.pdf"});
  const std::vector<TimetablePrintViewModel> models = build_timetable_print_view_models(snapshot, plan);
  ASSERT_EQ(models.size(), 1u);
  const MatrixPage page = build_overview_matrix(models, plan.layout());
  RecordingDevice device(static_cast<int>(408 * MM), static_cast<int>(285 * MM), DPI);
  {
    QPainter painter(&device);
    draw_overview_grid(painter, QRectF(0, 0, 408 * MM, 268 * MM), page, plan.layout(), MM);
  }
  QStringList drawn;
  for (const DrawnText& text : device.engine().texts) drawn << QString(text.text).replace(u'\n', u' ');
  // The bars mark where one drawn text ends and the next begins. "|Tantárgy 1|9.A|" therefore
  // cannot be satisfied by the strip "9.A 1M1", and it also proves that subject and class were
  // drawn one right after the other.
  const QString all = drawn.join(u'|');
  // The strips of a whole week are narrow: each line is drawn on its own, and the classes of
  // a grade share it.
  for (const char* strip : {"|Tantárgy 1|9.A 1M1|", "|Tantárgy 1|9.BC 2N|", "|Tantárgy 1|9.A|"}) {
    // The joined text has no bar at its end, so one is added to let the very last drawn text match
    // as well.
    EXPECT_TRUE((all + u'|').contains(QString::fromUtf8(strip))) << strip << " in " << all.toStdString();
  }
  // Putting the class before the group "9.B angol" would give "9.B 9.B angol", which this fragment
  // finds.
  EXPECT_FALSE(all.contains(u"|9.B 9"_s)) << "a group that names its class: " << all.toStdString();
}

// Forty classes with two parallel lessons in each of eight slots leave little room for details. A
// strip may drop its teacher, but then it has to end in the mark.
TEST(CrowdedStrips, ParallelLanguageGroupsOfTheDayOverviewNeverDropTheirDetailsUnmarked) {
  std::vector<TimetablePrintViewModel> models;
  for (int number = 1; number <= 40; ++number) {
    TimetablePrintViewModel model{.scope = TimetableScope::Classes, .entity_id = u"k%1"_s.arg(number),
                                  .entity_name = u"Osztály %1"_s.arg(number), .profile_id = u"p"_s};
    model.days.push_back({.id = u"d1"_s, .name = u"Hétfő"_s, .weekday_key = 1});
    for (int lesson = 1; lesson <= 8; ++lesson) {
      model.lesson_slots.push_back({.id = u"l%1"_s.arg(lesson), .label = u"%1."_s.arg(lesson), .lesson_number = lesson});
      model.cells.push_back({.day_id = u"d1"_s, .slot_id = u"l%1"_s.arg(lesson),
                             .lessons = {{.card_id = u"a%1"_s.arg(lesson), .title = u"Angol nyelv"_s,
                                          .teacher = u"Kiss Anna"_s, .room = u"Nyelvi 1"_s},
                                         {.card_id = u"n%1"_s.arg(lesson), .title = u"Német nyelv"_s,
                                          .teacher = u"Nagy Béla"_s, .room = u"Nyelvi 2"_s}}});
    }
    models.push_back(std::move(model));
  }
  const LayoutSettings layout{.aggregate_mode = "day_overview", .aggregate_day_key = 1};
  const MatrixPage page = build_overview_matrix(models, layout);
  RecordingDevice device(static_cast<int>(408 * MM), static_cast<int>(285 * MM), DPI);
  {
    QPainter painter(&device);
    draw_overview_grid(painter, QRectF(0, 0, 408 * MM, 268 * MM), page, layout, MM);
  }
  int strips = 0;
  for (const DrawnText& text : device.engine().texts) {
    // Labels and headings are passed over, as a strip is known by the subject it begins with. A
    // strip that began with anything else would be skipped here and be absent from the count at
    // the end.
    if (!text.text.startsWith(u"Angol"_s) && !text.text.startsWith(u"Német"_s)) continue;
    ++strips;
    EXPECT_TRUE(text.text.contains(u"Kiss"_s) || text.text.contains(u"Nagy"_s) || text.text.endsWith(u'…'))
        << text.text.toStdString();
  }
  // 40 classes × 8 lessons × 2 groups make 640 strips. Without this count a strip that was left
  // out altogether would go unnoticed.
  EXPECT_EQ(strips, 40 * 8 * 2);
}

TEST(PageFrame, TheHeaderDrawsTheLogoWhenAskedAndOnlyThen) {
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked);
    RecordingDevice device(3000, 400, DPI);
    const QRectF header(0, 0, 3000, 13.0 * MM);
    {
      QPainter painter(&device);
      // The logo's path is passed in both rounds, so the flag alone decides whether an image is
      // drawn.
      draw_header(painter, header, {.title = u"9.A"_s, .include_logo = asked, .logo_path = asset_logo_path()}, MM);
    }
    const std::vector<QRectF>& images = device.engine().images;
    // This has to stop the test on a mismatch, because the lines below read the first image.
    ASSERT_EQ(images.size(), asked ? 1u : 0u);
    if (asked) {
      // The logo is 7 mm wide, about 82.7 dots, within a header 13 mm or about 153.5 dots high.
      // One dot of tolerance allows for rounding.
      EXPECT_NEAR(images.front().width(), 7.0 * MM, 1.0);
      EXPECT_TRUE(header.contains(images.front()));
    }
  }
}

ExportSnapshot school_with_a_lesson() {
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("c1", {.weekly_weight_half_units = 2}), "d1", "l1");
  // The fingerprint is taken last, after the lesson is added, so that it describes the snapshot as
  // it is returned. The coordinator's test hands this value on in its plan.
  snapshot.fingerprint = snapshot_fingerprint(snapshot);
  return snapshot;
}

// Two files are written from the same snapshot with the same logo path and differ in the layout's
// logo flag. The raw bytes are searched for the image and the author, and the document is then
// opened to read its metadata and page count.
TEST(PdfWriter, ThePdfShowsTheLogoItIsGivenAndCarriesTheInstitutionAsAuthor) {
  const ExportSnapshot snapshot = school_with_a_lesson();
  QTemporaryDir folder;
  const auto plan = [&folder](const char* name, bool logo) {
    return plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes, .selected_entity_ids = {"k1"},
                    .layout = {.include_logo = logo}, .output_path = folder.filePath(name),
                    .overwrite_policy = OverwritePolicy::Replace});
  };
  write_pdf(snapshot, plan("logo.pdf", true), {}, asset_logo_path());
  write_pdf(snapshot, plan("no-logo.pdf", false), {}, asset_logo_path());
  const QByteArray with_logo = output_bytes(folder.filePath("logo.pdf"));
  // An embedded picture is declared in the PDF by a dictionary with this entry, which stands as
  // plain text in the file, so a search of the bytes finds it without decoding the page.
  EXPECT_TRUE(with_logo.contains("/Subtype /Image"));
  EXPECT_FALSE(output_bytes(folder.filePath("no-logo.pdf")).contains("/Subtype /Image"));
  // The metadata block of a PDF names the author as dc:creator and is stored as UTF-8, so the
  // accented name is compared in that encoding.
  EXPECT_TRUE(with_logo.contains(u"<dc:creator><rdf:Seq><rdf:li>Árpád Gimnázium</rdf:li></rdf:Seq></dc:creator>"_s.toUtf8()));
  QPdfDocument document;
  ASSERT_EQ(document.load(folder.filePath("logo.pdf")), QPdfDocument::Error::None);
  // The Creator field of a PDF names the program that made it, not the author checked above.
  EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Creator).toString(), "ZORVEK Ridevuz");
  EXPECT_EQ(document.pageCount(), 1);
}

TEST(ExportCoordinator, APdfOfTheCoordinatorShowsTheLogoItIsGiven) {
  const ExportSnapshot snapshot = school_with_a_lesson();
  QTemporaryDir folder;
  // The function given to the coordinator refers to the local snapshot, which therefore has to
  // live as long as the coordinator does.
  const ExportCoordinator coordinator([&snapshot] { return snapshot; });
  // Revision and fingerprint are copied from the snapshot that is passed to execute, so plan and
  // data agree. The layout is left at its default, and the image expected below shows that the
  // logo is on by default.
  const ExportPlan plan = plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes,
                                   .selected_entity_ids = {"k1"}, .output_path = folder.filePath("orarend.pdf"),
                                   .overwrite_policy = OverwritePolicy::Replace,
                                   .expected_project_revision = snapshot.project_revision,
                                   .snapshot_fingerprint = snapshot.fingerprint, .allow_critical_errors = true});
  const ExportResult result = coordinator.execute(snapshot, plan, {}, asset_logo_path());
  // The path is optional and is dereferenced on the next line, so the test stops here when no file
  // was reported.
  ASSERT_TRUE(result.actual_output_path.has_value());
  EXPECT_TRUE(output_bytes(*result.actual_output_path).contains("/Subtype /Image"));
}

// One class of five days and eight lessons with `parallel` lessons in every cell.
TimetablePrintViewModel class_with_parallel_groups(int parallel) {
  // The group number is part of the card id, so every parallel lesson is a card of its own: eight
  // groups make 5 × 8 × 8 = 320 cards.
  TimetablePrintViewModel model{.scope = TimetableScope::Classes, .entity_id = u"k1"_s, .entity_name = u"9.A"_s,
                                .profile_id = u"p"_s};
  for (int day = 1; day <= 5; ++day) model.days.push_back({.id = u"d%1"_s.arg(day), .name = u"Kedd"_s, .weekday_key = day});
  for (int lesson = 1; lesson <= 8; ++lesson) {
    model.lesson_slots.push_back({.id = u"l%1"_s.arg(lesson), .label = u"%1."_s.arg(lesson), .lesson_number = lesson});
    for (int day = 1; day <= 5; ++day) {
      PrintCell cell{.day_id = u"d%1"_s.arg(day), .slot_id = u"l%1"_s.arg(lesson)};
      for (int group = 1; group <= parallel; ++group) {
        cell.lessons.push_back({.card_id = u"c%1-%2-%3"_s.arg(day).arg(lesson).arg(group), .title = u"Angol"_s,
                                .class_or_group = u"9.A/%1"_s.arg(group), .weekly_weight_text = u"1"_s});
      }
      model.cells.push_back(std::move(cell));
    }
  }
  return model;
}

// "Olvasható méret" keeps every week on one page, stacking a crowded cell, as the printing
// center does.
TEST(EntityPages, TheReadableSizingKeepsEveryWeekOnOnePage) {
  const QtTimetableRenderer renderer;
  const PageSettings a3{.paper_size = "A3", .orientation = "landscape"};
  const PageSettings a4{.paper_size = "A4", .orientation = "landscape"};
  struct Case {
    const char* name;
    int parallel;
    PageSettings page;
    const char* fit;
    int pages;
  };
  // The cases vary the crowding, the paper and the sizing, yet all expect one page. A larger
  // estimate means that a week was split over several sheets.
  const Case cases[] = {
      {"three groups, readable A3", 3, a3, "readable", 1},
      {"three groups, page width A3", 3, a3, "fit_width", 1},
      {"three groups, readable A4", 3, a4, "readable", 1},
      {"eight groups, readable A4: stacked on one page", 8, a4, "readable", 1},
      {"eight groups, readable A4 portrait: stacked on one page", 8,
       PageSettings{.paper_size = "A4", .orientation = "portrait"}, "readable", 1},
      {"eight groups, page width A4: every day across, one page", 8, a4, "fit_width", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // No file is written here: the page count comes from the estimate alone, for a list of one
    // class.
    EXPECT_EQ(renderer.estimate_pages({class_with_parallel_groups(test.parallel)}, test.page, {.fit_mode = test.fit}),
              test.pages);
  }
}

TEST(EntityPages, EveryClassOfTheLargestDemonstrationSchoolFitsOneA3PageAtBothReadableSizings) {
  use_program_fonts();
  const ExportSnapshot snapshot = build_export_snapshot(largest_demo_school());
  const auto models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes, .output_path = "x.pdf"}));
  // The test is about a large school, so it stops if the data shrinks to 20 classes or fewer,
  // where fitting would prove little.
  ASSERT_GT(models.size(), 20u);
  const PageSettings a3{.paper_size = "A3", .orientation = "landscape", .margin_mm = 6.0};
  for (const char* fit : {"readable", "fit_width"}) {
    SCOPED_TRACE(fit);
    // The estimate covers all classes together. As each class needs at least one page, a total
    // equal to the number of classes leaves none with a second page.
    EXPECT_EQ(QtTimetableRenderer().estimate_pages(models, a3, {.fit_mode = fit}), static_cast<int>(models.size()));
  }
}

// The class total follows the hours the class spends: 1 for the two groups at once, 0.5 for week A
// alone, 0.5 + 0.5 for the two alternating weeks and 2 for the double lesson, together 4.5. The
// teacher total adds each card: 1 + 1 + 0.5 + 0.5 + 0.5 + 2 = 5.5.
TEST(PageFrame, AClassHourTotalCountsItsWeekNotTheSumOfItsGroups) {
  TimetablePrintViewModel model{.scope = TimetableScope::Classes, .entity_id = u"k1"_s};
  // The week label holds an accented letter and is read as UTF-8, while the id and the weight are
  // plain ASCII. Lessons of a single slot leave the covered slots empty.
  const auto lesson = [](const char* card, const char* week, const char* weight, QStringList covered = {}) {
    return PrintLesson{.card_id = QString::fromLatin1(card), .week_label = QString::fromUtf8(week),
                       .weekly_weight_text = QString::fromLatin1(weight), .occupied_slot_ids = std::move(covered)};
  };
  model.cells = {
      {.day_id = u"d1"_s, .slot_id = u"l1"_s,
       .lessons = {lesson("en", "Minden hét", "1"), lesson("de", "Minden hét", "1")}},  // two groups at once
      {.day_id = u"d1"_s, .slot_id = u"l2"_s, .lessons = {lesson("a", "A hét", "0,5")}},  // week A only
      {.day_id = u"d2"_s, .slot_id = u"l1"_s, .lessons = {lesson("a2", "A hét", "0,5"), lesson("b2", "B hét", "0,5")}},
      {.day_id = u"d3"_s, .slot_id = u"l1"_s, .lessons = {lesson("double", "Minden hét", "2", {u"l1"_s, u"l2"_s})}},
  };
  EXPECT_EQ(total_hours({model}), "4,5");
  // Both models have the entity id k1, so the second adds nothing to the total.
  EXPECT_EQ(total_hours({model, model}), "4,5") << "one class counts once on a shared page";
  TimetablePrintViewModel teacher = model;
  // The scope is all that differs from the class model, so the change from 4,5 to 5,5 is due to it
  // alone.
  teacher.scope = TimetableScope::Teachers;
  EXPECT_EQ(total_hours({teacher}), "5,5") << "a teacher's total still adds up the cards";
}

}  // namespace
}  // namespace zorvek
