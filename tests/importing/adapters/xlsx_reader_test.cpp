/*
 * Checks how an admitted workbook is described and read: sheets and declared extents, header
 * candidates, rows streamed to callbacks, shared strings and custom text properties. The fixture
 * writes a workbook and passes it through preflight_xlsx, and the evidence then goes to
 * describe_xlsx_workbook or open_xlsx_read_only. The preflight must succeed first, so the refusals
 * seen here belong to the reading stage. Tests of row reading collect what the callbacks receive
 * into a list, which captures both content and order.
 */
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using test::SheetSpec;
using test::ZipMember;

using test::refusal;

// Opens two elements that whoever uses it must close again after the rows.
const QByteArray SHEET_DATA_START =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";

// Fixture with numbered file names, as a test may need the evidence of several workbooks at once.
// Its overloads of admitted take either finished archive members or sheet specifications that are
// turned into members first.
class Reader : public ::testing::Test {
 protected:
  XlsxFileEvidence admitted(const std::vector<ZipMember>& members) {
    const QString path = files.path(QStringLiteral("book%1.xlsx").arg(++count));
    test::write_zip(path, members);
    return preflight_xlsx(path);
  }
  XlsxFileEvidence admitted(const std::vector<SheetSpec>& sheets, int charts = 0) {
    return admitted(test::workbook_members(sheets, charts));
  }
  // A workbook whose one sheet "A" holds `rows` as written, between the sheet data's tags.
  XlsxFileEvidence admitted_rows(const std::optional<QString>& dimension, const QByteArray& rows) {
    std::vector<ZipMember> members = test::workbook_members({sheet(QStringLiteral("A"), dimension)});
    // The generated sheet part is the last member and is replaced as a whole, so rows can be given
    // in forms that the generator might not write, such as cells without references.
    members.back().data = SHEET_DATA_START + rows + "</sheetData></worksheet>";
    return admitted(members);
  }
  SheetSpec sheet(const QString& name, const std::optional<QString>& dimension,
                  std::vector<std::vector<test::Cell>> rows = {}) {
    return {.name = name, .rows = std::move(rows), .dimension = dimension};
  }
  test::Files files;
  int count = 0;
};

TEST_F(Reader, DescribesUpTo64WorksheetsAndLeavesChartSheetsOut) {
  std::vector<SheetSpec> sheets;
  for (int index = 1; index <= 64; ++index) sheets.push_back(sheet(QStringLiteral("S%1").arg(index), QStringLiteral("A1")));
  // The two chart sheets bring the workbook to 66 sheets, yet it is admitted with 64 sections:
  // only worksheets count towards the limit.
  const WorkbookDescriptor descriptor = describe_xlsx_workbook(admitted(sheets, 2));
  EXPECT_EQ(descriptor.sheets.size(), 64u);
  EXPECT_EQ(descriptor.artifact.logical_sections.size(), 64);
  sheets.push_back(sheet(QStringLiteral("S65"), QStringLiteral("A1")));
  // Made outside the refusal check because the preflight accepts 65 worksheets; the limit belongs
  // to the describer.
  const XlsxFileEvidence too_many = admitted(sheets);
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(too_many); }),
            QStringLiteral("sheet_limit_exceeded: import.xlsx.sheet_limit_exceeded"));
}

