#pragma once

#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/cell_value.h"

#include <QStringList>

#include <vector>

namespace zorvek::test {

// One row that a sheet stores: its number and its cells as the reader's texts.
struct SheetTextRow {
  qint64 number = 0;
  QStringList cells{};
};

// Every stored row of the workbook's first sheet, each read `columns` cells wide.
inline std::vector<SheetTextRow> sheet_text_rows(XlsxWorkbook& workbook, qint64 columns) {
  std::vector<SheetTextRow> rows;
  workbook.read_sheet(0, {.dimension = [columns](const XlsxDimension&) { return columns; },
                          .row = [&](qint64 number, const std::vector<CellValue>& cells) {
                            SheetTextRow row{.number = number};
                            for (const CellValue& cell : cells) row.cells.append(cell_text(cell));
                            rows.push_back(row);
                            return true;
                          }});
  return rows;
}

}  // namespace zorvek::test
