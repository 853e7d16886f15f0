/*
 * Checks how the discovery finds teaching assignment tables in a workbook and tells their layouts
 * apart. Each test describes sheets in memory, writes them to an xlsx file, runs preflight_xlsx on
 * it and passes the resulting evidence to the discovery. Candidates are scored and ranked: a clear
 * leader gives Matched, near equals give Ambiguous, and no eligible table gives Unknown. Further
 * tests cover the row and column bounds, cancellation and a damaged sheet part. Row and column
 * numbers in the results count from 1, while indexes into the sheet's rows and cells count from 0.
 */
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"
#include "tests/importing/assignment_workbook_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace zorvek {
namespace {

using test::AssignmentSheet;
using test::MatrixRow;
using test::MatrixTarget;

// The first three targets share the class 9.a, so its title is one merged cell over three columns;
// the empty group of 9.b stands for the whole class.
const std::vector<MatrixTarget> TARGETS{{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.a", "9.a német"}, {"9.b", ""}};

// Teacher rows with counts in the first targets: 2, nothing, 1,5 and 3.
std::vector<MatrixRow> teacher_rows(int count, qsizetype targets = 4) {
  // The second count is blank and the third uses a decimal comma. The targets argument takes the
  // first so many counts and may not exceed 4; with 0 the caller fills in the counts itself.
  const QStringList counts{"2", "", "1,5", "3"};
  std::vector<MatrixRow> rows;
  for (int index = 1; index <= count; ++index) {
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index), counts.first(targets)});
  }
  return rows;
}

// A list with one assignment per row under a single title row; the weekly hours are in column 4.
AssignmentSheet flat_list(int count) {
  AssignmentSheet sheet{.name = QStringLiteral("Lista")};
  sheet.rows.push_back(test::texts({"Tanár", "Tantárgy", "Osztály / csoport", "Heti óraszám"}));
  for (int index = 1; index <= count; ++index) {
    sheet.rows.push_back({test::text(QStringLiteral("Tanár %1").arg(index)), test::text(QStringLiteral("Matematika")),
                          test::text(QStringLiteral("9.a")), test::number(QStringLiteral("3"))});
  }
  return sheet;
}

// One whole-class target per class, "1.a" to "{count}.a" cycling through the sections.
std::vector<MatrixTarget> classes(int count) {
  std::vector<MatrixTarget> targets;
  // The names do not repeat: index 0 to 4 gives 9.1 to 13.1, index 5 gives 9.2, and index 299
  // gives 13.60.
  for (int index = 0; index < count; ++index) targets.push_back({QStringLiteral("%1.%2").arg(9 + index % 5).arg(index / 5 + 1), ""});
  return targets;
}

// Turns sheet descriptions into evidence for the discovery. GoogleTest makes a new fixture for
// each test, so the file counter starts again from zero.
class StructureDiscovery : public ::testing::Test {
 protected:
  XlsxFileEvidence written(const std::vector<AssignmentSheet>& sheets) {
    // The counter gives each workbook in a test its own name, ttf1.xlsx, ttf2.xlsx and so on, so a
    // second call does not overwrite the first file.
    const QString path = files_.path(QStringLiteral("ttf%1.xlsx").arg(++count_));
    test::write_assignment_workbook(path, sheets);
    return preflight_xlsx(path);
  }
  TeachingAssignmentsStructureDiscovery discover(const std::vector<AssignmentSheet>& sheets) {
    return discover_teaching_assignment_structures(written(sheets));
  }

 private:
  test::Files files_;
  int count_ = 0;
};

TEST_F(StructureDiscovery, FindsTheMergedClassColumnMatrix) {
  const TeachingAssignmentsStructureDiscovery found = discover({test::class_column_matrix(TARGETS, teacher_rows(12))});
  ASSERT_EQ(found.status, StructureDiscoveryStatus::Matched);
  ASSERT_TRUE(found.matched.has_value());
  const TeachingAssignmentsStructureCandidate& matrix = *found.matched;
  EXPECT_EQ(matrix.score, 1.0);
  EXPECT_EQ(matrix.header_row, 3);
  EXPECT_EQ(matrix.target_header_rows, (std::vector<qint64>{1, 2}));
  EXPECT_EQ(matrix.data_start_row, 4);
  EXPECT_EQ(matrix.teacher_column, 1);
  EXPECT_EQ(matrix.subject_column, 2);
  EXPECT_EQ(matrix.target_columns, (std::vector<qint64>{4, 5, 6, 7}));
  // The numbers are first column, first row, last column, last row: D1 to F1, the 9.a title over
  // its three groups.
  EXPECT_EQ(matrix.merged_ranges, (std::vector<MergedRange>{{4, 1, 6, 1}}));
  EXPECT_EQ(matrix.sampled_data_rows, 12);
  // Each of the 12 rows has three filled counts out of four, and 12 times 3 is 36; the blank does
  // not count, while 1,5 does.
  EXPECT_EQ(matrix.sampled_numeric_cells, 36);
  EXPECT_TRUE(matrix.is_class_column_matrix());
  EXPECT_TRUE(matrix.evidence.contains(QStringLiteral("numeric_density")));
  EXPECT_EQ(matrix.user_summary_hu(),
            QStringLiteral("1. munkalap; fejléc: 3. sor; tanár/tantárgy oszlop: 1/2; céloszlopok: 4; mintázott adatsorok: 12"));
  // The sheet has far fewer rows than this: the result reports the bounds of the scan, not the
  // size of the table.
  EXPECT_EQ(found.scanned_rows, 50);
  EXPECT_EQ(found.scanned_columns, DEFAULT_IMPORT_LIMITS.max_column_count);
}