TEST_F(Reader, ChecksTheDeclaredExtentsBeforeReadingRows) {
  struct Case {
    const char* dimension;
    const char* expected;
  };
  // The sheets hold no rows, so the dimension alone decides. T is column 20, and 20 x 250,000
  // gives 5,000,000 cells, which is still allowed. SR is column 512, the last one permitted, and
  // SS is 513. At that width 9765 rows make 4,999,680 cells and pass, while 9766 make 5,000,192
  // and are refused, although neither the rows nor the columns exceed their own limits.
  const Case cases[] = {
      {"A1:T250000", ""},
      {"A1:A250001", "row_limit_exceeded: import.xlsx.row_limit_exceeded"},
      {"A1:SS2", "column_limit_exceeded: import.xlsx.column_limit_exceeded"},
      {"A1:SR9765", ""},
      {"A1:SR9766", "cell_limit_exceeded: import.xlsx.cell_limit_exceeded"},
  };
  for (const Case& c : cases) {
    const XlsxFileEvidence evidence = admitted({sheet(QStringLiteral("Adatok"), QString::fromLatin1(c.dimension))});
    EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence); }), QString::fromLatin1(c.expected)) << c.dimension;
  }
}

TEST_F(Reader, ScansHeaderRowsAsWideAsTheSheetDeclares) {
  // The first sheet declares more rows than it has, a blank row among them, and rows shorter than
  // its width. The second declares no extent at all, which shows what the describer falls back on.
  const XlsxFileEvidence evidence = admitted(
      {sheet(QStringLiteral("Tanárok"), QStringLiteral("A1:C30"),
             {{test::text(QStringLiteral("Lista"))},
              {test::text(QStringLiteral("   "))},
              {test::text(QStringLiteral(" Tanár neve ")), test::text(QString()), test::formula(QStringLiteral("A1&\"x\""))},
              {test::number(QStringLiteral("42")), test::number(QStringLiteral("2.5"))}}),
       sheet(QStringLiteral("Üres"), std::nullopt, {{test::text(QStringLiteral("Név"))}})});
  const WorkbookDescriptor descriptor = describe_xlsx_workbook(evidence);
  ASSERT_EQ(descriptor.sheets.size(), 2u);
  const SheetDescriptor& first = descriptor.sheets[0];
  // The estimate comes from the declared A1:C30 and not from the four rows present.
  EXPECT_EQ(first.row_count_estimate, 30);
  EXPECT_EQ(first.column_count, 3);
  ASSERT_EQ(first.header_candidates.size(), 3u);  // the blank row 2 is no candidate
  // Short rows are filled up with empty labels to the declared three columns.
  EXPECT_EQ(first.header_candidates[0].column_labels, (QStringList{"Lista", "", ""}));
  EXPECT_EQ(first.header_candidates[1].row_index, 3);
  // Blanks around a label are kept, and a formula is given as its text behind an equals sign, not
  // as a computed value. The row index counts sheet rows from 1 and still includes the blank row
  // that was passed over.
  EXPECT_EQ(first.header_candidates[1].column_labels, (QStringList{" Tanár neve ", "", "=A1&\"x\""}));
  EXPECT_EQ(first.header_candidates[2].column_labels, (QStringList{"42", "2.5", ""}));
  const SheetDescriptor& second = descriptor.sheets[1];
  // Without a declared extent both figures are 0, meaning unknown rather than empty: the sheet's
  // one row is still found as a candidate.
  EXPECT_EQ(second.row_count_estimate, 0);
  EXPECT_EQ(second.column_count, 0);
  ASSERT_EQ(second.header_candidates.size(), 1u);
  // With no declared width to go by, the row is read as wide as the column limit allows, 512
  // columns.
  EXPECT_EQ(second.header_candidates[0].column_labels.size(), 512);
  EXPECT_EQ(descriptor.artifact.extension, QStringLiteral(".xlsx"));
  EXPECT_EQ(descriptor.artifact.logical_sections, (QStringList{"Tanárok", "Üres"}));
  ASSERT_EQ(descriptor.artifact.adapter_metadata.size(), 3u);
  EXPECT_EQ(descriptor.artifact.adapter_metadata[0].first, QStringLiteral("entry_count"));
  // The total is 30 x 3 = 90 for the first sheet; the second adds nothing because it declares no
  // extent.
  EXPECT_EQ(descriptor.structural_limit_evidence,
            (ImportItems{{QStringLiteral("sheet_count"), qint64{2}}, {QStringLiteral("total_cells"), qint64{90}}}));
}

