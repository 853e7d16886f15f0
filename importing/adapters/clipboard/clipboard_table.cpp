/*
 * Turns pasted tab-separated text into rows of normalized values, and such rows back into text.
 * The parser checks the encoded size, then walks the text once, splitting it into values and
 * handing each finished line to RowCollector, which normalizes it, drops it if blank and enforces
 * the limits. Refusals leave as exceptions, so a caller gets either all the kept rows or none.
 */
#include "importing/adapters/clipboard/clipboard_table.h"

#include "domain/text_rules.h"
#include "importing/normalization.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t BYTE_ORDER_MARK = u'\uFEFF';

[[noreturn]] void refuse(const char* code) { throw ClipboardRefusedError(QString::fromLatin1(code)); }

// Whether the text takes more than `limit` bytes in UTF-8, without encoding it: every UTF-16
// unit is at least one byte and at most three, a surrogate pair four.
bool utf8_larger_than(const QString& text, qint64 limit) {
  // The unit count settles most texts without a scan. With a limit of 10 bytes, 11 units are
  // surely too many and 3 units (at most 9 bytes) surely fit; only 4 to 10 units need counting.
  const qint64 units = text.size();
  if (units > limit) return true;
  if (units * 3 <= limit) return false;
  qint64 bytes = 0;
  for (qsizetype index = 0; index < text.size(); ++index) {
    const char16_t unit = text.at(index).unicode();
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(unit) && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
      bytes += 4;
      // Skips the low surrogate, whose bytes are already in the four just added.
      ++index;
    } else {
      bytes += 3;
    }
    if (bytes > limit) return true;
  }
  return false;
}

// Keeps the rows that hold any value and enforces the limits in their documented order.
class RowCollector {
 public:
  explicit RowCollector(const ImportLimits& limits) : limits_(limits) {}

  void add(QStringList raw) {
    // Counted before the early return for blank lines, so a reported place matches the pasted text
    // and not the kept rows.
    ++line_;
    bool any_value = false;
    for (qsizetype column = 0; column < raw.size(); ++column) {
      // A NUL would cut the value where the workbook is written and a lone surrogate would
      // turn into "?": what no project can store is refused with its place, never changed.
      if (!is_storable_text(raw[column])) throw ClipboardCellRefused(line_, static_cast<int>(column) + 1);
    }
    for (QString& value : raw) {
      // Emptiness is judged on the normalized display form, so the blank test must come after this
      // step.
      value = normalize_text(CellValue(std::move(value))).display;
      any_value = any_value || !value.isEmpty();
    }
    if (!any_value) return;
    if (raw.size() > limits_.max_column_count) refuse("column_limit_exceeded");
    for (const QString& value : raw) {
      if (character_count(value) > limits_.max_text_length) refuse("text_too_long");
    }
    cells_ += raw.size();
    rows_.push_back(std::move(raw));
    // Tested after the row is stored: with a limit of 2, the third kept row is the one refused.
    if (static_cast<qint64>(rows_.size()) > limits_.max_row_count) refuse("row_limit_exceeded");
    if (cells_ > limits_.max_cell_count) refuse("cell_limit_exceeded");
  }

  // Callable only on an rvalue, because it moves the rows out and leaves the collector spent.
  ClipboardRows take() && {
    if (rows_.empty()) refuse("clipboard_empty");
    return std::move(rows_);
  }

 private:
  // Held by reference, so the limits must outlive the collector.
  const ImportLimits& limits_;
  ClipboardRows rows_{};
  qint64 cells_ = 0;
  int line_ = 0;
};

// These are the characters the parser gives a meaning outside quotes.
bool needs_quotes(const QString& value) {
  for (const QChar character : value) {
    if (character == u'\t' || character == u'"' || character == u'\n' || character == u'\r') return true;
  }
  return false;
}

}  // namespace

