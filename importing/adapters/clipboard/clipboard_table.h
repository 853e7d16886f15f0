#pragma once

#include "importing/import_errors.h"
#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// A table pasted from a spreadsheet or a plain list: rows of display-form values in pasted
// order, each row with its own length, trailing empty values kept.
using ClipboardRows = std::vector<QStringList>;

// The Hungarian text of a clipboard reader's refusal code; a code without a text of its own
// reads "A vágólap tartalma nem olvasható be.".
QString clipboard_error_text(const QString& code);

// A paste the clipboard reader refuses. Its code is one of those parse_tabular_clipboard names;
// its message is the Hungarian text of that code. Neither ever holds a pasted value.
class ClipboardRefusedError : public ImportValueError {
 public:
  explicit ClipboardRefusedError(const QString& code);

 protected:
  ClipboardRefusedError(const QString& code, const QString& user_message_hu);
};

// A pasted value that no project can store: it holds a NUL, a lone surrogate or a
// noncharacter. Its code is "text_not_storable"; it names the value's place, the pasted line
// (blank lines counted) and column from 1, never the value.
class ClipboardCellRefused : public ClipboardRefusedError {
 public:
  ClipboardCellRefused(int row, int column);
  int row() const noexcept { return row_; }
  int column() const noexcept { return column_; }
  // "A vágólap {row}. sorának {column}. cellájában olyan karakter áll, amelyet a program nem
  // tud tárolni. Javítsd a cellát, majd másold újra."; also its message.
  QString user_message() const { return message(); }

 private:
  int row_;
  int column_;
};

// Splits pasted tab-separated text (double-quote quoting, any line ends, a leading byte-order
// mark) into rows within the limits, in one pass that stops at the first limit exceeded. Blank
// rows are skipped and count toward no limit. Refuses with a ClipboardRefusedError of exactly
// one code: "clipboard_empty", "column_limit_exceeded", "row_limit_exceeded",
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