TEST_F(Reader, ReadsSharedStringsOfAWorkbookWrittenByAnotherProgram) {
  const QString path = files.path(QStringLiteral("written.xlsx"));
  // This goes through a different writer from the other tests, so the describer also meets a file
  // that was not assembled by workbook_members.
  test::write_xlsx(path, {{.name = QStringLiteral("Termek"),
                           .rows = {{QStringLiteral("Terem neve"), QStringLiteral("Helyiség kódja")},
                                    {QStringLiteral("Kémia"), QStringLiteral("K1")}}}});
  const WorkbookDescriptor descriptor = describe_xlsx_workbook(preflight_xlsx(path));
  ASSERT_EQ(descriptor.sheets.size(), 1u);
  EXPECT_EQ(descriptor.sheets[0].row_count_estimate, 2);
  ASSERT_EQ(descriptor.sheets[0].header_candidates.size(), 2u);
  // The scan offers each row with text as a candidate; it does not decide which one is the real
  // header, so a data row appears here as well.
  EXPECT_EQ(descriptor.sheets[0].header_candidates[1].column_labels, (QStringList{"Kémia", "K1"}));
}

TEST_F(Reader, RefusesDeclarationsBeyondThePreflightScanAndUnreadableSheets) {
  // 70 KiB of comment carry the declaration past the start of the part that the preflight scans.
  // Being incompressible, it also keeps the compression ratio low.
  const QByteArray padding = "<!--" + test::incompressible(70 * 1024) + "-->";
  struct Case {
    const char* title;
    QByteArray prefix;
    const char* expected;
  };
  const Case cases[] = {
      {"late doctype", padding + "<!DOCTYPE worksheet>", "xml_dtd_unsupported: import.xlsx.dtd_or_entity"},
      {"late billion laughs",
       padding + "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>",
       "xml_dtd_unsupported: import.xlsx.dtd_or_entity"},
  };
  for (const Case& c : cases) {
    SheetSpec spec = sheet(QStringLiteral("A"), QStringLiteral("A1"), {{test::text(QStringLiteral("x"))}});
    spec.prefix = c.prefix;
    // That this succeeds is part of the test: the preflight lets the part through, and the refusal
    // below comes from the reader, with the same code that the preflight uses.
    const XlsxFileEvidence evidence = admitted({spec});
    EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence); }), QString::fromLatin1(c.expected)) << c.title;
  }
  std::vector<ZipMember> members = test::workbook_members({sheet(QStringLiteral("A"), QStringLiteral("A1"))});
  // The value element is closed by the wrong tag and the sheet is never finished. The preflight
  // doesn't check that a part is well-formed, so the fault shows only when the sheet is parsed.
  members.back().data = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</c></row>";
  const XlsxFileEvidence broken = admitted(members);
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(broken); }), QStringLiteral("invalid_zip: import.xlsx.sheet_unreadable"));
  // A row number given twice would give two rows one id.
  const XlsxFileEvidence repeated =
      admitted_rows(QStringLiteral("A1"), "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
                                          "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>b</t></is></c></row>");
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(repeated); }), QStringLiteral("invalid_zip: import.xlsx.sheet_unreadable"));
}