QString clipboard_error_text(const QString& code) {
  if (code == u"clipboard_empty") return u"Nem találtunk beolvasható listát vagy táblázatot a vágólapon."_s;
  if (code == u"column_limit_exceeded") return u"A vágólapon túl sok oszlop található."_s;
  if (code == u"row_limit_exceeded") return u"A vágólapon túl sok sor található."_s;
  if (code == u"cell_limit_exceeded") return u"A vágólap kijelölése túl nagy."_s;
  if (code == u"text_too_long") return u"A vágólap egyik cellája túl hosszú szöveget tartalmaz."_s;
  return u"A vágólap tartalma nem olvasható be."_s;
}

ClipboardRefusedError::ClipboardRefusedError(const QString& code) : ClipboardRefusedError(code, clipboard_error_text(code)) {}

ClipboardRefusedError::ClipboardRefusedError(const QString& code, const QString& user_message_hu)
    : ImportValueError(code, QString(), user_message_hu) {}

ClipboardCellRefused::ClipboardCellRefused(int row, int column)
    : ClipboardRefusedError(u"text_not_storable"_s,
                            u"A vágólap %1. sorának %2. cellájában olyan karakter áll, amelyet a program nem tud "
                            u"tárolni. Javítsd a cellát, majd másold újra."_s.arg(row).arg(column)),
      row_(row),
      column_(column) {}

ClipboardRows parse_tabular_clipboard(const QString& text, const ImportLimits& limits) {
  if (utf8_larger_than(text, limits.max_artifact_bytes)) refuse("cell_limit_exceeded");
  RowCollector rows(limits);
  QStringList row;
  QString value;
  // Tells a quote that opens a value from one inside it: 5"x stays as typed because the value has
  // already started.
  bool value_started = false;
  bool quoted = false;

  qsizetype index = 0;
  while (index < text.size() && text.at(index) == BYTE_ORDER_MARK) ++index;
  const auto end_value = [&] {
    row.append(std::move(value));
    // The moved-from string is replaced so that the next value starts empty.
    value = QString();
    value_started = false;
    quoted = false;
  };
  for (; index < text.size(); ++index) {
    QChar character = text.at(index);
    // A carriage return, alone or before a line feed, ends the line like a line feed.
    if (character == u'\r') {
      // This runs before the quoted branch, so a carriage return and line feed inside quotes also
      // enter the value as a single line feed.
      if (index + 1 < text.size() && text.at(index + 1) == u'\n') ++index;
      character = u'\n';
    }
    if (quoted) {
      if (character != u'"') {
        value.append(character);
      } else if (index + 1 < text.size() && text.at(index + 1) == u'"') {
        value.append(u'"');
        ++index;
      } else {
        // The value still counts as started, so text after the closing quote is appended: "a"b
        // gives ab, while "a""b" gives a"b through the branch above.
        quoted = false;
      }
      continue;
    }
    if (character == u'\t') {
      end_value();
    } else if (character == u'\n') {
      end_value();
      rows.add(std::move(row));
      row = QStringList();
    } else if (character == u'"' && !value_started) {
      value_started = true;
      quoted = true;
    } else {
      value_started = true;
      value.append(character);
    }
  }
  // The last line may lack a line feed, so it is finished here. After a final line feed this adds
  // one more blank row, which the collector drops.
  end_value();
  rows.add(std::move(row));
  return std::move(rows).take();
}

bool is_clipboard_header_row(const QStringList& row, const MasterDataSourceContract& contract) {
  // One recognized title is enough to make the row a header.
  return !logical_fields_for_labels(row, contract).isEmpty();
}

QString tabular_clipboard_text(const ClipboardRows& rows) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(rows.size()));
  for (const QStringList& row : rows) {
    QStringList cells;
    cells.reserve(row.size());
    for (const QString& value : row) {
      if (!needs_quotes(value)) {
        cells.append(value);
        continue;
      }
      // Doubling comes before the outer quotes are added: a"b becomes "a""b", which the parser
      // reads back as a"b.
      QString doubled = value;
      doubled.replace(u"\""_s, u"\"\""_s);
      cells.append(u'"' + doubled + u'"');
    }
    lines.append(cells.join(u'\t'));
  }
  return lines.join(u'\n');
}

}  // namespace zorvek
