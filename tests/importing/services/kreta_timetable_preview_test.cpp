/*
 * Feeds the timetable import's preview step with workbooks made on the spot and compares the
 * lessons, the names drawn from them, the warnings and the refusal texts. The builders at the top
 * turn field texts into sheets of cells or into hand-written sheet XML; the fixture zips these
 * into a numbered file and hands its path to the import service. A refusal comes back as its
 * message, and an accepted workbook as "(accepted)", so one table of cases can compare either
 * outcome. The week, day, lesson number and row readers are also called directly, without a file.
 * Expected messages are spelled out in Hungarian, so a change of wording in the service has to be
 * repeated here.
 */
#include "domain/errors.h"
#include "domain/kreta_timetable_names.h"
#include "importing/adapters/xlsx/sheet_coordinates.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "importing/sources/kreta_timetable/kreta_group_class_properties.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/refusal_message.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace zorvek {
namespace {

namespace kreta = kreta_timetable;
using test::Cell;
using test::SheetSpec;

// The sheet name is taken from the shared constant, while the expected messages below spell it
// out. Renaming the sheet therefore changes the workbooks built here but leaves those literals
// behind.
const QString WEEKLY = kreta::WEEKLY_SHEET.toString();
// Kept as a QByteArray rather than a plain literal, so that it can be joined with + between the
// literals in sheet_part().
const QByteArray MAIN_NAMESPACE = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Gives a fresh list on each call, in column order with index 0 for column A, so a test can
// overwrite one entry or append a column without touching the others.
QStringList headers() {
  QStringList texts;
  for (QStringView header : kreta::WEEKLY_HEADERS) texts.append(header.toString());
  return texts;
}

// The weekly sheet as KRÉTA's export lays it out: the headers in row 1, then one lesson a row.
SheetSpec weekly_sheet(const std::vector<std::vector<Cell>>& lessons, const QString& name = WEEKLY) {
  // The headers take row 1, so lessons[i] lands in sheet row i + 2: the first lesson is row 2, the
  // second row 3. The row numbers expected in the tests rest on this. With no lessons the sheet
  // holds the headers alone.
  SheetSpec sheet{.name = name, .rows = {test::texts(headers())}, .dimension = std::nullopt};
  sheet.rows.insert(sheet.rows.end(), lessons.begin(), lessons.end());
  return sheet;
}

// Writes one class name a row in column A, starting in row 1, because this lookup sheet has no
// header row.
SheetSpec class_sheet(const QStringList& names) {
  SheetSpec sheet{.name = kreta::CLASS_SHEET.toString(), .rows = {}, .dimension = std::nullopt};
  for (const QString& name : names) sheet.rows.push_back({test::text(name)});
  return sheet;
}

// The parameters follow the columns A to H. They are all QString, so two swapped arguments would
// still compile and quietly put a text in the wrong column.
std::vector<Cell> lesson(const QString& week, const QString& day, const QString& number, const QString& class_name,
                         const QString& group, const QString& subject, const QString& teacher, const QString& room) {
  return test::texts({week, day, number, class_name, group, subject, teacher, room});
}

// Holds the same eight values as MONDAY, and the two must change together with MONDAY_LESSON. The
// group is blank here, so the class alone says who attends.
std::vector<Cell> monday_lesson(const QString& teacher = QStringLiteral("Kiss Anna")) {
  return lesson(QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.a"), {},
                QStringLiteral("Matematika"), teacher, QStringLiteral("12"));
}

// Rows made here differ in the group name alone, so when two of them are refused together the
// spelling of the group is the only possible cause.
std::vector<Cell> group_lesson(const QString& group) {
  return lesson(QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.a"), group,
                QStringLiteral("Angol"), QStringLiteral("Kiss Anna"), QStringLiteral("21"));
}

// A sheet part written out by hand: the rows' XML between <sheetData> and </sheetData>.
QByteArray sheet_part(const QByteArray& rows, const QByteArray& prefix = {}) {
  // The prefix goes between the XML declaration and the root element, the place where a comment or
  // a DOCTYPE may stand. The rows go in as they are, unescaped and unchecked, so a test can also
  // pass broken XML.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prefix + "<worksheet xmlns=\"" + MAIN_NAMESPACE +
         "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// Puts the text inside the cell itself, so a hand-written sheet needs no shared string table. The
// value is escaped and cannot break the markup, but the reference is written as given, which lets
// tests use wrong ones such as "a2".
QByteArray inline_cell(const QByteArray& reference, const QString& value) {
  const QByteArray attribute = reference.isEmpty() ? QByteArray() : " r=\"" + reference + "\"";
  return "<c" + attribute + " t=\"inlineStr\"><is><t>" + value.toHtmlEscaped().toUtf8() + "</t></is></c>";
}

// Row `number` with the eight cells of `values`; an empty reference text leaves every
// reference out, as some spreadsheet writers do.
QByteArray row_part(const QByteArray& number, const QStringList& values, bool references = true) {
  // With references off, the number is ignored and neither the row nor its cells say where they
  // are, so a reader has to count positions instead.
  QByteArray xml = references ? "<row r=\"" + number + "\">" : QByteArray("<row>");
  for (qsizetype column = 0; column < values.size(); ++column) {
    // The column letter is 'A' plus the index, which gives a letter only for the first 26 columns:
    // index 0 in row 2 is "A2", index 7 is "H2". A wider row has to be written with references
    // off.
    const QByteArray reference =
        references ? QByteArray(1, static_cast<char>('A' + column)) + number : QByteArray();
    // An empty value still produces a cell with an empty text, so the later cells keep their
    // positions even when no references are written.
    xml += inline_cell(reference, values[column]);
  }
  return xml + "</row>";
}

// The index is the column of the weekly sheet: 0 week, 1 day, 2 lesson number, 3 class, 4 group, 5
// subject, 6 teacher, 7 room. Tests copy the list and change single fields by index.
const QStringList MONDAY{QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("1"),
                         QStringLiteral("9.a"),          QString(),               QStringLiteral("Matematika"),
                         QStringLiteral("Kiss Anna"),    QStringLiteral("12")};

// The Monday lesson (monday_lesson(), MONDAY) as the preview reads it from the first row after
// the headers.
const KretaTimetableLesson MONDAY_LESSON{.row_number = 2,
                                         .week_mode = QStringLiteral("every"),
                                         .weekday = 1,
                                         .lesson_number = 1,
                                         .class_name = QStringLiteral("9.a"),
                                         .subject_name = QStringLiteral("Matematika"),
                                         .teacher_name = QStringLiteral("Kiss Anna"),
                                         .room_name = QStringLiteral("12")};

// GoogleTest makes a new fixture object for each test, so the files and the counter start afresh
// and no workbook is shared between tests.
class TimetablePreview : public ::testing::Test {
 protected:
  QString workbook(const std::vector<SheetSpec>& sheets) { return written(test::workbook_members(sheets)); }
  // A workbook whose weekly sheet part holds exactly these rows.
  QString raw_workbook(const QByteArray& rows, const QByteArray& prefix = {}) {
    // Builds an ordinary workbook first, so that everything around the sheet is valid, and then
    // replaces the data of its last member. This relies on workbook_members() putting the sheet
    // part at the end of its list.
    std::vector<test::ZipMember> members = test::workbook_members({weekly_sheet({})});
    members.back().data = sheet_part(rows, prefix);
    return written(members);
  }
  QString written(const std::vector<test::ZipMember>& members) {
    // The counter goes up before it is used, giving orarend1.xlsx, orarend2.xlsx and so on. The
    // case tables write all their workbooks before the first is read, so a fixed name would leave
    // every case reading the last one.
    const QString path = files.path(QStringLiteral("orarend%1.xlsx").arg(++count));
    test::write_zip(path, members);
    return path;
  }
  // Each call uses a new service object, so nothing can carry over from one preview to the next
  // within a test.
  KretaTimetablePreview preview(const QString& path) { return KretaTimetableImportService().preview(path); }
  QString refusal(const QString& path) {
    // The fallback text is what an accepted workbook yields. It matches no real message, so a case
    // that should be refused but is not fails with a readable difference.
    return refusal_message<ValidationError>([&] { preview(path); }, QStringLiteral("(accepted)"));
  }

  test::Files files;
  int count = 0;
};

// The sheet rows are: 2 Monday, 3 week A, 4 week B without a class or room, 5 blanks only, 6 a
// group without a class, 7 Monday again. The expected counts, row numbers and warnings below all
// follow from this layout, so adding or moving a row changes many of them.
TEST_F(TimetablePreview, ReadsLessonsClassesGroupsCountsAndWarnings) {
  std::vector<Cell> first = monday_lesson();
  first[2] = test::number(QStringLiteral("1"));  // a lesson number stored as a number reads as its digits
  const QString path = workbook(
      {weekly_sheet({first,
                     lesson(QStringLiteral("Hét A"), QStringLiteral("kedd"), QStringLiteral("2"), QStringLiteral("9.a"),
                            QStringLiteral("9.a angol 1"), QStringLiteral("Angol"), QStringLiteral("Nagy Béla"),
                            QStringLiteral("Nyelvi 1")),
                     lesson(QStringLiteral("B hét"), QStringLiteral("Szerda"), QStringLiteral("03"), QString(),
                            QStringLiteral("9.a angol 1"), QStringLiteral("Angol"), QStringLiteral("Nagy Béla"), QString()),
                     test::texts({QStringLiteral("  "), QString(), QStringLiteral(" ")}),
                     lesson(QStringLiteral("minden hét"), QStringLiteral("Csütörtök"), QStringLiteral("4"), QString(),
                            QStringLiteral("Szakkör"), QStringLiteral("Kémia"), QStringLiteral("  Kiss Anna "),
                            QStringLiteral("Labor")),
                     monday_lesson()}),
       class_sheet({QStringLiteral("9.a"), QStringLiteral("10.b")})});

  const KretaTimetablePreview result = preview(path);
  EXPECT_EQ(result.source_name, QFileInfo(path).fileName());
  ASSERT_EQ(result.lessons.size(), 5u);
  // Compares the whole lesson, so the fields that MONDAY_LESSON leaves out, such as the group
  // name, must have kept their defaults. It also shows that the lesson number read from a numeric
  // cell equals the one given as text.
  EXPECT_EQ(result.lessons[0], MONDAY_LESSON);
  EXPECT_EQ(result.lessons[1].week_mode, QStringLiteral("A"));
  EXPECT_EQ(result.lessons[2].week_mode, QStringLiteral("B"));
  EXPECT_EQ(result.lessons[2].lesson_number, 3);
  EXPECT_EQ(result.lessons[3].row_number, 6);  // the blank row 5 is skipped, not renumbered
  // The spaces around the name are trimmed. Otherwise this teacher would count as a third person
  // and teacher_count() below would not be 2.
  EXPECT_EQ(result.lessons[3].teacher_name, QStringLiteral("Kiss Anna"));
  EXPECT_EQ(result.lessons[4].row_number, 7);

  // The names are the union of the lesson rows and the class sheet: 10.b appears in the sheet
  // alone, and 9.a in both but is listed once. They are in text order, where "10.b" comes before
  // "9.a" because '1' sorts before '9'.
  EXPECT_EQ(result.class_names, (QStringList{QStringLiteral("10.b"), QStringLiteral("9.a")}));
  // Row 3 gives this group together with class 9.a and row 4 gives it without a class, yet there
  // is one entry with one class. A blank class in one row does not undo what another row says.
  ASSERT_EQ(result.group_class_names.size(), 1u);
  EXPECT_EQ(result.group_class_names[0].first, QStringLiteral("9.a angol 1"));
  EXPECT_EQ(result.group_class_names[0].second, QStringList{QStringLiteral("9.a")});
  EXPECT_EQ(result.unresolved_groups, QStringList{QStringLiteral("Szakkör")});
  EXPECT_EQ(result.lesson_count(), 5);
  // Counts are of distinct names: the teachers are Kiss Anna and Nagy Béla; the subjects
  // Matematika, Angol and Kémia; the rooms 12, Nyelvi 1 and Labor. The empty room of row 4 is not
  // counted, and the single duplicate is row 7 repeating row 2.
  EXPECT_EQ(result.teacher_count(), 2);
  EXPECT_EQ(result.subject_count(), 3);
  EXPECT_EQ(result.class_count(), 2);
  EXPECT_EQ(result.group_count(), 2);
  EXPECT_EQ(result.room_count(), 3);
  EXPECT_EQ(result.duplicate_count(), 1);
  // Fixes the number of warnings before they are read by index. The order is part of what is
  // tested, so a new warning in the middle shifts the indexes below.
  ASSERT_EQ(result.warnings.size(), 7);
  EXPECT_TRUE(result.warnings[0].startsWith(QStringLiteral("A fájl nem tartalmaz csengetési időket")));
  EXPECT_EQ(result.warnings[3], QStringLiteral("Az A/B hetirend megmarad; a tanév kezdő hete alapértelmezetten A, ezt "
                                               "ellenőrizd az Adatok oldalon."));
  EXPECT_EQ(result.warnings[4], QStringLiteral("1 ismétlődő adatsor található. Minden sor külön órakártyaként megmarad; "
                                               "az esetleges ütközéseket ellenőrizd."));
  // The row of week B has no room, which the KRÉTA export will ask for.
  EXPECT_EQ(result.warnings[5], QStringLiteral("1 órának nincs helyisége. A KRÉTA-nak szánt export minden órájához "
                                               "helyiséget kér: add meg őket az órakártyákon, mielőtt exportálsz."));
  EXPECT_EQ(result.warnings[6], QStringLiteral("1 csoport forrásosztályait sem a fájl, sem a csoport neve nem adja meg; "
                                               "importálás előtt hozzá kell rendelni őket."));

  // A copy without the duplicate counts alike; its warnings stay as the preview made them.
  KretaTimetablePreview copy = result;
  // The last lesson is the repeated Monday row. Once it is gone the count drops from 1 to 0, so it
  // is worked out from the lessons on each call, while the warnings are stored texts that do not
  // follow later changes.
  copy.lessons.pop_back();
  EXPECT_EQ(copy.duplicate_count(), 0);
  EXPECT_EQ(copy.warnings, result.warnings);
}

TEST_F(TimetablePreview, ReadsKretasOwnLessonHeaderAndNumbersHoweverTheyAreSpelled) {
  QStringList kreta_headers = headers();
  kreta_headers[2] = kreta::LESSON_HEADER_SHORT.toString();
  // Replaces the lesson number by a numeric cell with exactly the given digits. A number stored as
  // 3.0 has to read as 3, whereas the text "7.0" is refused in the row test further down.
  const auto numbered = [](const QString& number) {
    std::vector<Cell> cells = monday_lesson();
    cells[2] = test::number(number);
    return cells;
  };
  SheetSpec sheet{.name = WEEKLY,
                  .rows = {test::texts(kreta_headers), numbered(QStringLiteral("3.0")), numbered(QStringLiteral("3")),
                           numbered(QStringLiteral("4.00"))},
                  .dimension = std::nullopt};
  const KretaTimetablePreview result = preview(workbook({sheet}));
  ASSERT_EQ(result.lessons.size(), 3u);
  EXPECT_EQ(result.lessons[0].lesson_number, 3);
  EXPECT_EQ(result.lessons[1].lesson_number, 3);
  EXPECT_EQ(result.lessons[2].lesson_number, 4);

  // A stored fraction stays refused, with its row.
  sheet.rows.push_back(numbered(QStringLiteral("4.5")));
  // The headers and three good lessons fill rows 1 to 4, so the added lesson is row 5. The earlier
  // rows were accepted above, which leaves 4.5 as the only cause of the refusal.
  EXPECT_EQ(refusal(workbook({sheet})), QStringLiteral("5. sor: az óraszám 0 és 23 közötti egész szám legyen."));
}

TEST_F(TimetablePreview, ReadsABooleanCellAsTheWordTheSpreadsheetShows) {
  // Written by hand to get cell types the builders do not make: C2 has no type and so holds a
  // number, while G2 and H2 are booleans stored as 1 and 0. Column E is left out altogether, and
  // the references keep the later cells in their columns.
  const QByteArray boolean_teacher = "<row r=\"2\">" + inline_cell("A2", MONDAY[0]) + inline_cell("B2", MONDAY[1]) +
                                     "<c r=\"C2\"><v>2</v></c>" + inline_cell("D2", MONDAY[3]) +
                                     inline_cell("F2", MONDAY[5]) + "<c r=\"G2\" t=\"b\"><v>1</v></c>" +
                                     "<c r=\"H2\" t=\"b\"><v>0</v></c></row>";
  const KretaTimetablePreview result = preview(raw_workbook(row_part("1", headers()) + boolean_teacher));
  ASSERT_EQ(result.lessons.size(), 1u);
  EXPECT_EQ(result.lessons[0].lesson_number, 2);
  // A boolean carries no text of its own, so the Hungarian words for true and false stand in for
  // it. They are kept as ordinary names and not refused.
  EXPECT_EQ(result.lessons[0].teacher_name, QStringLiteral("IGAZ"));
  EXPECT_EQ(result.lessons[0].room_name, QStringLiteral("HAMIS"));
}

TEST_F(TimetablePreview, NamesTheHeaderThatDoesNotMatchAndTheTextItNeeds) {
  const QString refused = QStringLiteral("Az Órarend munkalap oszlopai nem a támogatott KRÉTA-sablont követik. ");
  // Replaces one header and keeps a valid lesson below it, so the header is the only fault. The
  // column is counted from 0: 2 is reported as column C, 3 as D and 7 as H.
  const auto with_header = [this](qsizetype column, const QString& text) {
    QStringList texts = headers();
    texts[column] = text;
    return workbook({SheetSpec{.name = WEEKLY, .rows = {test::texts(texts), monday_lesson()}, .dimension = std::nullopt}});
  };
  // The text asked for is the long spelling of the lesson header, even though the short one is
  // accepted in this column too.
  EXPECT_EQ(refusal(with_header(2, QStringLiteral("Óra"))),
            refused + QStringLiteral("C oszlop: „Óra (adott napon belül)” fejléc szükséges."));
  EXPECT_EQ(refusal(with_header(7, QStringLiteral("Terem"))), refused + QStringLiteral("H oszlop: „Helyiség” fejléc szükséges."));
  // The short spelling belongs to the lesson column only.
  EXPECT_EQ(refusal(with_header(3, kreta::LESSON_HEADER_SHORT.toString())),
            refused + QStringLiteral("D oszlop: „Osztály” fejléc szükséges."));
}

TEST_F(TimetablePreview, ReadsTheWorkbookWithValidityDatesThatKretaImports) {
  QStringList dated_headers;
  // This layout has two date columns in front of the weekly ones, which moves the week from column
  // A to C and the room from H to J.
  for (QStringView header : kreta::HEADERS) dated_headers.append(header.toString());
  dated_headers[kreta::LESSON_HEADER_INDEX] = kreta::LESSON_HEADER_SHORT.toString();
  // Puts the two dates before the eight weekly fields, so the same MONDAY values serve both
  // layouts.
  const auto dated = [](const QStringList& fields) {
    return test::texts(QStringList{QStringLiteral("2026.09.01"), QStringLiteral("2027.06.15")} + fields);
  };
  SheetSpec main{.name = kreta::MAIN_SHEET.toString(),
                 .rows = {test::texts(dated_headers), dated(MONDAY),
                          dated({QStringLiteral("Hét B"), QStringLiteral("Kedd"), QStringLiteral("2"),
                                 QStringLiteral("9.a"), QStringLiteral("9.a angol 1"), QStringLiteral("Angol"),
                                 QStringLiteral("Nagy Béla"), QStringLiteral("Nyelvi 1")})},
                 .dimension = std::nullopt};
  const KretaTimetablePreview result = preview(workbook({main, class_sheet({QStringLiteral("9.b")})}));
  ASSERT_EQ(result.lessons.size(), 2u);
  // Equal to the lesson read from the weekly sheet: the two leading columns are skipped and the
  // dates leave no trace in it. The warning checked below is what tells the user about them.
  EXPECT_EQ(result.lessons[0], MONDAY_LESSON);
  EXPECT_EQ(result.lessons[1].week_mode, QStringLiteral("B"));
  EXPECT_EQ(result.lessons[1].room_name, QStringLiteral("Nyelvi 1"));
  // The group row's class is the class of the split.
  ASSERT_EQ(result.group_class_names.size(), 1u);
  EXPECT_EQ(result.group_class_names[0].second, QStringList{QStringLiteral("9.a")});
  EXPECT_TRUE(result.unresolved_groups.isEmpty());
  // 9.a comes from the lesson rows alone and 9.b from the class sheet alone, so both sources count
  // in this layout as well.
  EXPECT_EQ(result.class_names, (QStringList{QStringLiteral("9.a"), QStringLiteral("9.b")}));
  ASSERT_GE(result.warnings.size(), 3);
  EXPECT_TRUE(result.warnings[2].startsWith(QStringLiteral("Az órák érvényességi dátumai nem kerülnek át")));

  // Data after column J is refused as after column H in the weekly sheet.
  QStringList wide = MONDAY;
  // Nine fields after two dates make eleven cells, so the note falls in column K, the first one
  // after J. The row is the fourth, after the headers and two lessons.
  wide.append(QStringLiteral("megjegyzés"));
  main.rows.push_back(dated(wide));
  EXPECT_EQ(refusal(workbook({main})), QStringLiteral("4. sor: nem támogatott további oszlopadat."));
}

TEST(TimetableTexts, ReadWeeksDaysAndLessonNumbers) {
  // The week is recognised whatever the letter case, with the letter before or after the word, and
  // with hyphens, underscores, full stops or a no-break space around it.
  EXPECT_EQ(timetable_week_mode(QStringLiteral("Hét-A.")), QStringLiteral("A"));
  EXPECT_EQ(timetable_week_mode(QStringLiteral("A hét")), QStringLiteral("A"));
  EXPECT_EQ(timetable_week_mode(QStringLiteral("hét_b")), QStringLiteral("B"));
  EXPECT_EQ(timetable_week_mode(QStringLiteral("MINDEN\u00a0 HÉTEN..")), QStringLiteral("every"));
  // The holiday week yields no value here, like any unknown text. The row reader is the one that
  // gives it a message of its own.
  EXPECT_EQ(timetable_week_mode(QStringLiteral("Szünet")), std::nullopt);
  // Accents are not folded: "Het" is not taken for "Hét", just as "Hetfo" below is not taken for
  // "Hétfő". Letter case is folded for accented letters too, as "HÉTFŐ" shows.
  EXPECT_EQ(timetable_week_mode(QStringLiteral("Het A")), std::nullopt);

  EXPECT_EQ(timetable_weekday(QStringLiteral("hétfő")), 1);
  EXPECT_EQ(timetable_weekday(QStringLiteral("HÉTFŐ")), 1);
  EXPECT_EQ(timetable_weekday(QStringLiteral("Vasárnap")), 7);
  EXPECT_EQ(timetable_weekday(QStringLiteral("Hetfo")), std::nullopt);

  EXPECT_EQ(timetable_lesson_number(QStringLiteral("07")), 7);
  EXPECT_EQ(timetable_lesson_number(QStringLiteral("0")), 0);
  EXPECT_EQ(timetable_lesson_number(QStringLiteral("23")), 23);
  // The accepted range is 0 to 23 in plain ASCII digits. The fifth text is a digit of another
  // script, which a general Unicode digit test would let through, and the last, 10 to the power of
  // 20, is too large for a 64-bit integer and must be refused, not wrapped round.
  for (const char* refused : {"7.0", "-1", "24", "", "٣", "100000000000000000000"}) {
    EXPECT_EQ(timetable_lesson_number(QString::fromUtf8(refused)), std::nullopt) << refused;
  }
}

TEST(TimetableRows, RefuseEachFaultWithItsRowNumberInTheirOrder) {
  // Starts from a row that would be accepted and applies one change, so each case shows just the
  // faults it names. The row number 12 used below is passed to the reader directly and has nothing
  // to do with the number of cells.
  const auto row = [](std::function<void(std::vector<CellValue>&)> change) {
    std::vector<CellValue> cells;
    for (const QString& value : MONDAY) cells.emplace_back(value);
    cells.resize(12);
    change(cells);
    return cells;
  };
  struct Case {
    const char* title;
    std::vector<CellValue> cells;
    QString expected;
  };
  // Cases with two faults at once fix which is reported: a formula or error before extra data, a
  // too long field before an unknown week, and an unknown week before an unknown day. Reordering
  // the checks in the reader changes these messages.
  const Case cases[] = {
      {"formula after column H before the extra data",
       row([](auto& cells) { cells[10] = CellFormula{.text = QStringLiteral("=A1")}; }),
       QStringLiteral("12. sor: képlet vagy Excel-hiba helyett szöveges érték szükséges.")},
      {"error cell", row([](auto& cells) { cells[5] = QStringLiteral("#N/A"); }),
       QStringLiteral("12. sor: képlet vagy Excel-hiba helyett szöveges érték szükséges.")},
      {"data after column H", row([](auto& cells) { cells[8] = QStringLiteral("megjegyzés"); }),
       QStringLiteral("12. sor: nem támogatott további oszlopadat.")},
      {"field too long, before the unknown week",
       row([](auto& cells) {
         // 201 characters is the shortest length that is refused. The week is made unusable as
         // well, and its message must not appear because the length is checked first.
         cells[6] = QString(201, u'x');
         cells[0] = QStringLiteral("Szünet");
       }),
       QStringLiteral("12. sor: egy mező hosszabb 200 karakternél.")},
      {"unknown week, before the unknown day",
       row([](auto& cells) {
         // This word is not on the week list, so the message quotes it back and names the accepted
         // spellings. The listed word "szünet" in the next case gets a different text.
         cells[0] = QStringLiteral("Szünidő");
         cells[1] = QStringLiteral("Hetfo");
       }),
       QStringLiteral("12. sor: ismeretlen hetirend ('Szünidő'); Minden héten, Hét A / A hét vagy Hét B / B hét "
                      "szükséges.")},
      // The week list of KRÉTA's template offers it, but it is no lesson.
      {"the holiday week of the list", row([](auto& cells) { cells[0] = QStringLiteral("szünet"); }),
       QStringLiteral("12. sor: a „Szünet” hetirend nem tanóra, ezért nem importálható; töröld a sort, vagy írd át "
                      "Minden héten, Hét A vagy Hét B értékre.")},
      {"unknown day", row([](auto& cells) { cells[1] = QStringLiteral("Hetfo"); }),
       QStringLiteral("12. sor: ismeretlen tanítási nap.")},
      {"fractional lesson number", row([](auto& cells) { cells[2] = 7.5; }),
       QStringLiteral("12. sor: az óraszám 0 és 23 közötti egész szám legyen.")},
      {"a lesson number typed as a fraction", row([](auto& cells) { cells[2] = QStringLiteral("7.0"); }),
       QStringLiteral("12. sor: az óraszám 0 és 23 közötti egész szám legyen.")},
      {"lesson number 24", row([](auto& cells) { cells[2] = qint64{24}; }),
       QStringLiteral("12. sor: az óraszám 0 és 23 közötti egész szám legyen.")},
      {"no class and no group", row([](auto& cells) { cells[3] = CellValue(); }),
       QStringLiteral("12. sor: osztály vagy csoport, tantárgy és tanár megadása szükséges.")},
      {"no teacher", row([](auto& cells) { cells[6] = QStringLiteral("   "); }),
       QStringLiteral("12. sor: osztály vagy csoport, tantárgy és tanár megadása szükséges.")},
  };
  for (const Case& c : cases) {
    QString message = QStringLiteral("(accepted)");
    try {
      // The reader is called without a workbook, so cell values are given in the types it
      // receives: texts, a double, a 64-bit integer, a formula or an empty value. An exception
      // other than ValidationError is not caught and fails the test.
      read_timetable_row(12, c.cells, TimetableSheetLayout::Weekly);
    } catch (const ValidationError& error) {
      message = error.message();
    }
    EXPECT_EQ(message, c.expected) << c.title;
  }
  // A group without a class is enough to make a lesson, and a whole number held as an integer is
  // taken as it is. This is the accepted counterpart of the refused cases above.
  const std::optional<KretaTimetableLesson> group_only = read_timetable_row(12, row([](auto& cells) {
    cells[3] = CellValue();
    cells[4] = QStringLiteral("9.a angol 1");
    cells[2] = qint64{7};
  }), TimetableSheetLayout::Weekly);
  ASSERT_TRUE(group_only);
  EXPECT_EQ(group_only->lesson_number, 7);
  EXPECT_EQ(group_only->group_name, QStringLiteral("9.a angol 1"));
  // A row with only spaces gives no lesson and no error. The check for missing fields must
  // therefore come after the one for a blank row, or blank rows in the middle of a sheet would be
  // refused.
  EXPECT_EQ(read_timetable_row(12, std::vector<CellValue>(12, QStringLiteral(" ")), TimetableSheetLayout::Weekly),
            std::nullopt);
}

TEST_F(TimetablePreview, RefusesWorkbooksThatAreNotKretasWeeklyTimetable) {
  const QString bare_header = workbook({weekly_sheet({})});
  QStringList extra = headers();
  extra << QStringLiteral("Megjegyzés");
  SheetSpec extra_column{.name = WEEKLY, .rows = {test::texts(extra), monday_lesson()}, .dimension = std::nullopt};
  // Row 1 is empty and the headers stand in row 2. They are not searched for further down, so this
  // is refused even though the header texts are right.
  SheetSpec late_header{.name = WEEKLY, .rows = {{}, test::texts(headers()), monday_lesson()}, .dimension = std::nullopt};
  // A plain text file with the workbook's extension: the content has to decide, not the name.
  const QString not_a_workbook = files.path(QStringLiteral("szoveg.xlsx"));
  QFile text(not_a_workbook);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Hetirend;Nap\n");
  // Closing writes out the buffered bytes, so the preview reads the finished file and not an empty
  // one.
  text.close();

  const QString no_sheet = QStringLiteral(
      "A fájl nem a KRÉTA Excel import oldaláról exportált heti órarend. Az „Órarend” vagy az „Órarend érvényességi "
      "idővel” munkalap szükséges.");
  const QString wrong_headers = QStringLiteral("Az Órarend munkalap oszlopai nem a támogatott KRÉTA-sablont követik. ");
  struct Case {
    const char* title;
    QString path;
    QString expected;
  };
  // The sheet is found by name and not by its content, and the name also picks the expected
  // columns. The right cells under another name count as no sheet at all, while weekly columns
  // under the dated sheet's name fail at column A. In the refused row only two cells are filled,
  // and its unknown day is reported before the missing subject and teacher.
  const Case cases[] = {
      {"sheet named with the product's name", workbook({weekly_sheet({monday_lesson()}, QStringLiteral("ZORVEK Ridevuz"))}),
       no_sheet},
      {"the sheet with validity dates laid out as the weekly one",
       workbook({weekly_sheet({monday_lesson()}, kreta::MAIN_SHEET.toString())}),
       QStringLiteral("Az Órarend érvényességi idővel munkalap oszlopai nem a támogatott KRÉTA-sablont követik. A "
                      "oszlop: „Óra érvényességének kezdete” fejléc szükséges.")},
      {"a header row that starts in row 2", workbook({late_header}),
       wrong_headers + QStringLiteral("Az 1. sorban a fejlécek álljanak.")},
      {"a column after the headers", workbook({extra_column}),
       wrong_headers + QStringLiteral("I oszlop: a fejlécek után nem állhat további adat.")},
      {"headers only", bare_header, QStringLiteral("Az Órarend munkalap nem tartalmaz importálható órát.")},
      {"a refused row", workbook({weekly_sheet({monday_lesson(), test::texts({QStringLiteral("Minden héten"), QStringLiteral("Hetfo")})})}),
       QStringLiteral("3. sor: ismeretlen tanítási nap.")},
      // Teachers and subjects of one spelling but for case are one, with a warning; groups and
      // rooms are refused.
      {"groups differing only in case",
       workbook({weekly_sheet({group_lesson(QStringLiteral("Angol 1")), group_lesson(QStringLiteral("ANGOL 1"))})}),
       QStringLiteral("A fájl csak kis- és nagybetűben eltérő neveket tartalmaz. Eltérő írásmódok: „Angol 1” (Órarend "
                      "2. sor) és „ANGOL 1” (Órarend 3. sor). Javítsd a forrásfájlt, hogy mindenhol ugyanúgy írja őket.")},
      {"a formula in the lookup sheet",
       workbook({weekly_sheet({monday_lesson()}),
                 SheetSpec{.name = kreta::CLASS_SHEET.toString(), .rows = {{test::formula(QStringLiteral("A2"))}},
                           .dimension = std::nullopt}}),
       QStringLiteral("Az Osztály segédlap érvénytelen adatot tartalmaz.")},
      {"not an archive", not_a_workbook,
       QStringLiteral("Az Excel-fájl sérült, nem biztonságos vagy túllépi az importálási méretkorlátot.")},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.expected) << c.title;
}

TEST_F(TimetablePreview, ChecksRowAndCellOrderInTheArchiveBeforeTheReader) {
  // A comment of about 70 KiB placed before the DOCTYPE, so that a scan of the beginning of the
  // part alone does not meet it. The filler is incompressible, so the part stays large inside the
  // archive as well.
  const QByteArray padding = "<!--" + test::incompressible(70 * 1024) + "-->";
  const QByteArray header = row_part("1", headers());
  QStringList wide = MONDAY;
  // Pads the Monday row to 513 values, of which only the last has text added. It is written
  // without references, so the column number has to come from counting cells.
  wide.resize(513);
  wide.back() = QStringLiteral("x");
  struct Case {
    const char* title;
    QByteArray rows;
    QByteArray prefix;
    QString expected;
  };
  // The messages tell two kinds of fault apart: a row or cell identifier that cannot be read, such
  // as "2x" or "a2", and readable ones that are repeated, out of order, in the wrong row or over
  // the limit. A repeated row counts as an order fault, because each number has to be greater than
  // the one before.
  const Case cases[] = {
      {"rows 1, 3, 2", header + row_part("3", MONDAY) + row_part("2", MONDAY), {},
       QStringLiteral("A munkalap sorai ismétlődnek, hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a repeated row", header + row_part("2", MONDAY) + row_part("2", MONDAY), {},
       QStringLiteral("A munkalap sorai ismétlődnek, hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a row beyond 25,001", header + row_part("25002", MONDAY), {},
       QStringLiteral("A munkalap sorai ismétlődnek, hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a row number that is not digits", header + "<row r=\"2x\">" + inline_cell("A2", QStringLiteral("x")) + "</row>", {},
       QStringLiteral("Érvénytelen munkalapsor-azonosító.")},
      {"a cell reference in lower case", header + "<row r=\"2\">" + inline_cell("a2", QStringLiteral("x")) + "</row>", {},
       QStringLiteral("Érvénytelen munkalapcella-azonosító.")},
      {"cells out of order", header + "<row r=\"2\">" + inline_cell("B2", QStringLiteral("x")) +
                                 inline_cell("A2", QStringLiteral("y")) + "</row>",
       {}, QStringLiteral("A munkalap cellái hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a cell of another row", header + "<row r=\"2\">" + inline_cell("A3", QStringLiteral("x")) + "</row>", {},
       QStringLiteral("A munkalap cellái hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a cell before any row", inline_cell("A1", QStringLiteral("x")) + header, {},
       QStringLiteral("A munkalap cellái hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"column 513", header + row_part("2", wide, false), {},
       QStringLiteral("A munkalap cellái hibás sorrendűek vagy túllépik a méretkorlátot.")},
      {"a declaration past the preflight's scan", header, padding + "<!DOCTYPE worksheet>",
       QStringLiteral("Az Excel-fájl nem támogatott XML-deklarációt tartalmaz.")},
      {"malformed XML", header + "<row r=\"2\">", {},
       QStringLiteral("Az Excel-fájl sérült, nem biztonságos vagy túllépi az importálási méretkorlátot.")},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(raw_workbook(c.rows, c.prefix)), c.expected) << c.title;

  std::vector<SheetSpec> sheets{weekly_sheet({monday_lesson()})};
  // The weekly sheet and the 64 sheets numbered 2 to 65 make 65 in all, one too many. Dropping the
  // last leaves 64, which is accepted, so the two checks below pin the limit from both sides.
  for (int index = 2; index <= 65; ++index) {
    sheets.push_back({.name = QStringLiteral("Lap%1").arg(index), .rows = {}, .dimension = std::nullopt});
  }
  EXPECT_EQ(refusal(workbook(sheets)), QStringLiteral("Túl sok munkalap található a fájlban."));
  sheets.pop_back();
  EXPECT_EQ(refusal(workbook(sheets)), QStringLiteral("(accepted)"));
}

// The lesson keeps the number written in the sheet: the third row present is numbered 5, not 3.
// Messages can then point to the row the user sees in the spreadsheet.
TEST_F(TimetablePreview, KeepsTheNumbersOfRowsAfterAGap) {
  const KretaTimetablePreview result =
      preview(raw_workbook(row_part("1", headers()) + row_part("2", MONDAY) + row_part("5", MONDAY)));
  ASSERT_EQ(result.lessons.size(), 2u);
  EXPECT_EQ(result.lessons[1].row_number, 5);
}

TEST_F(TimetablePreview, ReadsRowsWhoseCellsLeaveOutTheirReferences) {
  QStringList group_lesson = MONDAY;
  // Moves the lesson from a class to a group, so that the row differs from its neighbours and a
  // cell counted into the wrong column would show.
  group_lesson[3] = QString();
  group_lesson[4] = QStringLiteral("9.a angol 1");
  // Row 3 is numbered and its cells are not; rows 4 and 5 give neither.
  const QByteArray rows = row_part({}, headers(), false) + row_part("2", MONDAY) + row_part("3", group_lesson, false) +
                          "<row/>" + row_part({}, MONDAY, false);
  const KretaTimetablePreview result = preview(raw_workbook(rows));
  // The header row has no number and counts as row 1. The empty row element takes number 4 without
  // giving a lesson, so the unnumbered row after it is 5: counting goes on from the last row,
  // whether that row was numbered or not.
  ASSERT_EQ(result.lessons.size(), 3u);
  EXPECT_EQ(result.lessons[1].row_number, 3);
  EXPECT_EQ(result.lessons[1].group_name, QStringLiteral("9.a angol 1"));
  EXPECT_EQ(result.lessons[1].class_name, QString());
  EXPECT_EQ(result.lessons[2].row_number, 5);
  EXPECT_EQ(result.lessons[2].room_name, QStringLiteral("12"));
}

TEST_F(TimetablePreview, ReadsAWorkbookWithSharedStrings) {
  const QString path = files.path(QStringLiteral("kreta.xlsx"));
  // Uses the other workbook writer, since the builders above put text in the cells themselves. The
  // second lesson has seven values and no eighth cell, which must read as an empty room.
  test::write_xlsx(path, {{.name = WEEKLY,
                           .rows = {headers(), MONDAY,
                                    {QStringLiteral("Hét B"), QStringLiteral("Péntek"), QStringLiteral("6"), QString(),
                                     QStringLiteral("9.a angol 1"), QStringLiteral("Angol"), QStringLiteral("Nagy Béla")}}},
                          {.name = kreta::CLASS_SHEET.toString(), .rows = {{QStringLiteral("9.b")}}}});
  const KretaTimetablePreview result = preview(path);
  ASSERT_EQ(result.lessons.size(), 2u);
  EXPECT_EQ(result.lessons[1].weekday, 5);
  EXPECT_EQ(result.lessons[1].room_name, QString());
  EXPECT_EQ(result.class_names, (QStringList{QStringLiteral("9.a"), QStringLiteral("9.b")}));
  // No row names the group's class; its name does.
  EXPECT_TRUE(result.unresolved_groups.isEmpty());
  // The name begins with "9.a", a class known from the Monday row, and that is enough to link the
  // group to it.
  EXPECT_EQ(result.group_class_names, (std::vector<std::pair<QString, QStringList>>{
                                          {QStringLiteral("9.a angol 1"), {QStringLiteral("9.a")}}}));
}

// A custom properties part of these (name, text) properties, as spreadsheet programs write it.
QByteArray custom_properties_part(const std::vector<std::pair<QString, QString>>& properties) {
  // Escapes both names and texts, so the quotation marks of the JSON-like records survive as
  // entities and come back unchanged when the XML is read.
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                   "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">";
  // Property ids start at 2 because 0 and 1 are reserved in document property sets.
  int pid = 2;
  for (const auto& [name, text] : properties) {
    xml += "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"" + QByteArray::number(pid++) + "\" name=\"" +
           name.toHtmlEscaped().toUtf8() + "\"><vt:lpwstr>" + text.toHtmlEscaped().toUtf8() + "</vt:lpwstr></property>";
  }
  return xml + "</Properties>";
}

TEST_F(TimetablePreview, GroupsWithoutAClassTakeTheClassesThatTheProgramsOwnExportKeptForThem) {
  // Leaves the class blank, so the group's classes can come only from its name or from a stored
  // property. The day is a parameter to keep the lessons on different days.
  const auto group_lesson = [](const QString& day, const QString& group) {
    return lesson(QStringLiteral("Minden héten"), day, QStringLiteral("3"), QString(), group, QStringLiteral("Francia"),
                  QStringLiteral("Nagy Béla"), QStringLiteral("12"));
  };
  const std::vector<SheetSpec> sheets{
      weekly_sheet({monday_lesson(), group_lesson(QStringLiteral("Kedd"), QStringLiteral("10. évf. francia")),
                    group_lesson(QStringLiteral("Szerda"), QStringLiteral("Szakkör")),
                    group_lesson(QStringLiteral("Péntek"), QStringLiteral("9.a/b angol"))}),
      class_sheet({QStringLiteral("9.a"), QStringLiteral("9.b"), QStringLiteral("10.A"), QStringLiteral("10.B"),
                   QStringLiteral("10.C")})};
  // The property name is the shared prefix followed by a running number, one property for each
  // group and counted from 1 here.
  const auto property = [](int number, const QString& text) {
    return std::pair{KRETA_GROUP_CLASSES_PROPERTY_PREFIX.toString() + QString::number(number), text};
  };
  // A record is an array of the group name, a number and the class names; in the records of this
  // test the number equals how many classes follow. The classes are given in reverse on purpose,
  // since the expected lists are sorted.
  const QString french = QStringLiteral(R"(["10. évf. francia",2,"10.B","10.A"])");
  using Groups = std::vector<std::pair<QString, QStringList>>;
  const QStringList tens{QStringLiteral("10.A"), QStringLiteral("10.B")};
  // The name "9.a/b angol" stands for two classes, 9.a and 9.b. No case stores a property for it,
  // so it is expected in all four cases from the name alone.
  const QStringList nines{QStringLiteral("9.a"), QStringLiteral("9.b")};
  const QString refused_warning =
      QStringLiteral("A fájlban a ZORVEK által írt csoportosztály-adatok sérültek vagy módosultak, ezért a program nem "
                     "használja őket; a csoportok osztályait a fájl sorai és a csoportok neve adják.");
  struct Case {
    const char* name;
    std::optional<std::vector<std::pair<QString, QString>>> properties;  // none: no custom properties part
    Groups expected_groups;
    QStringList expected_unresolved;
    bool refused;
  };
  // The last two cases differ in how much is lost. A well-formed record naming an unknown class is
  // dropped by itself, without this warning, and the other record still counts. A record that
  // cannot be read discards them all, so the good French record is ignored too and both groups
  // stay unresolved.
  const Case cases[] = {
      {"a foreign workbook", std::nullopt, Groups{{QStringLiteral("9.a/b angol"), nines}},
       {QStringLiteral("10. évf. francia"), QStringLiteral("Szakkör")}, false},
      {"our own export", std::vector{property(1, french), property(2, QStringLiteral(R"(["Szakkör",2,"9.b","10.C"])"))},
       Groups{{QStringLiteral("10. évf. francia"), tens},
              {QStringLiteral("9.a/b angol"), nines},
              {QStringLiteral("Szakkör"), {QStringLiteral("10.C"), QStringLiteral("9.b")}}},
       {}, false},
      // An edited value that names a class the file lacks is not taken; the group is asked for.
      {"a class the file lacks", std::vector{property(1, french), property(2, QStringLiteral(R"(["Szakkör",2,"9.b","11.A"])"))},
       Groups{{QStringLiteral("10. évf. francia"), tens}, {QStringLiteral("9.a/b angol"), nines}},
       {QStringLiteral("Szakkör")}, false},
      {"a record that is not the program's",
       std::vector{property(1, french), property(2, QStringLiteral("Szakkör: 9.b, 10.C"))},
       Groups{{QStringLiteral("9.a/b angol"), nines}}, {QStringLiteral("10. évf. francia"), QStringLiteral("Szakkör")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<test::ZipMember> members = test::workbook_members(sheets);
    // Added to the finished workbook as one more archive member. Without a value no such part is
    // written at all, which is different from writing an empty one.
    if (c.properties) members.push_back({.name = "docProps/custom.xml", .data = custom_properties_part(*c.properties)});
    const KretaTimetablePreview result = preview(written(members));
    EXPECT_EQ(result.group_class_names, c.expected_groups);
    EXPECT_EQ(result.unresolved_groups, c.expected_unresolved);
    // Compared with the flag and not merely required, so the accepted cases also prove that the
    // warning is absent.
    EXPECT_EQ(result.warnings.contains(refused_warning), c.refused);
  }
}

// The custom properties part is optional: one that is not well-formed or carries a document
// type declaration is passed over with a warning, and the timetable sheets are read whole.
// Its declarations are never read, so no entity of it reaches anything.
TEST_F(TimetablePreview, AnUntrustworthyCustomPropertiesPartIsPassedOverWithAWarning) {
  // A valid part that the cases below damage in one way each, so the damage is the reason why it
  // is passed over.
  const QByteArray own = custom_properties_part(
      {{KRETA_GROUP_CLASSES_PROPERTY_PREFIX.toString() + QStringLiteral("1"), QStringLiteral(R"(["Szakkör",1,"9.a"])")}});
  // Has to match the first line written by custom_properties_part() byte for byte. The cases cut
  // that many bytes off the valid part to slip a DOCTYPE in behind the XML declaration, and a
  // different length would cut into the root element.
  const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // Covers a part that is not well-formed, one that is not UTF-8 (the byte FF never occurs there)
  // and ones with a DOCTYPE, with or without entities in use. A bare DOCTYPE is enough for the
  // part to be passed over.
  const std::pair<const char*, QByteArray> parts[] = {
      {"an end tag that does not match", QByteArray(own).replace("</Properties>", "</Propertie>")},
      {"a part cut off", own.left(own.size() / 2)},
      {"bytes that are not UTF-8", QByteArray(own).replace("Szakkör", "Szakk\xFFr")},
      {"a document type declaration", prolog + "<!DOCTYPE Properties>" + own.mid(prolog.size())},
      {"an entity that expands a billion times",
       prolog + "<!DOCTYPE Properties [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
           QByteArray(own.mid(prolog.size())).replace("Szakkör", "&b;")},
      {"an entity from outside",
       prolog + "<!DOCTYPE Properties [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
           QByteArray(own.mid(prolog.size())).replace("Szakkör", "&x;")},
  };
  const QString refused_warning =
      QStringLiteral("A fájlban a ZORVEK által írt csoportosztály-adatok sérültek vagy módosultak, ezért a program nem "
                     "használja őket; a csoportok osztályait a fájl sorai és a csoportok neve adják.");
  for (const auto& [name, part] : parts) {
    SCOPED_TRACE(name);
    std::vector<test::ZipMember> members = test::workbook_members({weekly_sheet({monday_lesson()})});
    members.push_back({.name = "docProps/custom.xml", .data = part});
    const QString path = written(members);
    std::optional<KretaTimetablePreview> result;
    // A refusal here would mean that an optional part blocks the whole import. Catching it reports
    // the message under the name of the case; the result then stays empty, and the assertion below
    // ends the test before it is used.
    try {
      result = preview(path);
    } catch (const std::exception& refusal) {
      ADD_FAILURE() << "refused: " << refusal.what();
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->lessons.size(), 1U);
    EXPECT_TRUE(result->warnings.contains(refused_warning));
    EXPECT_TRUE(result->group_class_names.empty());
  }
}

TEST_F(TimetablePreview, StopsWhenCancelled) {
  const QString path = workbook({weekly_sheet({monday_lesson(), monday_lesson()})});
  int asked = 0;
  // The first questions are the start of the preview and the pieces of the archive's parts.
  const auto cancel_at = [&](int question) {
    asked = 0;
    return [&asked, question] { return ++asked >= question; };
  };
  // Cancelling at the first question stops the preview at its start, and at the third while it is
  // already under way. Both must end in the same exception and not in a partial result.
  EXPECT_THROW(KretaTimetableImportService().preview(path, cancel_at(1)), ImportCancelledError);
  EXPECT_THROW(KretaTimetableImportService().preview(path, cancel_at(3)), ImportCancelledError);
  // The coordinate check needs the evidence from the preflight, so that runs first. The same
  // evidence then passes without a callback, which shows that the exception came from the
  // cancellation and not from the file.
  const XlsxFileEvidence evidence = preflight_xlsx(path);
  EXPECT_THROW(check_sheet_coordinates(evidence, {}, [] { return true; }), ImportCancelledError);
  EXPECT_EQ(check_sheet_coordinates(evidence), SheetCoordinateVerdict::Passed);
  int questions = 0;
  // The counter rises from 0 and is never negative, so this callback counts the questions without
  // ever cancelling. The check below is a lower bound, because a large part may be read in several
  // pieces with a question for each.
  KretaTimetableImportService().preview(path, [&] { return ++questions < 0; });
  // One question to start, at least one for each of the three XML parts, one per data row.
  EXPECT_GE(questions, 1 + 3 + 2);
}

}  // namespace
}  // namespace zorvek
