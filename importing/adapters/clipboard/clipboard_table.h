#pragma once

#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace zorvek {

// A table pasted from a spreadsheet or a plain list: rows of display-form values in pasted
// order, each row with its own length, trailing empty values kept.
using ClipboardRows = std::vector<QStringList>;

// A pasted value that no project can store: it holds a NUL, a lone surrogate or a
// noncharacter. Its text is the code "text_not_storable"; it names the value's place, the
// pasted line (blank lines counted) and column from 1, never the value.
class ClipboardCellRefused : public std::invalid_argument {
 public:
  ClipboardCellRefused(int row, int column);
  int row() const noexcept { return row_; }
  int column() const noexcept { return column_; }
  // "A vágólap {row}. sorának {column}. cellájában olyan karakter áll, amelyet a program nem
  // tud tárolni. Javítsd a cellát, majd másold újra."
  QString user_message() const;

 private:
  int row_;
  int column_;
};

// Splits pasted tab-separated text (double-quote quoting, any line ends, a leading byte-order
// mark) into rows within the limits, in one pass that stops at the first limit exceeded. Blank
// rows are skipped and count toward no limit. Refuses with std::invalid_argument whose text is
// exactly one code: "clipboard_empty", "column_limit_exceeded", "row_limit_exceeded",
// "cell_limit_exceeded" (also for a text larger in UTF-8 than the artifact limit, before any
// parsing) or "text_too_long", or with ClipboardCellRefused. No pasted value ever reaches an
// error text.
ClipboardRows parse_tabular_clipboard(const QString& text, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

// Whether a pasted row names at least one column title of the contract, compared in header form:
// then it is the table's header row and not data.
bool is_clipboard_header_row(const QStringList& row, const MasterDataSourceContract& contract);

// The rows as tab-separated text that parse_tabular_clipboard reads back to the same values: a
// value holding a tab, a double quote or a line break is quoted with its quotes doubled; lines
// end with a line feed, the last one without.
QString tabular_clipboard_text(const ClipboardRows& rows);

}  // namespace zorvek
