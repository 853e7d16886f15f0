#pragma once

#include "tests/support/qstring_printer.h"
#include "tests/support/refusal_message.h"

#include "importing/adapters/clipboard/clipboard_table.h"
#include "importing/import_errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>


namespace zorvek::test {

// The message of the import refusal that call ends in, or an empty text when it succeeds.
inline QString refusal(const std::function<void()>& call) {
  return refusal_message<ImportCoreError>(call);
}

// The code of a clipboard reader's refusal, or an empty text when the call succeeds.
inline QString argument_refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const ClipboardRefusedError& error) {
    return error.code();
  }
  return QString();
}

// One archive member. Deflated or stored from `data`; or, in raw mode, `data` is written as
// the member's compressed bytes with the declared checksum and size given here, so that a
// test can state sizes and checksums that the data does not have.
struct ZipMember {
  std::string name{};
  QByteArray data{};
  enum class Mode { Deflate, Store, Raw } mode = Mode::Deflate;
  quint32 declared_crc = 0;
  quint64 declared_size = 0;
  unsigned long flags = 0;  // general-purpose flag bits, bit 0 marks encryption
};

void write_zip(const QString& path, const std::vector<ZipMember>& members);

// The raw deflate bytes of `data`.
QByteArray deflated(const QByteArray& data);
quint32 crc_of(const QByteArray& data);
// The raw deflate bytes and the checksum of `size` zero bytes, made piece by piece so that
// the zeros are never held in memory.
std::pair<QByteArray, quint32> deflated_zeros(qint64 size);

// One cell of a hand-written sheet: an inline text, a number or a formula.
struct Cell {
  enum class Kind { Text, Number, Formula } kind = Kind::Text;
  QString text{};
};
Cell text(const QString& value);
Cell number(const QString& value);
Cell formula(const QString& expression);  // without the "="
std::vector<Cell> texts(const QStringList& values);

struct SheetSpec {
  QString name;
  std::vector<std::vector<Cell>> rows;  // from row 1; an empty text cell is left out
  std::optional<QString> dimension;      // the ref of the dimension record, none when absent
  QByteArray prefix{};                   // bytes written between the XML declaration and the root
};

// The parts of a minimal workbook with these worksheets, `chart_sheets` chart sheets after them.
std::vector<ZipMember> workbook_members(const std::vector<SheetSpec>& sheets, int chart_sheets = 0);

// A workbook written by libxlsxwriter: one sheet per entry, text cells, with shared strings.
struct WrittenSheet {
  QString name;
  std::vector<QStringList> rows;  // an empty text leaves the cell empty; "=…" writes a formula
};
void write_xlsx(const QString& path, const std::vector<WrittenSheet>& sheets);

// A temporary folder for the files of one test.
class Files {
 public:
  QString path(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

// Bytes that deflate hardly at all, to pad a part without raising its compression ratio.
QByteArray incompressible(qsizetype size);

// The peak resident memory of this process so far, in bytes.
qint64 peak_resident_bytes();

}  // namespace zorvek::test