TEST_F(StructureDiscovery, ScoresByTheRowsAndHeaderRowsFound) {
  // Five data rows earn half of the row share: 0.6 + 0.1 + 0.15 + 0.05 in double precision.
  const auto few = discover({test::class_column_matrix(TARGETS, teacher_rows(5))});
  ASSERT_FALSE(few.candidates.empty());
  // The comparison is exact. The expected score is the next double above 0.9, so adding the same
  // shares in another order could fail here.
  EXPECT_EQ(few.candidates.front().score, std::nextafter(0.9, 1.0));

  // Without the group row only one header row is selected: no class-column matrix.
  AssignmentSheet single = test::class_column_matrix({{"9.a", ""}, {"9.b", ""}}, teacher_rows(10, 2));
  // Index 1 is sheet row 2, the group row. Removing it moves the titles up to row 2 and leaves
  // just row 1 as a target header.
  single.rows.erase(single.rows.begin() + 1);
  single.merges.clear();
  const auto one_row = discover({single});
  ASSERT_TRUE(one_row.matched.has_value());
  EXPECT_EQ(one_row.matched->score, std::nextafter(0.95, 1.0));
  EXPECT_EQ(one_row.matched->target_header_rows, (std::vector<qint64>{1}));
  EXPECT_FALSE(one_row.matched->is_class_column_matrix());
}

TEST_F(StructureDiscovery, TellsTheFlatListApart) {
  const auto found = discover({flat_list(3)});
  ASSERT_EQ(found.status, StructureDiscoveryStatus::Matched);
  EXPECT_TRUE(found.matched->is_flat_rows());
  EXPECT_EQ(found.matched->score, 0.95);
  EXPECT_EQ(found.matched->weekly_column, 4);
  EXPECT_FALSE(found.matched->is_class_column_matrix());

  // The matrix at 1.0 outranks the flat list at 0.95 on another sheet by just over the margin.
  const auto both = discover({test::class_column_matrix(TARGETS, teacher_rows(10)), flat_list(3)});
  ASSERT_EQ(both.status, StructureDiscoveryStatus::Matched);
  EXPECT_TRUE(both.matched->is_class_column_matrix());
  EXPECT_EQ(both.candidates.size(), 2u);
}

TEST_F(StructureDiscovery, CallsTwoNearlyEqualTablesAmbiguous) {
  AssignmentSheet single = test::class_column_matrix({{"9.a", ""}, {"9.b", ""}}, teacher_rows(10, 2));
  single.rows.erase(single.rows.begin() + 1);
  single.merges.clear();
  single.name = QStringLiteral("Másik");
  // The second table scores one double above 0.95, which puts it a hair less than 0.05 behind the
  // first. The flat list at plain 0.95 is a hair more than 0.05 behind and loses clearly, so the
  // last bit of the score decides between Matched and Ambiguous.
  const auto found = discover({test::class_column_matrix(TARGETS, teacher_rows(10)), single});
  EXPECT_EQ(found.status, StructureDiscoveryStatus::Ambiguous);
  EXPECT_FALSE(found.matched.has_value());
  EXPECT_EQ(found.candidates.size(), 2u);
}

TEST_F(StructureDiscovery, RefusesVerticallyMergedTargetTitles) {
  AssignmentSheet sheet = test::class_column_matrix(TARGETS, teacher_rows(10));
  // This replaces the merge over 9.a with one that joins the class and group cells of column G.
  // The cell it covers, G2, is index 1, 6 and is emptied to match. One such title is enough to
  // leave the sheet without a candidate.
  sheet.merges = {QStringLiteral("G1:G2")};
  sheet.rows[1][6] = test::text(QString());
  const auto found = discover({sheet});
  EXPECT_EQ(found.status, StructureDiscoveryStatus::Unknown);
  EXPECT_TRUE(found.candidates.empty());
}

