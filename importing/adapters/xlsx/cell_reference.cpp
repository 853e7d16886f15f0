/*
 * Turns the letters and digits of an "A1" reference into numbers, each function moving the
 * caller's index past the characters it accepted.
 */
#include "importing/adapters/xlsx/cell_reference.h"

namespace zorvek {

std::optional<qint64> read_reference_column(const QString& text, qsizetype& index) {
  qint64 column = 0;
  while (index < text.size() && text[index].isLetter() && text[index].unicode() < 128) {
    column = column * 26 + (text[index].toUpper().unicode() - u'A' + 1);
    // Tested at every letter, so long text cannot overflow: "XFD" gives 16,384 and passes, "XFE"
    // does not.
    if (column > MAX_SHEET_COLUMNS) return std::nullopt;
    ++index;
  }
  return column;
}

std::optional<qint64> read_reference_row(const QString& text, qsizetype& index) {
  qint64 row = 0;
  while (index < text.size() && text[index] >= u'0' && text[index] <= u'9') {
    row = row * 10 + (text[index].unicode() - u'0');
    if (row > MAX_SHEET_ROWS) return std::nullopt;
    ++index;
  }
  return row;
}

}  // namespace zorvek
