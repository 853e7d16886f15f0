/*
 * Tests the reading of a class-column matrix workbook into teaching assignment cells, starting
 * from a file on disk. The fixture writes the workbook, preflight_xlsx turns its path into
 * evidence, and parse_teaching_assignments finds the structure, unless one is given, and reads the
 * rows. Findings on a cell stay with it as diagnostics, while a wrong layout, a structure that
 * does not fit, a cancel or a filled column past the limit throws. The matrix has three heading
 * rows, so data starts in row 4, with the teacher in A, the subject in B and the class columns
 * from D.
 */
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/import_errors.h"
#include "importing/services/teaching_assignment_inspection.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using test::MatrixRow;
using test::MatrixTarget;

// Headings of columns D to G: 9.A has three groups in D, E and F, and 9.B stands without a group
// in G.
const std::vector<MatrixTarget> TARGETS{{"9.A", "angol 1"}, {"9.A", "angol 2"}, {"9.A", "német"}, {"9.B", ""}};

// Joins code, message key and field key so that one comparison checks all three. The field key is
// dereferenced unchecked, so the diagnostics of a cell passed here must carry one.
QStringList codes_and_keys(const TeachingAssignmentCell& cell) {
  QStringList found;
  for (const ImportDiagnostic& item : cell.diagnostics) found.append(item.code + u' ' + item.message_key + u' ' + *item.field_key);
  return found;
}

// GoogleTest builds a new fixture object for each test, so files_ and count_ are not shared
// between tests.
class TeachingAssignmentsParser : public ::testing::Test {
 protected:
  XlsxFileEvidence written(const std::vector<test::AssignmentSheet>& sheets) {
    // The counter goes up with each call, so a test that writes a workbook per case gives each its
    // own name.
    const QString path = files_.path(QStringLiteral("ttf%1.xlsx").arg(++count_));
    test::write_assignment_workbook(path, sheets);
    return preflight_xlsx(path);
  }
  // A matrix of ten ordinary rows, so that it is found at once, before or after the rows
  // under test.
  XlsxFileEvidence matrix(const std::vector<MatrixRow>& tested, bool tested_first = true) {
    std::vector<MatrixRow> rows;
    for (int index = 1; index <= 10; ++index) {
      rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Matematika"), {"", "", "", "4"}});
    }
    // With tested_first a single tested row lands in row 4 and the ordinary ones in rows 5 to 14;
    // otherwise the ordinary ones fill rows 4 to 13 and the tested row is row 14. The cell ids
    // expected by the tests rest on this.
    rows.insert(tested_first ? rows.begin() : rows.end(), tested.begin(), tested.end());
    return written({test::class_column_matrix(TARGETS, rows)});
  }

 protected:
  test::Files files_;
  int count_ = 0;
};

TEST_F(TeachingAssignmentsParser, ReadsEachPopulatedCellInHalfLessons) {
  // Both decimal marks are read: "2,5" lessons are 5 half units and "1.5" are 3.
  const TeachingAssignmentsParseResult parsed = parse_teaching_assignments(matrix({{"Kiss Anna", "Angol", {"2,5", "1.5", "0", "0,0"}}}));
  ASSERT_GE(parsed.assignments.size(), 2u);
  const TeachingAssignmentCell& first = parsed.assignments[0];
  EXPECT_EQ(first.source_cell_id, QStringLiteral("S1!D4"));
  EXPECT_EQ(first.teacher_name, QStringLiteral("Kiss Anna"));
  EXPECT_EQ(first.subject_name, QStringLiteral("Angol"));
  EXPECT_EQ(first.class_name, QStringLiteral("9.A"));
  EXPECT_EQ(first.group_name, QStringLiteral("angol 1"));
  EXPECT_EQ(first.weekly_half_units, 5);
  EXPECT_TRUE(first.diagnostics.empty());
  // The class written once over the merged block names its every column.
  EXPECT_EQ(parsed.assignments[1].source_cell_id, QStringLiteral("S1!E4"));
  EXPECT_EQ(parsed.assignments[1].class_name, QStringLiteral("9.A"));
  EXPECT_EQ(parsed.assignments[1].weekly_half_units, 3);
  // 0 and "0,0" are no assignments; nor are the three empty cells of each of the ten rows.
  EXPECT_EQ(parsed.assignments[2].source_cell_id, QStringLiteral("S1!G5"));
  EXPECT_EQ(parsed.assignments[2].class_name, QStringLiteral("9.B"));
  EXPECT_FALSE(parsed.assignments[2].group_name.has_value());
  // Two cells of Kiss Anna and one from each of the ten ordinary rows.
  EXPECT_EQ(parsed.assignments.size(), 12u);
  EXPECT_EQ(parsed.skipped_empty_cells, 2 + 30);
  EXPECT_EQ(parsed.skipped_empty_rows, 0);
}