TEST_F(StructureDiscovery, LeavesFormulaOnlyMatricesOutOfTheEligible) {
  std::vector<MatrixRow> rows = teacher_rows(4);
  AssignmentSheet sheet = test::class_column_matrix(TARGETS, rows);
  // Index 3 is sheet row 4, the first data row, and columns 3 to 6 are D to G, so every count
  // becomes a formula while the headers stay intact.
  for (std::size_t row = 3; row < sheet.rows.size(); ++row) {
    for (std::size_t column = 3; column < 7; ++column) sheet.rows[row][column] = test::formula(QStringLiteral("1+1"));
  }
  EXPECT_EQ(discover({sheet}).status, StructureDiscoveryStatus::Unknown);
}

TEST_F(StructureDiscovery, FindsTheLegacyLayoutOnlyWithoutTitles) {
  AssignmentSheet legacy;
  // No cell says teacher or subject, so the layout is known by position: classes in row 1, groups
  // in row 2, an empty row 3 that is still reported as the header row, and data from row 4. Column
  // E has no count but is a target because of its titles.
  legacy.rows = {test::texts({"", "", "", "9.a", "9.b"}), test::texts({"", "", "", "", "9.b angol"}), {},
                 {test::text("Kiss Anna"), test::text("Matematika"), test::text(""), test::number("4")}};
  const auto found = discover({legacy});
  ASSERT_EQ(found.status, StructureDiscoveryStatus::Matched);
  EXPECT_EQ(found.matched->score, 0.85);
  EXPECT_EQ(found.matched->header_row, 3);
  EXPECT_EQ(found.matched->target_columns, (std::vector<qint64>{4, 5}));
  EXPECT_TRUE(found.matched->is_class_column_matrix());
}

TEST_F(StructureDiscovery, FindsNothingInAnUnrelatedSheet) {
  AssignmentSheet other;
  other.rows = {test::texts({"Név", "Születési dátum"}), test::texts({"Kiss Anna", "2001-01-01"})};
  const auto found = discover({other});
  EXPECT_EQ(found.status, StructureDiscoveryStatus::Unknown);
  EXPECT_TRUE(found.candidates.empty());
  EXPECT_EQ(found.scanned_rows, 50);
  EXPECT_EQ(found.scanned_columns, DEFAULT_IMPORT_LIMITS.max_column_count);
}

TEST_F(StructureDiscovery, MayOnlyLowerItsBounds) {
  test::Files files;
  const QString path = files.path(QStringLiteral("bounds.xlsx"));
  test::write_assignment_workbook(path, {flat_list(1)});
  const XlsxFileEvidence evidence = preflight_xlsx(path);
  // The last argument is the number of rows to scan. The default of 50 is also the maximum, so 51
  // is refused, and so is 0; a smaller value such as 10 is used as given.
  EXPECT_THROW(discover_teaching_assignment_structures(evidence, DEFAULT_IMPORT_LIMITS, {}, 51), std::logic_error);
  EXPECT_THROW(discover_teaching_assignment_structures(evidence, DEFAULT_IMPORT_LIMITS, {}, 0), std::logic_error);
  EXPECT_EQ(discover_teaching_assignment_structures(evidence, DEFAULT_IMPORT_LIMITS, {}, 10).scanned_rows, 10);
}

TEST_F(StructureDiscovery, ReadsEveryTargetColumnUpToTheColumnLimit) {
  // 300 class columns: the table reaches column KQ, past the 256 columns of a narrow window.
  std::vector<MatrixRow> rows = teacher_rows(10, 0);
  for (MatrixRow& row : rows) {
    // Each row has a count in every seventh column, 43 of the 300, so most target columns are
    // blank and must still be found. They start at column 4, which makes the last one 303.
    for (int column = 0; column < 300; ++column) row.weekly.append(column % 7 == 0 ? QStringLiteral("2") : QString());
  }
  const auto found = discover({test::class_column_matrix(classes(300), rows)});
  ASSERT_EQ(found.status, StructureDiscoveryStatus::Matched);
  EXPECT_EQ(found.scanned_columns, 512);
  ASSERT_EQ(found.matched->target_columns.size(), 300u);
  EXPECT_EQ(found.matched->target_columns.back(), 303);
}

