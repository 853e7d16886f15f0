/*
 * Builds workbooks that break a rule of the ZIP or spreadsheet format and checks which refusal, or
 * which decoded text, comes back. Most tests assemble archive members in memory, write them as a
 * file and pass it through preflight_xlsx. The evidence this returns then goes to the describer,
 * the workbook reader or the merged-range reader, so a test shows at which of these stages a fault
 * is caught. Where the archive library can't produce the wanted bytes, the test patches the
 * written file or lays out the ZIP records by hand.
 */
#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/adapters/xlsx/zip_archive.h"
#include "importing/sources/kreta_teaching_assignments/sheet_merged_ranges.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <cstdio>
#include <functional>

namespace zorvek {
namespace {

using test::ZipMember;

// The declared extent is two columns by two rows, which fits the cells that the tests put between
// this and SHEET_END. The width that rows_of asks for is the same two columns.
const QByteArray SHEET_START =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:B2\"/><sheetData>";
const QByteArray SHEET_END = "</sheetData></worksheet>";

using test::refusal;

// A one-sheet workbook ("Tanárok") whose sheet data is given, and a shared-strings table of
// the given items when there are any.
std::vector<ZipMember> members_with(const QByteArray& rows, const QList<QByteArray>& shared = {}) {
  // With one sheet and no charts, the sheet part is the last member, so back() is
  // xl/worksheets/sheet1.xml.
  std::vector<ZipMember> members = test::workbook_members({{.name = QStringLiteral("Tanárok"), .rows = {}, .dimension = std::nullopt}});
  members.back().data = SHEET_START + rows + SHEET_END;
  // The table goes behind the sheet part, so back() no longer names the sheet once `shared` holds
  // anything. Tests that edit members.back() afterwards call this without shared strings.
  if (!shared.isEmpty()) {
    QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Items go in as raw XML: a literal & or < would have to be escaped by the caller. The space
    // attribute keeps blanks at either end of the text.
    for (const QByteArray& item : shared) strings += "<si><t xml:space=\"preserve\">" + item + "</t></si>";
    members.push_back({.name = "xl/sharedStrings.xml", .data = strings + "</sst>"});
  }
  return members;
}

// Fixture that numbers its files from one counter, so several workbooks of a test can stand side
// by side and the evidence of one is not upset by writing the next.
class Hostile : public ::testing::Test {
 protected:
  // For workbooks that must pass the preflight: an exception from it leaves this method and fails
  // the test, so a refusal expected later can't have come from here.
  XlsxFileEvidence admitted(const std::vector<ZipMember>& members) {
    const QString path = files.path(QStringLiteral("book%1.xlsx").arg(++count));
    test::write_zip(path, members);
    return preflight_xlsx(path);
  }
  QString preflight_refusal(const std::vector<ZipMember>& members) {
    const QString path = files.path(QStringLiteral("refused%1.xlsx").arg(++count));
    test::write_zip(path, members);
    return refusal([&] { preflight_xlsx(path); });
  }
  // The first sheet's rows as "text|text" lines, the reader's cells as their text.
  QStringList rows_of(const XlsxFileEvidence& evidence) {
    XlsxWorkbook workbook = open_xlsx_read_only(evidence);
    QStringList rows;
    // The callback is handed the declared extent and answers with the width to read. The rows then
    // come padded to two cells, so a row with one filled cell still yields one separator.
    workbook.read_sheet(0, {.dimension = [](const XlsxDimension&) { return qint64{2}; },
                            .row = [&](qint64, const std::vector<CellValue>& cells) {
                              QStringList texts;
                              for (const CellValue& cell : cells) texts.append(cell_text(cell));
                              rows.append(texts.join(u'|'));
                              return true;
                            }});
    return rows;
  }
  test::Files files;
  int count = 0;
};

TEST_F(Hostile, ASharedStringIndexOutsideTheTableIsRefusedWithoutReadingPastIt) {
  // Indexes are kept as text because the last one, 2^64 - 1, does not fit a signed 64-bit number;
  // cast to one it would turn into -1. With two strings only 0 and 1 are in range, and 2 is the
  // first index past the end.
  const struct {
    const char* index;
    bool readable;
  } cases[] = {
      {"0", true},
      {"1", true},
      {"2", false},  // the table holds two strings
      {"-1", false},
      {"9223372036854775807", false},  // one more would wrap round to the smallest number
      {"9223372036854775806", false},
      {"-9223372036854775808", false},
      {"18446744073709551615", false},
  };
  for (const auto& c : cases) {
    const XlsxFileEvidence evidence = admitted(members_with(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>" + QByteArray(c.index) + "</v></c></row>", {"Kiss Anna", "Nagy Béla"}));
    // The preflight has already admitted the workbook, so the index is judged only when the sheet
    // is read. An empty string from refusal means that nothing was raised.
    EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence); }),
              c.readable ? QString() : QStringLiteral("invalid_zip: import.xlsx.sheet_unreadable"))
        << c.index;
  }
  // Without any shared-strings table, no index names a string.
  const XlsxFileEvidence without = admitted(members_with("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"));
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(without); }), QStringLiteral("invalid_zip: import.xlsx.sheet_unreadable"));
}

