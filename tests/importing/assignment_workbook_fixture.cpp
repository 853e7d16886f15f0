/*
 * Builds teaching-assignment sheets in memory and writes them to real xlsx files for the importer
 * to read. class_column_matrix lays out targets and teacher rows as an AssignmentSheet, and
 * write_assignment_workbook turns a list of such sheets into a file. The two share the convention
 * that a merged block is named in A1 form in merges while its text sits in the block's first cell
 * in rows.
 */
#include "tests/importing/assignment_workbook_fixture.h"

#include "importing/adapters/xlsx/xlsx_workbook.h"

#include <QFile>

#include <xlsxwriter.h>

#include <set>
#include <stdexcept>
#include <utility>

namespace zorvek::test {

// Failures of the workbook, a sheet, a merge or the final close throw std::runtime_error; the
// results of the single cell writes are not checked.
void write_assignment_workbook(const QString& path, const std::vector<AssignmentSheet>& sheets) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
  if (workbook == nullptr) throw std::runtime_error("workbook_new");
  for (const AssignmentSheet& sheet : sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    if (worksheet == nullptr) throw std::runtime_error("workbook_add_worksheet: sheet names must differ");
    // Holds the top left cell of each merged block. worksheet_merge_range writes that cell's text
    // itself, so the cell loop below has to pass over it.
    std::set<std::pair<std::size_t, std::size_t>> merged_firsts;
    for (const QString& merge : sheet.merges) {
      const QByteArray range = merge.toLatin1();
      // The lxw_name_to functions give zero-based positions: "D1:F1" becomes rows 0 to 0 and
      // columns 3 to 5, which index sheet.rows directly.
      const lxw_row_t first_row = lxw_name_to_row(range.constData());
      const lxw_col_t first_column = lxw_name_to_col(range.constData());
      const lxw_row_t last_row = lxw_name_to_row_2(range.constData());
      const lxw_col_t last_column = lxw_name_to_col_2(range.constData());
      QString first_text;
      // A block may start outside the given cells, as rows can differ in length; it is then merged
      // with an empty text.
      if (first_row < sheet.rows.size() && first_column < sheet.rows[first_row].size()) {
        first_text = sheet.rows[first_row][first_column].text;
      }
      if (worksheet_merge_range(worksheet, first_row, first_column, last_row, last_column, first_text.toUtf8().constData(),
                                nullptr) != LXW_NO_ERROR) {
        throw std::runtime_error("worksheet_merge_range");
      }
      merged_firsts.emplace(first_row, first_column);
    }
    for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
      for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
        if (merged_firsts.contains({row, column})) continue;
        const Cell& cell = sheet.rows[row][column];
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(column);
        const QByteArray utf8 = cell.text.toUtf8();
        switch (cell.kind) {
          case Cell::Kind::Text:
            if (!cell.text.isEmpty()) worksheet_write_string(worksheet, r, c, utf8.constData(), nullptr);
            break;
          case Cell::Kind::Number: worksheet_write_number(worksheet, r, c, cell.text.toDouble(), nullptr); break;
          // libxlsxwriter does not calculate formulas, so the file stores its default result 0
          // beside the formula.
          case Cell::Kind::Formula: worksheet_write_formula(worksheet, r, c, utf8.constData(), nullptr); break;
        }
      }
    }
  }
  // libxlsxwriter assembles the file and frees the workbook here, so the file can be read only
  // after this call.
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
}

namespace {

// "D1:F1" for the zero-based columns 3 to 5 of the first row.
QString row_one_range(std::size_t first, std::size_t last) {
  // column_letters counts from 1, so index 3 is passed as 4 to give "D".
  return column_letters(static_cast<qint64>(first) + 1) + QStringLiteral("1:") + column_letters(static_cast<qint64>(last) + 1) +
         QStringLiteral("1");
}

}  // namespace

AssignmentSheet class_column_matrix(const std::vector<MatrixTarget>& targets, const std::vector<MatrixRow>& rows) {
  constexpr std::size_t FIRST_TARGET = 3;  // column D
  // The total follows the last target: with 4 targets it is index 7, column H. Column C, index 2,
  // stays empty.
  const std::size_t total_column = FIRST_TARGET + targets.size();
  AssignmentSheet sheet;
  std::vector<Cell> class_row(total_column + 1);
  std::vector<Cell> group_row(total_column + 1);
  std::vector<Cell> title_row(total_column + 1);
  title_row[0] = text(QStringLiteral("Tanár"));
  title_row[1] = text(QStringLiteral("Tantárgy"));
  title_row[total_column] = text(QStringLiteral("Összesen"));
  class_row[total_column] = text(QStringLiteral("Osztály"));
  group_row[total_column] = text(QStringLiteral("Csoport"));
  std::size_t block_start = 0;
  for (std::size_t index = 0; index < targets.size(); ++index) {
    group_row[FIRST_TARGET + index] = text(targets[index].group_name);
    // A block is a run of neighbours with the same class. For 9A, 9A, 9B the third target starts a
    // block and closes the first as "D1:E1". A class that returns after another one gets a second
    // block.
    const bool starts_block = index == 0 || targets[index].class_name != targets[index - 1].class_name;
    if (!starts_block) continue;
    // Blocks of one column stay unmerged, because libxlsxwriter refuses to merge a single cell.
    if (index > block_start + 1) {
      sheet.merges.append(row_one_range(FIRST_TARGET + block_start, FIRST_TARGET + index - 1));
    }
    block_start = index;
    class_row[FIRST_TARGET + index] = text(targets[index].class_name);
  }
  // No later target closes the last block, so it is merged here. Without targets the test is 0 > 1
  // and nothing is merged.
  if (targets.size() > block_start + 1) {
    sheet.merges.append(row_one_range(FIRST_TARGET + block_start, FIRST_TARGET + targets.size() - 1));
  }
  sheet.rows = {class_row, group_row, title_row};
  for (const MatrixRow& row : rows) {
    std::vector<Cell> cells(total_column + 1);
    cells[0] = text(row.teacher);
    cells[1] = text(row.subject);
    // A row may have fewer counts than targets, which leaves its last target cells empty; more
    // would run into the total column.
    if (static_cast<std::size_t>(row.weekly.size()) > targets.size()) throw std::logic_error("more counts than targets");
    for (qsizetype index = 0; index < row.weekly.size(); ++index) {
      const QString& value = row.weekly[index];
      if (value.isEmpty()) continue;
      bool numeric = false;
      value.toDouble(&numeric);
      cells[FIRST_TARGET + static_cast<std::size_t>(index)] = numeric ? number(value) : text(value);
    }
    sheet.rows.push_back(std::move(cells));
  }
  return sheet;
}

}  // namespace zorvek::test