TEST_F(Reader, ReadsRowsAndCellsThatLeaveOutTheirReferences) {
  // A row without a number follows the one before it, and a cell without a reference takes the
  // next column. The first row is therefore row 1, and its empty second cell still uses up column
  // B, which puts the 3 in column C. After B4 the next cell is C4, and the row after row 4 is row
  // 5.
  XlsxWorkbook workbook = open_xlsx_read_only(admitted_rows(
      std::nullopt,
      "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c/><c><v>3</v></c></row>"
      "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t>b</t></is></c><c t=\"inlineStr\"><is><t>c</t></is></c></row>"
      "<row><c t=\"inlineStr\"><is><t>d</t></is></c></row>"));
  QStringList rows;
  workbook.read_sheet(0, {.dimension = [](const XlsxDimension&) { return qint64{3}; },
                          .row = [&](qint64 number, const std::vector<CellValue>& cells) {
                            QStringList texts;
                            for (const CellValue& cell : cells) texts.append(cell_text(cell));
                            rows.append(QStringLiteral("%1:%2").arg(number).arg(texts.join(u'|')));
                            return true;
                          }});
  // Rows 2 and 3 are absent from the sheet and are not reported as empty ones. The rows that are
  // reported are padded to the width of three.
  EXPECT_EQ(rows, (QStringList{QStringLiteral("1:a||3"), QStringLiteral("4:|b|c"), QStringLiteral("5:d||")}));
}

TEST_F(Reader, TellsOfFilledCellsPastTheWidthBeforeTheirRow) {
  XlsxWorkbook workbook = open_xlsx_read_only(admitted_rows(
      QStringLiteral("A1:B1"),
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"/><c r=\"D1\" t=\"inlineStr\"><is><t></t></is></c>"
      "<c r=\"E1\" t=\"inlineStr\"><is><t> </t></is></c><c r=\"F1\"><f>A1</f></c></row>"
      "<row r=\"2\"><c r=\"XFD2\"><v>7</v></c></row>"));
  // Both callbacks write to this one list, so it shows how their calls interleave.
  QStringList told;
  // The width is two columns, so the cells from C onwards go to `beyond` one by one and do not
  // appear in the row's vector. A caller hears of them before the row itself and can judge the row
  // with that knowledge.
  workbook.read_sheet(0, {.dimension = [](const XlsxDimension&) { return qint64{2}; },
                          .row = [&](qint64 number, const std::vector<CellValue>&) {
                            told.append(QStringLiteral("row %1").arg(number));
                            return true;
                          },
                          .beyond = [&](qint64 number, qint64 column, const CellValue& value) {
                            told.append(column_letters(column) + QString::number(number) + u' ' + cell_text(value));
                            return true;
                          }});
  // The styled empty cell and the empty text hold nothing; a blank is the caller's to judge.
  EXPECT_EQ(told, (QStringList{"E1  ", "F1 =A1", "row 1", "XFD2 7", "row 2"}));
}

TEST_F(Reader, AsksForCancellationWhileTheRowsAreFedAndEndsWithThem) {
  // 48 rows of 8 KiB each, then the same bytes once more after the rows, in a comment.
  QByteArray rows;
  // A row comes to about 8250 bytes with its tags: seven of them fit into 65,536 bytes and the
  // eighth runs over the edge. The text is incompressible so that such repetitive sheets are not
  // refused for their compression ratio.
  for (int row = 1; row <= 48; ++row) {
    rows += QByteArray("<row r=\"") + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row) +
            "\" t=\"inlineStr\"><is><t>" + test::incompressible(8192) + "</t></is></c></row>";
  }
  std::vector<ZipMember> members = test::workbook_members(
      {sheet(QStringLiteral("Sorok"), std::nullopt), sheet(QStringLiteral("Utána"), std::nullopt)});
  // Members 3 and 4 are the two sheet parts, behind the three parts that the workbook has in any
  // case.
  members[3].data = SHEET_DATA_START + rows + "</sheetData></worksheet>";
  members[4].data = SHEET_DATA_START + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><!--" + rows + "--></worksheet>";
  XlsxWorkbook workbook = open_xlsx_read_only(admitted(members));
  // Turns each outcome into a text that carries the last row received, so one comparison shows
  // both whether the reading was cancelled and how far it had come.
  const auto read = [&](std::size_t index) {
    qint64 last_row = 0;
    try {
      workbook.read_sheet(index, {.dimension = [](const XlsxDimension&) { return qint64{1}; },
                                  .row = [&](qint64 number, const std::vector<CellValue>&) {
                                    last_row = number;
                                    return true;
                                  },
                                  .cancelled = [] { return true; }});
    } catch (const ImportCancelledError&) {
      return QStringLiteral("cancelled after row %1").arg(last_row);
    }
    return QStringLiteral("read to row %1").arg(last_row);
  };
  // The first piece of 64 KiB holds seven whole rows; the request is met before the second.
  EXPECT_EQ(read(0), QStringLiteral("cancelled after row 7"));
  // The sheet's only row arrives with the first piece. The request to stop has no effect on the
  // long comment after it, because the reading ends with the rows.
  EXPECT_EQ(read(1), QStringLiteral("read to row 1"));
}

