/*
 * Writes pasted text to .xlsx files and checks what a reader finds in them. Some tests hand the
 * file to openpyxl in a child Python process, which sends sheet names and cells back as JSON, so a
 * mistake shared by the program's own writer and reader cannot hide. Others take the program's own
 * path of preflight, then opening or describing, to show that the import accepts the file and gets
 * the same text back. The last one follows the temporary folder that holds such a workbook from
 * creation to removal.
 */
#include "importing/adapters/clipboard/clipboard_workbook.h"
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"
#include "tests/importing/workbook_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using test::argument_refusal;

// One cell as openpyxl, a reader independent of the writer and of our own, sees it.
struct ReadCell {
  // The value after Python's str(), so the number 7 and the text "7" look alike here and only the
  // type tells them apart. A blank cell arrives as "".
  QString value;
  QString type;  // openpyxl's data type: "s" text, "n" number, "f" formula
  friend bool operator==(const ReadCell&, const ReadCell&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCell. Without it a failed comparison would print raw bytes instead of the value and type.
void PrintTo(const ReadCell& cell, std::ostream* out) {
  *out << '(' << cell.value.toStdString() << ", " << cell.type.toStdString() << ')';
}

// A failed read returns this with no rows, so check the row count before indexing into it.
struct ReadBook {
  QStringList sheets;
  std::vector<std::vector<ReadCell>> rows;  // of the first sheet; an empty cell is ("", "n")
};

// Run with -c, so argv[1] is the workbook's path. iter_rows pads short rows to the sheet's full
// width, which is why missing trailing cells show up as blanks. json.dumps escapes non-ASCII
// letters by default, so the accented text survives whatever encoding the child's standard output
// has.
constexpr char READER[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = [[["" if c.value is None else str(c.value), c.data_type] for c in row] for row in sheet.iter_rows()]
print(json.dumps({"sheets": book.sheetnames, "rows": rows}))
)";

// The first Python 3 that has openpyxl: the one on the search path, else the system's.
QString python_with_openpyxl() {
  for (const QString& candidate : {u"python3"_s, u"/usr/bin/python3"_s}) {
    QProcess probe;
    probe.start(candidate, {u"-c"_s, u"import openpyxl"_s});
    // A program that is not installed fails to start and makes waitForFinished return false, so
    // the loop goes on to the next candidate. An interpreter without the module starts normally
    // but exits with a nonzero code.
    if (probe.waitForFinished(60'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
      return candidate;
    }
  }
  return {};
}

ReadBook read_with_openpyxl(const QString& path) {
  // Static, so the interpreters are probed once per test process. A failed search is kept as well,
  // and each later read then reports it again without probing.
  static const QString python = python_with_openpyxl();
  if (python.isEmpty()) {
    ADD_FAILURE() << "No Python 3 with openpyxl was found (python3-openpyxl).";
    return {};
  }
  QProcess reader;
  reader.start(python, {u"-c"_s, QString::fromLatin1(READER), path});
  if (!reader.waitForFinished(120'000) || reader.exitCode() != 0) {
    // ADD_FAILURE marks the test as failed but does not stop it; the caller continues with the
    // empty book.
    ADD_FAILURE() << "openpyxl (python3-openpyxl) could not read the workbook: "
                  << reader.readAllStandardError().toStdString();
    return {};
  }
  // Output that is not a JSON object ends up as an empty object, and so as a book without rows,
  // which the callers' row count checks then report.
  const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
  ReadBook result;
  for (const QJsonValue& name : book.value(u"sheets"_s).toArray()) result.sheets.append(name.toString());
  for (const QJsonValue& row : book.value(u"rows"_s).toArray()) {
    std::vector<ReadCell> cells;
    for (const QJsonValue& cell : row.toArray()) {
      cells.push_back({cell.toArray().at(0).toString(), cell.toArray().at(1).toString()});
    }
    result.rows.push_back(cells);
  }
  return result;
}

ReadCell text(const QString& value) { return {value, u"s"_s}; }
// openpyxl gives a cell without a value the type "n", so a blank is told apart from text by its
// type too.
ReadCell empty() { return {u""_s, u"n"_s}; }

// The folders "zorvek-clipboard-import-…" in the temporary folder now.
QStringList clipboard_folders() {
  return QDir::temp().entryList({u"zorvek-clipboard-import-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
}

TEST(ClipboardWorkbook, PlainListOfTeacherNamesGetsTheNameAndIdentifierColumns) {
  test::Files files;
  const QString path = files.path(QString::fromLatin1(CLIPBOARD_WORKBOOK_NAME));
  const ClipboardWriteResult result =
      write_clipboard_master_workbook(path, u"Kiss Anna\nNagy Béla\nTóth Csaba\n"_s, TEACHERS_V1);
  // The header row is not counted as data but the added column is counted: three names give
  // data_rows 3 and columns 2, while the sheet below has four rows.
  EXPECT_EQ(result, (ClipboardWriteResult{.data_rows = 3, .columns = 2}));
  const ReadBook book = read_with_openpyxl(path);
  EXPECT_EQ(book.sheets, QStringList{u"Beillesztett adatok"_s});
  ASSERT_EQ(book.rows.size(), 4u);
  EXPECT_EQ(book.rows[0], (std::vector<ReadCell>{text(u"Tanár neve"_s), text(u"Oktatási azonosító"_s)}));
  EXPECT_EQ(book.rows[1].at(0), text(u"Kiss Anna"_s));
  EXPECT_EQ(book.rows[3].at(0), text(u"Tóth Csaba"_s));
}

TEST(ClipboardWorkbook, EveryContractNamesItsListByItsOwnTitles) {
  struct Case {
    const MasterDataSourceContract* contract;
    QString name;
    QString discriminator;
  };
  const Case cases[] = {
      {&TEACHERS_V1, u"Tanár neve"_s, u"Oktatási azonosító"_s},
      {&CLASSES_V1, u"Osztály neve"_s, u"Osztály naplószáma"_s},
      {&GROUPS_V1, u"Csoport neve"_s, u"Csoport naplószáma"_s},
      {&SUBJECTS_V1, u"Tantárgy neve"_s, u"Tantárgy kategóriája"_s},
      {&ROOMS_V1, u"Helyiség neve"_s, u"Helyiség kódja"_s},
  };
  test::Files files;
  for (const Case& item : cases) {
    // The same path serves all contracts, so each round also relies on the writer replacing the
    // previous workbook.
    const QString path = files.path(u"list.xlsx"_s);
    // The other values of a list row and rows without a first value are dropped.
    const ClipboardWriteResult result =
        write_clipboard_master_workbook(path, u"Első\tmásik\n\tárva\nMásodik"_s, *item.contract);
    // Three lines are pasted and none is a header. "árva" stands in the second column behind an
    // empty first value, so its row goes, and "másik" is cut from the first. Two data rows remain,
    // under a header the writer adds.
    EXPECT_EQ(result, (ClipboardWriteResult{.data_rows = 2, .columns = 2})) << item.name.toStdString();
    const ReadBook book = read_with_openpyxl(path);
    ASSERT_EQ(book.rows.size(), 3u) << item.name.toStdString();
    EXPECT_EQ(book.rows[0], (std::vector<ReadCell>{text(item.name), text(item.discriminator)}));
    EXPECT_EQ(book.rows[1], (std::vector<ReadCell>{text(u"Első"_s), empty()}));
    EXPECT_EQ(book.rows[2], (std::vector<ReadCell>{text(u"Második"_s), empty()}));
  }
}

// What a paste of teachers becomes in the workbook, as an independent reader sees it.
TEST(ClipboardWorkbook, PastedTeachersBecomeTheseRows) {
  struct Case {
    const char* name;
    QString pasted;
    std::optional<ClipboardWriteResult> result;  // none: not checked
    std::vector<std::pair<std::size_t, std::vector<ReadCell>>> rows;  // of three, by index
  };
  // In the last case the header has two titles and the identifier is added as a third column. The
  // first data row has three values, so without the cut "NEM AZONOSÍTÓ" would land under the
  // identifier. The expected blank there proves that the cut comes first.
  const Case cases[] = {
      {"formula-like and numeric values stay text",
       u"Név\tMunkakör\n=1+1\t007\n=HYPERLINK(\"x\")\t2026-12-16"_s,
       std::nullopt,
       {{1, {text(u"=1+1"_s), text(u"007"_s)}}, {2, {text(u"=HYPERLINK(\"x\")"_s), text(u"2026-12-16"_s)}}}},
      {"a header naming a discriminator is kept without an added column",
       u"Név\tMunkakör\nKiss Anna\ttanár\nNagy Béla"_s,
       ClipboardWriteResult{.data_rows = 2, .columns = 2},
       {{0, {text(u"Név"_s), text(u"Munkakör"_s)}}, {1, {text(u"Kiss Anna"_s), text(u"tanár"_s)}}}},
      // "Tanár neve" and an unknown title; one row too long, one too short.
      {"long rows are cut to the header before the added identifier",
       u"Tanár neve\tMegjegyzés\nKiss Anna\tx\tNEM AZONOSÍTÓ\nNagy Béla"_s,
       ClipboardWriteResult{.data_rows = 2, .columns = 3},
       {{0, {text(u"Tanár neve"_s), text(u"Megjegyzés"_s), text(u"Oktatási azonosító"_s)}},
        {1, {text(u"Kiss Anna"_s), text(u"x"_s), empty()}},
        {2, {text(u"Nagy Béla"_s), empty(), empty()}}}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    test::Files files;
    const QString path = files.path(u"pasted.xlsx"_s);
    const ClipboardWriteResult result = write_clipboard_master_workbook(path, item.pasted, TEACHERS_V1);
    if (item.result.has_value()) {
      EXPECT_EQ(result, *item.result);
    }
    const ReadBook book = read_with_openpyxl(path);
    // Each case is a header and two data rows. This must stop the test on a mismatch, because the
    // indexes below are not bounds-checked.
    ASSERT_EQ(book.rows.size(), 3u);
    for (const auto& [index, row] : item.rows) EXPECT_EQ(book.rows[index], row) << index;
  }
}

// The import reads back what was pasted: a control character that XML cannot hold and a
// literal text that looks like the workbook's escape of one.
TEST(ClipboardWorkbook, PastedTextComesBackUnchangedThroughTheWorkbook) {
  test::Files files;
  const QString path = files.path(u"escapes.xlsx"_s);
  const QString control = u"Na"_s + QChar(0x1B) + u"gy"_s;
  // In the workbook format _x0041_ stands for "A" and _x005F_ for an underscore. Unless the writer
  // escapes such literal text, the reader would turn it into those characters. The lower-case hex
  // digits of _x00e9_ check that both forms are covered.
  write_clipboard_master_workbook(path, u"Név\tMunkakör\n"_s + control + u"\t_x0041_ és _x005F_\n_x00e9_\tx"_s, TEACHERS_V1);
  XlsxWorkbook workbook = open_xlsx_read_only(preflight_xlsx(path));
  std::vector<QStringList> rows;
  // Reads two cells per row, the width of the pasted header.
  workbook.read_sheet(0, {.dimension = [](const XlsxDimension&) { return qint64{2}; },
                          .row = [&](qint64, const std::vector<CellValue>& cells) {
                            QStringList texts;
                            for (const CellValue& cell : cells) texts.append(cell_text(cell));
                            rows.push_back(texts);
                            return true;
                          }});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (QStringList{control, u"_x0041_ és _x005F_"_s}));
  EXPECT_EQ(rows[2], (QStringList{u"_x00e9_"_s, u"x"_s}));
}

// The paste has no header, so detection has only the titles added by the writer to go by. If those
// stopped matching the contract, a pasted list would no longer be recognised.
TEST(ClipboardWorkbook, WrittenListGoesTheRoadOfAPickedWorkbook) {
  test::Files files;
  const QString path = files.path(u"road.xlsx"_s);
  write_clipboard_master_workbook(path, u"Kiss Anna\nNagy Béla"_s, TEACHERS_V1);
  const WorkbookDescriptor descriptor = describe_xlsx_workbook(preflight_xlsx(path));
  const DetectionResult detection = build_master_data_registry().detect(descriptor);
  EXPECT_EQ(detection.status, DetectionStatus::Matched);
  ASSERT_TRUE(detection.matched.has_value());
  EXPECT_EQ(detection.matched->source_contract, TEACHERS_V1.contract_id);
}

TEST(ClipboardWorkbook, ReplacesAFileAtThePathAndPassesParseRefusalsThrough) {
  test::Files files;
  const QString path = files.path(u"again.xlsx"_s);
  write_clipboard_master_workbook(path, u"Első\nMásodik\nHarmadik"_s, SUBJECTS_V1);
  write_clipboard_master_workbook(path, u"Egyetlen"_s, SUBJECTS_V1);
  // One header and one name. Rows left over from the earlier three-name list would make this
  // larger.
  EXPECT_EQ(read_with_openpyxl(path).rows.size(), 2u);
  EXPECT_EQ(argument_refusal([&] { write_clipboard_master_workbook(path, u"\t\n"_s, SUBJECTS_V1); }), u"clipboard_empty"_s);
  ImportLimits narrow;
  // Two pasted values against a limit of one column: the caller's limits must reach the parser,
  // and its refusal code must come out unchanged.
  narrow.max_column_count = 1;
  EXPECT_EQ(argument_refusal([&] { write_clipboard_master_workbook(path, u"a\tb"_s, SUBJECTS_V1, narrow); }),
            u"column_limit_exceeded"_s);
}

TEST(ClipboardWorkbook, ImportFolderIsGoneAfterUseAndAfterARefusal) {
  // Taken first and compared at the end, so folders already left in the temporary directory by
  // other runs do not matter.
  const QStringList before = clipboard_folders();
  QString folder;
  {
    const ClipboardImportWorkbook workbook(u"Kiss Anna\nNagy Béla\nTóth Csaba"_s, TEACHERS_V1);
    // Copied out because the workbook object is gone when the folder's absence is checked after
    // the block.
    folder = workbook.folder();
    EXPECT_TRUE(QDir(folder).dirName().startsWith(u"zorvek-clipboard-import-"_s));
    EXPECT_EQ(QFileInfo(workbook.path()).fileName(), u"beillesztett-adatok.xlsx"_s);
    EXPECT_EQ(QFileInfo(workbook.path()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(workbook.result(), (ClipboardWriteResult{.data_rows = 3, .columns = 2}));
    EXPECT_TRUE(QFile::exists(workbook.path()));
    // Nothing but the workbook is left in the folder: the writer's scratch files are gone.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"beillesztett-adatok.xlsx"_s});
  }
  EXPECT_FALSE(QDir(folder).exists());
  // A list whose every first value is empty writes no data row: refused as empty.
  EXPECT_EQ(argument_refusal([] { ClipboardImportWorkbook(u"\tKiss Anna\n\tNagy Béla"_s, TEACHERS_V1); }), u"clipboard_empty"_s);
  // Blank text is refused with the same code as the list above, which has text but no usable first
  // value.
  EXPECT_EQ(argument_refusal([] { ClipboardImportWorkbook(u"   "_s, TEACHERS_V1); }), u"clipboard_empty"_s);
  // A constructor that throws does not get its own destructor run, so this shows that the two
  // refusals above still left no folder behind.
  EXPECT_EQ(clipboard_folders(), before);
}

}  // namespace
}  // namespace zorvek