TEST_F(TeachingAssignmentsParser, TurnsBadCellsIntoDiagnostics) {
  // The tested row comes last, as row 14, so its first cell follows ten others and has index 10.
  // "0.3" is a number but no multiple of a half, "ketto" is no number, and the empty fourth cell
  // yields nothing: 10 + 3 = 13 cells.
  const TeachingAssignmentsParseResult parsed = parse_teaching_assignments(matrix({{"Kiss Anna", "", {"0.3", "ketto", " ", ""}}}, false));
  ASSERT_EQ(parsed.assignments.size(), 13u);
  EXPECT_EQ(parsed.assignments[10].source_cell_id, QStringLiteral("S1!D14"));
  EXPECT_EQ(codes_and_keys(parsed.assignments[10]),
            (QStringList{"value_required import.field.required subject_name",
                         "number_invalid import.number.not_positive_half_hour weekly_hours"}));
  EXPECT_EQ(codes_and_keys(parsed.assignments[11]),
            (QStringList{"value_required import.field.required subject_name", "number_invalid import.number.invalid weekly_hours"}));
  // Blanks only: populated, without units and without a count finding.
  EXPECT_EQ(codes_and_keys(parsed.assignments[12]), (QStringList{"value_required import.field.required subject_name"}));
  EXPECT_FALSE(parsed.assignments[12].weekly_half_units.has_value());
  // The result also gathers the findings of its cells: 2 + 2 + 1, with the missing subject
  // reported anew for each populated cell of the row.
  EXPECT_EQ(parsed.diagnostics.size(), 5u);
}

TEST_F(TeachingAssignmentsParser, ReadsFormulasAsFormulasEvenWhenTheyGiveZero) {
  std::vector<MatrixRow> rows;
  for (int index = 1; index <= 10; ++index) rows.push_back({QStringLiteral("Tanár %1").arg(index), "Matematika", {"", "", "", "4"}});
  test::AssignmentSheet sheet = test::class_column_matrix(TARGETS, rows);
  // Indexes count from 0, so this is D4. A plain 0 would be skipped as no assignment; the formula
  // has to stay as a cell with a finding, since its result is not taken as the hours.
  sheet.rows[3][3] = test::formula(QStringLiteral("1-1"));
  const TeachingAssignmentsParseResult parsed = parse_teaching_assignments(written({sheet}));
  ASSERT_EQ(parsed.assignments.front().source_cell_id, QStringLiteral("S1!D4"));
  EXPECT_EQ(codes_and_keys(parsed.assignments.front()),
            (QStringList{"formula_required_field import.xlsx.formula_required_field weekly_hours"}));
  EXPECT_FALSE(parsed.assignments.front().weekly_half_units.has_value());
}

TEST_F(TeachingAssignmentsParser, RefusesAnotherExportVariantBeforeReading) {
  test::AssignmentSheet flat{.name = QStringLiteral("Lista")};
  flat.rows = {test::texts({"Tanár", "Tantárgy", "Osztály / csoport", "Heti óraszám"}),
               {test::text("Kiss Anna"), test::text("Matematika"), test::text("9.a"), test::number("3")}};
  const XlsxFileEvidence evidence = written({flat});
  try {
    parse_teaching_assignments(evidence);
    // FAIL() leaves the test by a return, not an exception, so the catch below cannot swallow it.
    // An exception of another type would fail the test as well.
    FAIL() << "a flat list was read";
  } catch (const TeachingAssignmentsExportVariantError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("ttf_export_variant_required"));
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Export (Kereszttáblás, osztályoszlopokkal)")));
  }
}