TEST_F(Reader, BoundsTheSharedStringsTableByTheCellLimit) {
  std::vector<ZipMember> members = test::workbook_members({sheet(QStringLiteral("A"), QStringLiteral("A1"),
                                                                 {{test::text(QStringLiteral("x"))}})});
  // The table claims one string and holds eleven. The limit is measured against the items found,
  // so a false count does not help a table past it.
  QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"1\">";
  for (int index = 0; index < 11; ++index) strings += "<si><t>s" + QByteArray::number(index) + "</t></si>";
  strings += "</sst>";
  members.push_back({.name = "xl/sharedStrings.xml", .data = strings});
  const XlsxFileEvidence evidence = admitted(members);
  ImportLimits limits;
  // The sheet declares a single cell, far below either limit, so the change from 11 to 10 can
  // affect only the table of eleven strings.
  limits.max_cell_count = 11;
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence, limits); }), QString());
  limits.max_cell_count = 10;
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence, limits); }),
            QStringLiteral("cell_limit_exceeded: import.xlsx.shared_strings_limit_exceeded"));
}

TEST_F(Reader, NeverOpensAFileChangedSinceItsPreflight) {
  const XlsxFileEvidence evidence = admitted({sheet(QStringLiteral("A"), QStringLiteral("A1"))});
  // A different valid workbook is written to the same path. It would pass a preflight of its own,
  // but the evidence describes the file that stood there before.
  test::write_zip(evidence.path, test::workbook_members({sheet(QStringLiteral("B"), QStringLiteral("A1"))}));
  // Only the code is compared. Whether the size, the time or the hash gives the change away
  // depends on the files written, and the test leaves that open.
  EXPECT_TRUE(refusal([&] { open_xlsx_read_only(evidence); }).startsWith(QStringLiteral("workbook_changed: ")));
}

// The custom properties part as spreadsheet programs write it, with these <property> elements.
QByteArray custom_part(const QByteArray& properties) {
  // The elements go in as given, so a caller can place properties of other types beside those from
  // text_property.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">" +
         properties + "</Properties>";
}

// Name and text are inserted without escaping, so an ampersand has to be passed as &amp;. A part
// with several properties gives each its own pid.
QByteArray text_property(const QByteArray& name, const QByteArray& text, int pid = 2) {
  return "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"" + QByteArray::number(pid) + "\" name=\"" +
         name + "\"><vt:lpwstr>" + text + "</vt:lpwstr></property>";
}

