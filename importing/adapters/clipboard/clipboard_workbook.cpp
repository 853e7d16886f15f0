#include "importing/adapters/clipboard/clipboard_workbook.h"

#include "domain/workbook_escapes.h"
#include "importing/adapters/clipboard/clipboard_table.h"
#include "importing/adapters/xlsx/written_workbook_check.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"
#include "persistence/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void write_failed(const std::string& step) {
  throw std::system_error(std::make_error_code(std::errc::io_error), "clipboard workbook: " + step);
}

void require(lxw_error status, const char* step) {
  if (status != LXW_NO_ERROR) write_failed(std::string(step) + ": " + lxw_strerror(status));
}

// The rows as the contract's reader expects them: the header row first.
ClipboardRows shaped_rows(ClipboardRows parsed, const MasterDataSourceContract& contract) {
  ClipboardRows rows;
  if (is_clipboard_header_row(parsed.front(), contract)) {
    rows = std::move(parsed);
  } else {
    // A plain list: only the first value of each row is a name; the rest has no title to go under.
    rows.push_back({contract.aliases_for(u"name"_s).value(0)});
    for (const QStringList& row : parsed) {
      if (!row.value(0).isEmpty()) rows.push_back({row.front()});
    }
  }
  const QSet<QString> named = logical_fields_for_labels(rows.front(), contract);
  const bool discriminator_named = std::any_of(contract.discriminator_fields.cbegin(), contract.discriminator_fields.cend(),
                                               [&](const QString& field) { return named.contains(field); });
  if (!contract.discriminator_fields.isEmpty() && !discriminator_named) {
    // The reader tells the master-data kinds apart by such a column. The data rows take the
    // header's width first: a longer pasted row would otherwise put a value without a title
    // under the added one.
    const qsizetype width = rows.front().size();
    rows.front().append(contract.aliases_for(contract.discriminator_fields.front()).value(0));
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
      row->resize(width);
      row->append(QString());
    }
  }
  return rows;
}

// Writes every value as a text cell; an empty value is left as an empty cell.
void write_rows(const QString& path, const ClipboardRows& rows) {
  const QByteArray file = QFile::encodeName(path);
  // The writer's own scratch files stay beside the workbook, inside the caller's folder.
  QByteArray scratch = QFile::encodeName(QFileInfo(path).absolutePath());
  lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = scratch.data(), .use_zip64 = LXW_FALSE};
  lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
  if (workbook == nullptr) write_failed("workbook");
  const auto close = [&] {
    const lxw_error status = workbook_close(workbook);
    workbook = nullptr;
    return status;
  };
  try {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, CLIPBOARD_SHEET_TITLE);
    if (sheet == nullptr) write_failed("worksheet");
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const QStringList& values = rows[row];
      for (qsizetype column = 0; column < values.size(); ++column) {
        if (values[column].isEmpty()) continue;
        require(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                       escaped_workbook_literals(values[column]).toUtf8().constData(), nullptr),
                "cell");
      }
    }
  } catch (...) {
    close();
    QFile::remove(path);
    throw;
  }
  const lxw_error status = close();
  if (status != LXW_NO_ERROR) {
    QFile::remove(path);
    require(status, "save");
  }
  // The import reads this file next: one that does not read back is a failure to write,
  // not a refusal of the user's paste.
  if (!written_workbook_reads_back(to_fs_path(path))) {
    QFile::remove(path);
    write_failed("verify");
  }
}

}  // namespace

ClipboardWriteResult write_clipboard_master_workbook(const QString& path, const QString& text,
                                                     const MasterDataSourceContract& contract,
                                                     const ImportLimits& limits) {
  const ClipboardRows rows = shaped_rows(parse_tabular_clipboard(text, limits), contract);
  write_rows(path, rows);
  qsizetype widest = 0;
  for (const QStringList& row : rows) widest = std::max(widest, row.size());
  return {.data_rows = static_cast<int>(rows.size()) - 1, .columns = static_cast<int>(widest)};
}

ClipboardImportWorkbook::ClipboardImportWorkbook(const QString& text, const MasterDataSourceContract& contract,
                                                 const ImportLimits& limits)
    : folder_(std::make_unique<QTemporaryDir>(QDir::temp().filePath(u"zorvek-clipboard-import-XXXXXX"_s))) {
  if (!folder_->isValid()) write_failed("temporary folder");
  path_ = folder_->filePath(QString::fromLatin1(CLIPBOARD_WORKBOOK_NAME));
  result_ = write_clipboard_master_workbook(path_, text, contract, limits);
  if (result_.data_rows == 0) throw ClipboardRefusedError(u"clipboard_empty"_s);
}

}  // namespace zorvek