TEST_F(TeachingAssignmentsParser, ChecksAGivenStructureAgainstTheFile) {
  const XlsxFileEvidence evidence = matrix({});
  // The structure comes from discovery on the same file, so it is accepted as it stands.
  TeachingAssignmentsStructureCandidate moved = *discover_teaching_assignment_structures(evidence).matched;
  EXPECT_EQ(parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, DEFAULT_IMPORT_LIMITS, moved).assignments.size(), 10u);
  // The data starts in row 4. Following a start of 5 would lose the first teacher without a word,
  // so the parser must throw.
  moved.data_start_row = 5;
  EXPECT_THROW(parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, DEFAULT_IMPORT_LIMITS, moved),
               AssignmentStructureInvalidError);
}

TEST_F(TeachingAssignmentsParser, StopsWhenCancelled) {
  const XlsxFileEvidence evidence = matrix({});
  // A callback that says true at the first poll is enough to end the parse with an exception
  // instead of a partial result.
  EXPECT_THROW(parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, DEFAULT_IMPORT_LIMITS, std::nullopt,
                                          [] { return true; }),
               ImportCancelledError);
  int polls = 0;
  // The parser's own poll at the start; the discovery's at its start, at the sheet and at
  // each of the 13 rows of its window; the next row poll would be at row 16, past the end.
  parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, DEFAULT_IMPORT_LIMITS, std::nullopt, [&] {
    ++polls;
    return false;
  });
  // The callback says false throughout, so the parse runs to its end. The 13 rows are three
  // heading rows and ten teachers.
  EXPECT_EQ(polls, 1 + 2 + 13);
}