TEST_F(Reader, ReadsTheTextCustomPropertiesAndRefusesAPartThatNoSpreadsheetProgramWrites) {
  using Properties = std::vector<XlsxCustomProperty>;
  // 255 characters are accepted for a name as well as for a text; the cases below go one character
  // over in each.
  const QByteArray longest(255, 'x');
  struct Case {
    const char* name;
    std::optional<QByteArray> part;  // none: the workbook has no custom properties
    // An empty list and no value mean different things: the first is a workbook without text
    // properties, the second a part that is refused as a whole, even if only one of its properties
    // is at fault.
    std::optional<Properties> expected;
  };
  // Order follows the part and not the names, so "Második" stays before "Első". The number is
  // passed over, and so is the text inside the vector, since it is not the property's direct
  // value. An empty text does count as a property.
  const Case cases[] = {
      {"no part", std::nullopt, Properties{}},
      {"texts in order, other value types passed over, entities decoded",
       custom_part(text_property("Második", "b") + text_property("Első", "A &amp; B", 3) +
                   "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"4\" name=\"Szám\"><vt:i4>7</vt:i4></property>"
                   "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"5\" name=\"Lista\"><vt:vector size=\"1\" "
                   "baseType=\"lpwstr\"><vt:lpwstr>rejtett</vt:lpwstr></vt:vector></property>" +
                   text_property("Üres", "", 6)),
       Properties{{QStringLiteral("Második"), QStringLiteral("b")},
                  {QStringLiteral("Első"), QStringLiteral("A & B")},
                  {QStringLiteral("Üres"), QString()}}},
      {"texts of Excel's longest", custom_part(text_property(longest, longest)),
       Properties{{QString::fromLatin1(longest), QString::fromLatin1(longest)}}},
      {"a text longer", custom_part(text_property("n", longest + "y")), std::nullopt},
      {"a name longer", custom_part(text_property(longest + "y", "t")), std::nullopt},
      {"not well-formed", custom_part(text_property("n", "t")).replace("</Properties>", "</Propertie>"), std::nullopt},
      {"a character no project stores", custom_part(text_property("n", "a&#xFDD0;b")), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ZipMember> members = test::workbook_members({sheet(QStringLiteral("A"), QStringLiteral("A1"))});
    if (c.part) members.push_back({.name = "docProps/custom.xml", .data = *c.part});
    // Opening succeeds for the faulty parts too. The properties are judged when they are asked
    // for, and the answer is a missing value instead of an exception.
    XlsxWorkbook workbook = open_xlsx_read_only(admitted(members));
    EXPECT_EQ(workbook.custom_text_properties(), c.expected);
  }
}

TEST_F(Reader, TakesNoMoreCustomPropertiesThanItsBound) {
  QByteArray properties;
  for (qsizetype index = 0; index < XLSX_MAX_CUSTOM_PROPERTIES; ++index) {
    // The pid is the index plus 2, which makes it distinct for each property and starts at the
    // default of text_property.
    properties += text_property("p" + QByteArray::number(index), "t", static_cast<int>(index) + 2);
  }
  std::vector<ZipMember> members = test::workbook_members({sheet(QStringLiteral("A"), QStringLiteral("A1"))});
  members.push_back({.name = "docProps/custom.xml", .data = custom_part(properties)});
  XlsxWorkbook within = open_xlsx_read_only(admitted(members));
  const auto read = within.custom_text_properties();
  // This has to stop the test on failure, because the next line dereferences the value.
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<qsizetype>(read->size()), XLSX_MAX_CUSTOM_PROPERTIES);
  // One property more than the bound, with pid 1, which the loop above did not use. The result is
  // no value at all and not a list cut off at the bound.
  members.back().data = custom_part(properties + text_property("one more", "t", 1));
  XlsxWorkbook beyond = open_xlsx_read_only(admitted(members));
  EXPECT_EQ(beyond.custom_text_properties(), std::nullopt);
}

// Letters act as digits from 1 to 26, so 26 is Z and there is no zero to carry into: 27 is 1 x 26
// + 1, "AA". For 512 the split is 19 x 26 + 18, which gives S and R, the last column allowed by
// the limit tested above.
TEST(ColumnLetters, CountInBase26WithoutZero) {
  EXPECT_EQ(column_letters(1), QStringLiteral("A"));
  EXPECT_EQ(column_letters(26), QStringLiteral("Z"));
  EXPECT_EQ(column_letters(27), QStringLiteral("AA"));
  EXPECT_EQ(column_letters(512), QStringLiteral("SR"));
}

}  // namespace
}  // namespace zorvek