TEST_F(StructureDiscovery, RefusesAFilledCellPastTheColumnLimitAndSaysWhere) {
  // Four targets in D to G and the total in H; a limit of 7 columns leaves H unread.
  const XlsxFileEvidence evidence = written({test::class_column_matrix(TARGETS, teacher_rows(10))});
  ImportLimits narrow;
  narrow.max_column_count = 7;
  try {
    discover_teaching_assignment_structures(evidence, narrow);
    FAIL() << "a column past the limit was left unread";
  } catch (const ColumnsBeyondLimitError& error) {
    // H1 is the top cell of column 8, the first column past the limit, so the message must name
    // both the cell and the limit that left it out.
    EXPECT_EQ(error.code(), QStringLiteral("column_limit_exceeded"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("1. munkalap H1 cellájában"))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QStringLiteral("első 7 oszlopot"))) << error.message().toStdString();
  }
  // With one more column the total is inside the limit, and the same evidence now gives a match.
  narrow.max_column_count = 8;
  EXPECT_EQ(discover_teaching_assignment_structures(evidence, narrow).status, StructureDiscoveryStatus::Matched);
}

// A header grid full of teacher and subject titles: every pair of them frames a table.
AssignmentSheet title_grid(int columns, int rows) {
  AssignmentSheet sheet{.name = QStringLiteral("Rács")};
  std::vector<test::Cell> classes_row;
  for (int column = 0; column < columns; ++column) classes_row.push_back(test::text(QStringLiteral("%1.a").arg(9 + column % 5)));
  sheet.rows.push_back(classes_row);
  // Below the class row, odd indexes hold alternating teacher and subject titles and even indexes
  // hold numbers. With 50 rows, sheet rows 2, 4 and so on up to 50 are title rows.
  for (int row = 1; row < rows; ++row) {
    std::vector<test::Cell> cells;
    for (int column = 0; column < columns; ++column) {
      cells.push_back(row % 2 == 1 ? test::text(column % 2 == 0 ? QStringLiteral("Tanár") : QStringLiteral("Tantárgy"))
                                   : test::number(QStringLiteral("2")));
    }
    sheet.rows.push_back(cells);
  }
  return sheet;
}

TEST_F(StructureDiscovery, KeepsTheBestRankedOfAGridOfTitlesAndStopsWhenCancelled) {
  // 64 columns give 32 teacher and 32 subject titles in one title row, or 1024 pairs, far more
  // than is worth keeping; the size check below shows that the list is capped.
  const XlsxFileEvidence evidence = written({title_grid(64, 50)});
  const TeachingAssignmentsStructureDiscovery found = discover_teaching_assignment_structures(evidence);
  ASSERT_EQ(found.status, StructureDiscoveryStatus::Ambiguous);
  ASSERT_EQ(found.candidates.size(), MAX_RANKED_CANDIDATES);
  for (std::size_t index = 1; index < found.candidates.size(); ++index) {
    // The order is strict: a higher score first, then the smaller identity among equals. Two
    // candidates with the same score and identity would fail, so this also rules out duplicates.
    const auto& before = found.candidates[index - 1];
    const auto& after = found.candidates[index];
    EXPECT_TRUE(before.score > after.score || (before.score == after.score && before.identity() < after.identity())) << index;
  }
  // The best: title row 4, the first that has two header rows above it (the class row and
  // a row of titles), with its first teacher and subject columns and 46 rows below.
  EXPECT_EQ(found.candidates.front().score, 1.0);
  EXPECT_EQ(found.candidates.front().header_row, 4);
  EXPECT_EQ(found.candidates.front().target_header_rows, (std::vector<qint64>{1, 2}));
  EXPECT_EQ(found.candidates.front().teacher_column, 1);
  EXPECT_EQ(found.candidates.front().subject_column, 2);
  // The 64 columns less the teacher and the subject column.
  EXPECT_EQ(found.candidates.front().target_columns.size(), 62u);

  // A cancellation that arrives while the title rows are tried ends the discovery.
  int polls = 0;
  // The callback returns false three times and true on the fourth call. A final count of exactly 4
  // shows that the discovery stops at once and does not ask again.
  EXPECT_THROW(discover_teaching_assignment_structures(evidence, DEFAULT_IMPORT_LIMITS, [&] { return ++polls > 3; }),
               ImportCancelledError);
  EXPECT_EQ(polls, 4);
}

TEST_F(StructureDiscovery, RefusesAMalformedSheetPartAsNoStructure) {
  test::Files files;
  const QString path = files.path(QStringLiteral("damaged.xlsx"));
  std::vector<test::ZipMember> members = test::workbook_members(
      {{.name = QStringLiteral("TTF"), .rows = {test::texts({"Tanár"})}, .dimension = std::nullopt, .prefix = {}}});
  for (test::ZipMember& member : members) {
    // The XML breaks off inside a cell tag while the zip around it is written normally, so the
    // failure comes from parsing the sheet and must surface as the discovery's own error type.
    if (member.name == "xl/worksheets/sheet1.xml") member.data = QByteArray("<worksheet><sheetData><row r=\"1\"><c");
  }
  test::write_zip(path, members);
  EXPECT_THROW(discover_teaching_assignment_structures(preflight_xlsx(path)), AssignmentStructureInvalidError);
}

}  // namespace
}  // namespace zorvek