// A totals row is known by its label in either name column or, when no teacher is given, by a
// formula or by a value equal to the column's sum, here 10 x 4 = 40. The last case has none of
// these, so its 4 stays an ordinary cell.
TEST_F(TeachingAssignmentsParser, PassesOverTotalsRowsUnderTheTeachers) {
  // Ten teachers with 4 lessons in 9.B each, then the row under test.
  struct Case {
    const char* name;
    MatrixRow row;
    bool formula;
    // Rows expected to be passed over: 1 for a totals row, 0 for one that is read.
    qint64 totals;
  };
  const Case cases[] = {
      {"named in the teacher column", {"Összesen", "", {"", "", "", "40"}}, false, 1},
      {"named in the subject column", {"", "Mindösszesen:", {"", "", "", "40"}}, false, 1},
      {"no teacher, the column's sum", {"", "", {"", "", "", "40"}}, false, 1},
      {"no teacher, a formula", {"", "", {"", "", "", "x"}}, true, 1},
      {"no teacher, no sum", {"", "Fizika", {"", "", "", "4"}}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<MatrixRow> rows;
    for (int index = 1; index <= 10; ++index) {
      rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Matematika"), {"", "", "", "4"}});
    }
    rows.push_back(c.row);
    test::AssignmentSheet sheet = test::class_column_matrix(TARGETS, rows);
    // Index 6 is column G, so the formula takes the place of the "x" in the last row.
    if (c.formula) sheet.rows.back()[6] = test::formula(QStringLiteral("SUM(G4:G13)"));
    const TeachingAssignmentsParseResult parsed = parse_teaching_assignments(written({sheet}));
    EXPECT_EQ(parsed.skipped_total_rows, c.totals) << c.name;
    // Stops the test on a wrong count, because back() below needs a list that is not empty. Ten
    // cells come from the teachers, and an eleventh from row 14 when it is no totals row.
    ASSERT_EQ(parsed.assignments.size(), c.totals == 1 ? 10u : 11u) << c.name;
    // A totals row gives no cell; an ordinary row without a teacher still does, with its finding.
    EXPECT_EQ(parsed.assignments.back().source_cell_id, c.totals == 1 ? QStringLiteral("S1!G13") : QStringLiteral("S1!G14"))
        << c.name;
  }
}

// Totals are compared in half units, whether the cell holds a number or text. One that gives no
// amount to compare, such as a formula, an empty cell or "hat", names no mismatch.
TEST_F(TeachingAssignmentsParser, NamesARowWhoseOwnTotalNoLongerAddsUpToItsCells) {
  // Kiss Anna's row gives 2,5 + 1,5 + 2 = 6 lessons; its "Összesen" cell (column H) says what
  // the case writes.
  struct Case {
    const char* name;
    test::Cell total;
    std::optional<qint64> total_half_units;  // of the mismatch named; none for no mismatch
  };
  const Case cases[] = {
      {"the sum", test::number(QStringLiteral("6")), std::nullopt},
      {"a total edited alone", test::number(QStringLiteral("7")), 14},
      {"half a lesson less, as text", test::text(QStringLiteral("5,5")), 11},
      {"a formula", test::formula(QStringLiteral("SUM(D4:G4)")), std::nullopt},
      {"no total", test::Cell{}, std::nullopt},
      {"an unreadable total", test::text(QStringLiteral("hat")), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MatrixRow> rows{{"Kiss Anna", "Angol", {"2,5", "1.5", "", "2"}}};
    for (int index = 1; index <= 10; ++index) {
      rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Matematika"), {"", "", "", "4"}});
    }
    test::AssignmentSheet sheet = test::class_column_matrix(TARGETS, rows);
    // Index 7 is column H, right after the four class columns, so this is H4.
    sheet.rows[3][7] = c.total;
    sheet.rows[4][7] = test::number(QStringLiteral("4"));  // the next row's total adds up
    const TeachingAssignmentsParseResult parsed = parse_teaching_assignments(written({sheet}));
    EXPECT_EQ(parsed.assignments.size(), 13u);  // the cells are read as they are
    if (!c.total_half_units) {
      EXPECT_TRUE(parsed.row_total_mismatches.empty());
      continue;
    }
    // Exactly one: row 5 has a total of 4 that equals its single cell, so it must not be listed
    // beside row 4.
    ASSERT_EQ(parsed.row_total_mismatches.size(), 1u);
    const TeachingAssignmentRowTotal& row = parsed.row_total_mismatches.front();
    // The cells give 5 + 3 + 4 = 12 half units, set against the total as written, such as 14 for
    // "7".
    EXPECT_EQ(row, (TeachingAssignmentRowTotal{.source_cell_id = QStringLiteral("S1!H4"),
                                               .row_number = 4,
                                               .teacher_name = QStringLiteral("Kiss Anna"),
                                               .subject_name = QStringLiteral("Angol"),
                                               .total_half_units = *c.total_half_units,
                                               .cell_half_units = 12}));
  }
  // The warning turns half units back into lessons, with a decimal comma for an odd count and no
  // fraction for an even one: 11 reads "5,5" and 12 reads "6".
  const TeachingAssignmentRowTotal edited{.source_cell_id = QStringLiteral("S1!H4"),
                                          .row_number = 4,
                                          .teacher_name = QStringLiteral("Kiss Anna"),
                                          .subject_name = QStringLiteral("Angol"),
                                          .total_half_units = 11,
                                          .cell_half_units = 12};
  EXPECT_EQ(row_total_warning(edited),
            QStringLiteral("A 4. sor (Kiss Anna, Angol) Összesen cellája (S1!H4) 5,5 órát ír, de a sor cellái együtt 6 "
                           "órát adnak. Az import a cellákat olvassa: javítsd a fájlban a cellákat vagy az összeget, és "
                           "importáld újra."));
}

TEST_F(TeachingAssignmentsParser, RefusesAFilledCellPastTheColumnLimitBelowTheWindow) {
  // No dimension record, so nothing but the rows tell how wide the sheet is; the stray cell
  // stands in row 60, below the rows that discovery looks at, right past the limit of 8
  // columns or further out.
  for (const int stray : {9, 11}) {
    // Two class columns here, D and E; nothing stands in the headings above the stray column.
    std::vector<std::vector<test::Cell>> rows{test::texts({"", "", "", "9.A", "9.B"}), test::texts({"", "", "", "angol", ""}),
                                              test::texts({"Tanár", "Tantárgy"})};
    for (int index = 1; index <= 10; ++index) {
      rows.push_back({test::text(QStringLiteral("Tanár %1").arg(index)), test::text(QStringLiteral("Matematika")),
                      test::text(""), test::number(QStringLiteral("2"))});
    }
    // Empty rows fill the sheet up to row 59, so the next one pushed is row 60.
    rows.resize(59);
    std::vector<test::Cell> last{test::text(QStringLiteral("Tanár 11")), test::text(QStringLiteral("Fizika")), test::text(""),
                                 test::number("1")};
    // Empty texts fill the row up to the column before the stray one, so the 3 lands in I60 for 9
    // and in K60 for 11.
    last.resize(static_cast<std::size_t>(stray - 1), test::text(""));
    last.push_back(test::number("3"));
    rows.push_back(last);
    const QString path = files_.path(QStringLiteral("wide%1.xlsx").arg(stray));
    test::write_zip(path, test::workbook_members({{.name = QStringLiteral("TTF"), .rows = rows, .dimension = std::nullopt, .prefix = {}}}));
    const QString cell = column_letters(stray) + QStringLiteral("60");
    ImportLimits narrow;
    narrow.max_column_count = 8;
    try {
      parse_teaching_assignments(preflight_xlsx(path), KRETA_TEACHING_ASSIGNMENTS_V1, narrow);
      // Unlike FAIL(), ADD_FAILURE() does not leave the test, so the wider limit below is still
      // tried.
      ADD_FAILURE() << "a cell past the column limit was dropped: " << cell.toStdString();
    } catch (const ColumnsBeyondLimitError& error) {
      // The message must name the exact cell, as a reader could hardly find a lone value that far
      // out by eye.
      EXPECT_TRUE(error.message().contains(QStringLiteral("1. munkalap %1 cellájában").arg(cell))) << error.message().toStdString();
    }
    // A limit equal to the stray column lets the file through, so the limit itself is still
    // allowed. The 11 cells are one in column D for each of the eleven teachers; the stray 3 has
    // no class above it and adds none.
    narrow.max_column_count = stray;
    EXPECT_EQ(parse_teaching_assignments(preflight_xlsx(path), KRETA_TEACHING_ASSIGNMENTS_V1, narrow).assignments.size(), 11u)
        << cell.toStdString();
  }
}

TEST_F(TeachingAssignmentsParser, ASheetDeclaredWiderThanTheLimitIsRefusedAtItsFirstCellPastIt) {
  // The size record tells the true width, so the file is refused before its rows are read;
  // the refusal still names the first filled cell past the limit of 8 columns: row 5 holds a
  // cell in column 10, row 60 one further out.
  std::vector<std::vector<test::Cell>> rows{test::texts({"", "", "", "9.A", "9.B"}), test::texts({"", "", "", "angol", ""}),
                                            test::texts({"Tanár", "Tantárgy"})};
  for (int index = 1; index <= 10; ++index) {
    rows.push_back({test::text(QStringLiteral("Tanár %1").arg(index)), test::text(QStringLiteral("Matematika")),
                    test::text(""), test::number(QStringLiteral("2"))});
  }
  // Index 4 is row 5, an ordinary teacher row. It is filled with empty texts up to column I, so
  // the 1 stands in J5.
  rows[4].resize(9, test::text(""));
  rows[4].push_back(test::number("1"));
  rows.resize(59);
  std::vector<test::Cell> last{test::text(QStringLiteral("Tanár 11")), test::text(QStringLiteral("Fizika"))};
  // Eleven cells come first, so the 3 stands in L60, the far corner of the range A1:L60 that the
  // size record declares.
  last.resize(11, test::text(""));
  last.push_back(test::number("3"));
  rows.push_back(last);
  const QString path = files_.path(QStringLiteral("declared-wide.xlsx"));
  test::write_zip(path, test::workbook_members({{.name = QStringLiteral("TTF"), .rows = rows, .dimension = QStringLiteral("A1:L60"),
                                                 .prefix = {}}}));
  ImportLimits narrow;
  narrow.max_column_count = 8;
  try {
    // Takes the path and goes through the inspection instead of calling the parser, so the refusal
    // is checked where a file first comes in.
    inspect_teaching_assignments_file(path, narrow, {});
    ADD_FAILURE() << "a sheet wider than the limit was read";
  } catch (const ColumnsBeyondLimitError& error) {
    // J5 is named because its row comes first, although L60 lies further to the right; the empty
    // texts before J5 do not count as filled.
    EXPECT_TRUE(error.message().contains(QStringLiteral("1. munkalap J5 cellájában"))) << error.message().toStdString();
  }
}

}  // namespace
}  // namespace zorvek
