#pragma once

#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zorvek {

inline constexpr char CLIPBOARD_SHEET_TITLE[] = "Beillesztett adatok";
inline constexpr char CLIPBOARD_WORKBOOK_NAME[] = "beillesztett-adatok.xlsx";

// What a pasted table became: data rows written (header excluded) and the widest written row.
struct ClipboardWriteResult {
  int data_rows = 0;
  int columns = 0;
  friend bool operator==(const ClipboardWriteResult&, const ClipboardWriteResult&) = default;
};

// Parses the pasted text (its refusals pass through unchanged) and writes it as a one-sheet
// workbook shaped for the contract, replacing any file at `path`: a pasted header row stays;
// a plain list becomes the contract's name column. When no discriminator column is named, the
// contract's first one is added empty, after every data row was padded or cut to the header's
// width, so that no pasted value lands under the added title. Every cell is text: "=1+1" or
// "007" is never a formula or a number. A failure to write is std::system_error.
ClipboardWriteResult write_clipboard_master_workbook(const QString& path, const QString& text,
                                                     const MasterDataSourceContract& contract,
                                                     const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

// The short-lived workbook of one paste import, "beillesztett-adatok.xlsx" in its own new
// temporary folder "zorvek-clipboard-import-…". The folder and everything in it go away with
// this object, and at once when making it fails, so no copy of the paste outlives the flow.
class ClipboardImportWorkbook {
 public:
  // Writes the workbook; refuses as write_clipboard_master_workbook does, and with
  // a ClipboardRefusedError "clipboard_empty" when no data row was written. A temporary folder
  // that cannot be made is std::system_error.
  ClipboardImportWorkbook(const QString& text, const MasterDataSourceContract& contract,
                          const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

  ClipboardImportWorkbook(const ClipboardImportWorkbook&) = delete;
  ClipboardImportWorkbook& operator=(const ClipboardImportWorkbook&) = delete;

  const QString& path() const { return path_; }
  QString folder() const { return folder_->path(); }
  const ClipboardWriteResult& result() const { return result_; }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QString path_;
  ClipboardWriteResult result_;
};

}  // namespace zorvek
