#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zorvek {

// The grid of the workbook format: the most rows and columns that a sheet can have.
inline constexpr qint64 MAX_SHEET_ROWS = 1'048'576;
inline constexpr qint64 MAX_SHEET_COLUMNS = 16'384;

// The column and row numbers of an "A1" style cell reference, both counted from 1.
struct CellReference {
  qint64 column = 0;
  qint64 row = 0;
};

// The column letters of a reference (ASCII, either case) read from `index` on, which then
// stands after them: the column number, 0 when no letter stands there, or nothing for a column
// beyond the grid.
std::optional<qint64> read_reference_column(const QString& text, qsizetype& index);

// The row digits of a reference read from `index` on, likewise: the row number, 0 when no
// digit stands there, or nothing for a row beyond the grid.
std::optional<qint64> read_reference_row(const QString& text, qsizetype& index);

}  // namespace zorvek