TEST_F(Hostile, AFifoPickedAsAWorkbookIsRefusedAtOnce) {
  const QString fifo = files.path(QStringLiteral("tanarok.xlsx"));
  // Without the FIFO the path would be missing, and the preflight would answer with file_not_found
  // instead of not_readable. The test therefore stops here if it can't be made.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Opening it for reading as a plain file would wait for a writer that never comes.
  EXPECT_EQ(refusal([&] { preflight_xlsx(fifo); }), QStringLiteral("invalid_zip: import.xlsx.not_readable"));
  EXPECT_EQ(OpenedFile::open(QFile::encodeName(fifo).toStdString()), nullptr);

  // A workbook swapped for a FIFO after its preflight is missing, not waited for.
  const XlsxFileEvidence evidence = admitted(members_with("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
  // The rename replaces the workbook under its own path in one step, so the evidence now points at
  // the FIFO.
  ASSERT_EQ(std::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(evidence.path).constData()), 0);
  EXPECT_EQ(refusal([&] { open_xlsx_read_only(evidence); }), QStringLiteral("workbook_changed: import.xlsx.file_missing"));
}

// Rewrites the compression method that the local header and the directory entry of the
// member declare; the archive library writes none other than stored and deflated.
void declare_method(const QString& path, const QByteArray& name, quint16 method) {
  QFile file(path);
  // The ASSERT macros return from the enclosing function, which is why this helper has to be void.
  // A failure ends the helper, not the test that called it.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // Both record types hold the same facts at different offsets. In a local header the method is at
  // byte 8, the name's length at 26 and the name at 30; in a directory entry they are at 10, 28
  // and 46.
  const auto patch = [&](const QByteArray& signature, int name_length_at, int name_at, int method_at) {
    // The search goes by signature bytes and not by record lengths, so it may also hit member
    // data. Such a hit is passed over unless the wanted name follows at the right offset.
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
      // The length is stored low byte first. For "xl/worksheets/sheet1.xml" the bytes are 24 and
      // 0, giving 24 | (0 << 8) = 24. The casts to quint8 keep a byte above 127 from becoming
      // negative where char is signed.
      const auto length = static_cast<quint8>(bytes[at + name_length_at]) | (static_cast<quint8>(bytes[at + name_length_at + 1]) << 8);
      if (bytes.mid(at + name_at, length) != name) continue;
      bytes[at + method_at] = static_cast<char>(method & 0xFF);
      bytes[at + method_at + 1] = static_cast<char>(method >> 8);
    }
  };
  patch(QByteArray("PK\x03\x04", 4), 26, 30, 8);
  patch(QByteArray("PK\x01\x02", 4), 28, 46, 10);
  // readAll left the position at the end, where a write would append a second archive. The patch
  // keeps the length, so writing from the start replaces the old bytes completely.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(Hostile, AMemberOfAnUnsupportedCompressionMethodIsRefused) {
  std::vector<ZipMember> members = members_with("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  // Stored without compression, the member's bytes are the XML itself, so the declared method is
  // the one thing that changes between the two checks below.
  members.back().mode = ZipMember::Mode::Store;
  // Bzip2 (method 12) over the plain XML bytes: read as if stored, it would pass.
  const QString bzip2 = files.path(QStringLiteral("bzip2.xlsx"));
  test::write_zip(bzip2, members);
  declare_method(bzip2, "xl/worksheets/sheet1.xml", 12);
  EXPECT_EQ(refusal([&] { preflight_xlsx(bzip2); }), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt"));
  // The same bytes declared as stored are a workbook.
  declare_method(bzip2, "xl/worksheets/sheet1.xml", 0);
  // Patching the same file back and having it admitted shows that the refusal above came from the
  // method number and not from damage done by the rewriting.
  EXPECT_EQ(refusal([&] { preflight_xlsx(bzip2); }), QString());
}

TEST_F(Hostile, TwoMembersOfOneNameAreRefused) {
  const std::vector<ZipMember> intact = members_with("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  const struct {
    const char* title;
    std::string name;
  } cases[] = {
      {"the same name", "xl/worksheets/sheet1.xml"},
      {"another letter case", "XL/Worksheets/Sheet1.XML"},
  };
  for (const auto& c : cases) {
    std::vector<ZipMember> members = intact;
    // The second member is an empty sheet while the first has a row, so a program taking the first
    // of the two and one taking the last would see different contents. Names that differ in letter
    // case alone count as equal.
    members.push_back({.name = c.name, .data = SHEET_START + SHEET_END});
    EXPECT_EQ(preflight_refusal(members), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt")) << c.title;
  }
  EXPECT_EQ(preflight_refusal(intact), QString());
}

TEST_F(Hostile, EscapedCharactersComeBackAsTheWorkbookMeantThem) {
  // The cells cover three ways of storing text: inline, shared and as a formula's string result.
  // An escape is _x, four hex digits in either case, and a closing underscore. In "_x005F_x0041_"
  // the first seven characters become "_", and the result is not scanned again, so "_x0041_" stays
  // as text. "_x00G1_" has a digit that is not hex, "_x41_" has too few, and "_x0041" lacks its
  // end, so these three are left as they are.
  const XlsxFileEvidence evidence = admitted(members_with(
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Na_x001B_gy</t></is></c>"
      "<c r=\"B1\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"str\"><v>_x00e9_s _x00C9_</v></c></row>",
      {"Sor_x000D__x000A_vége", "_x005F_x0041_ _x00G1_ _x41_ _x0041"}));
  EXPECT_EQ(rows_of(evidence),
            (QStringList{QStringLiteral("Na\u001Bgy|Sor\r\nvége"), QStringLiteral("_x0041_ _x00G1_ _x41_ _x0041|és É")}));
}

TEST_F(Hostile, ATextThatNoProjectStoresIsRefusedWithItsCell) {
  // The characters arrive by different routes: as an escape in an inline, shared or formula text,
  // and once as the UTF-8 bytes of U+FDD0 in the table. For a shared string the error names the
  // cell that refers to it, because that is where a user can find the text.
  const struct {
    const char* title;
    QByteArray rows;
    QList<QByteArray> shared;
    const char* cell;
  } cases[] = {
      {"an escaped NUL", "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>Nagy_x0000_Anna</t></is></c></row>", {}, "B2"},
      {"an escaped lone surrogate", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {"Kiss_xD800_"}, "A1"},
      {"a noncharacter", "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>", {"Kiss\xEF\xB7\x90"}, "A2"},
      {"an escaped noncharacter", "<row r=\"1\"><c r=\"B1\" t=\"str\"><v>x_xFFFF_</v></c></row>", {}, "B1"},
  };
  for (const auto& c : cases) {
    const XlsxFileEvidence evidence = admitted(members_with(c.rows, c.shared));
    // The exception is caught here and not through refusal(), since the sheet title, the cell and
    // the user's message are checked besides the code. An exception of another type would leave
    // the loop and fail the test.
    try {
      describe_xlsx_workbook(evidence);
      ADD_FAILURE() << c.title << " was read";
    } catch (const XlsxCellTextError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("value_invalid: import.xlsx.cell_text_not_storable")) << c.title;
      EXPECT_EQ(error.sheet_title(), QStringLiteral("Tanárok")) << c.title;
      EXPECT_EQ(error.cell_reference(), QString::fromLatin1(c.cell)) << c.title;
      EXPECT_EQ(error.user_message(),
                QStringLiteral("A „Tanárok” munkalap %1 cellájában olyan karakter áll, amelyet a program nem tud "
                               "tárolni. Javítsd a cellát, majd próbáld újra.")
                    .arg(QString::fromLatin1(c.cell)))
          << c.title;
    }
  }
}

// Little-endian fields of the archive records.
QByteArray le16(quint16 value) {
  QByteArray bytes(2, '\0');
  // The low byte comes first: 0x4b50 is written as 0x50 0x4B, the letters "PK".
  bytes[0] = char(value & 0xFF);
  bytes[1] = char(value >> 8);
  return bytes;
}
// The low half comes first as well: 0x04034b50 gives 50 4B 03 04, the local header signature that
// declare_method searches for.
QByteArray le32(quint32 value) { return le16(quint16(value & 0xFFFF)) + le16(quint16(value >> 16)); }
QByteArray le64(quint64 value) { return le32(quint32(value & 0xFFFFFFFFu)) + le32(quint32(value >> 32)); }

TEST_F(Hostile, AMemberJustBelowTheFourGibibyteMarkIsCheckedWhereItStands) {
  // One stored member whose local header starts 16 bytes below 4 GiB, so that its name lies
  // past the mark; the directory behind it is found through the ZIP64 end records. The file
  // is sparse: only its last few hundred bytes are written, the rest reads as zeros.
  const QByteArray name = "xl/workbook.xml";
  const QByteArray data = "<workbook/>";
  const quint32 crc = test::crc_of(data);
  // This is 4294967280, which still fits the 32-bit offset field of a directory entry and is not
  // the all-ones marker, so the entry needs no ZIP64 extra field. The name starts 30 bytes further
  // on, at 4294967310, which no longer fits 32 bits.
  const quint64 local_offset = 0xFFFFFFF0u;
  const QByteArray local = le32(0x04034b50u) + le16(20) + le16(0) + le16(0) + le32(0) + le32(crc) +
                           le32(quint32(data.size())) + le32(quint32(data.size())) + le16(quint16(name.size())) + le16(0) +
                           name + data;
  const QByteArray central = le32(0x02014b50u) + le16(45) + le16(20) + le16(0) + le16(0) + le32(0) + le32(crc) +
                             le32(quint32(data.size())) + le32(quint32(data.size())) + le16(quint16(name.size())) +
                             le16(0) + le16(0) + le16(0) + le16(0) + le32(0) + le32(quint32(local_offset)) + name;
  // The header's 30 bytes, the name's 15 and the data's 11 put the directory at 4294967336. That
  // is past the 32-bit range, hence the ZIP64 records.
  const quint64 central_offset = local_offset + quint64(local.size());
  const quint64 end64_offset = central_offset + quint64(central.size());
  // The 44 is the size of the rest of this record: 56 bytes less the 4 of the signature and the 8
  // of the size field itself.
  const QByteArray end64 = le32(0x06064b50u) + le64(44) + le16(45) + le16(45) + le32(0) + le32(0) + le64(1) + le64(1) +
                           le64(quint64(central.size())) + le64(central_offset);
  const QByteArray locator = le32(0x07064b50u) + le32(0) + le64(end64_offset) + le32(1);
  // The fields filled with ones say that the true counts, size and offset are in the ZIP64 record,
  // which is found through the locator directly before this one.
  const QByteArray end = le32(0x06054b50u) + le16(0) + le16(0) + le16(0xFFFF) + le16(0xFFFF) + le32(0xFFFFFFFFu) +
                         le32(0xFFFFFFFFu) + le16(0);
  const QString path = files.path(QStringLiteral("far.zip"));
  {
    // The inner scope closes the file, and so flushes it, before it is opened for reading.
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(out.seek(static_cast<qint64>(local_offset)));
    const QByteArray tail = local + central + end64 + locator + end;
    ASSERT_EQ(out.write(tail), tail.size());
  }
  const std::unique_ptr<OpenedFile> file = OpenedFile::open(path.toStdString());
  ASSERT_TRUE(file);
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(*file);
  ASSERT_TRUE(archive);
  std::vector<ZipEntry> entries;
  ASSERT_EQ(archive->list(4, entries), ZipArchive::ListOutcome::Listed);
  ASSERT_EQ(entries.size(), 1u);
  // Reckoned in 32 bits, the name's position wraps round to byte 14, where only zeros stand.
  QByteArray read;
  EXPECT_EQ(archive->read(entries.front(),
                          [&](const char* bytes, qint64 size) {
                            read.append(bytes, size);
                            return true;
                          }),
            ZipArchive::ReadOutcome::Complete);
  EXPECT_EQ(read, data);
}

TEST_F(Hostile, MergedRangesAreKeptOnceAndOnlyWhereTheyStartWithinTheFirstRows) {
  std::vector<ZipMember> members = members_with("");
  // Three copies of two ranges must come back as two. C2:D3 becomes columns 3 to 4 and rows 2 to
  // 3, counted from 1. A60:B60 starts beyond both numbers passed to ranges_of and is left out.
  QByteArray merges = "<mergeCells>";
  for (int copy = 0; copy < 3; ++copy) merges += "<mergeCell ref=\"A1:B1\"/><mergeCell ref=\"C2:D3\"/>";
  merges += "<mergeCell ref=\"A60:B60\"/></mergeCells>";
  members.back().data.replace("</worksheet>", merges + "</worksheet>");
  SheetMergedRanges ranges(admitted(members));
  EXPECT_EQ(ranges.ranges_of(QStringLiteral("xl/worksheets/sheet1.xml"), 10, 50),
            (std::vector<MergedRange>{{.first_column = 1, .first_row = 1, .last_column = 2, .last_row = 1},
                                      {.first_column = 3, .first_row = 2, .last_column = 4, .last_row = 3}}));
}

TEST_F(Hostile, AMalformedMergedRangeEndsInAnImportError) {
  // In turn: an end without a row, rows without columns, three corners, nothing at all, and a row
  // 0 where rows count from 1.
  for (const char* reference : {"A1:B", "1:2", "A1:B2:C3", "", "A0:B1"}) {
    std::vector<ZipMember> members = members_with("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // The cell given above is dropped again, leaving a sheet that holds nothing but the malformed
    // reference.
    members.back().data = SHEET_START + SHEET_END;
    members.back().data.replace("</worksheet>", "<mergeCells><mergeCell ref=\"" + QByteArray(reference) +
                                                    "\"/></mergeCells></worksheet>");
    const XlsxFileEvidence evidence = admitted(members);
    // Writing, preflight and construction stand outside EXPECT_THROW, so the error has to come
    // from ranges_of itself.
    SheetMergedRanges ranges(evidence);
    EXPECT_THROW(ranges.ranges_of(QStringLiteral("xl/worksheets/sheet1.xml"), 10), AssignmentStructureInvalidError)
        << reference;
  }
}

}  // namespace
}  // namespace zorvek
