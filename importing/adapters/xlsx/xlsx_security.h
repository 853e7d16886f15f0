#pragma once

#include "importing/import_diagnostics.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"

#include <QString>

#include <memory>

namespace zorvek {

class OpenedFile;

// Whether a member (its name folded to lower case) is the optional part of the custom
// document properties. Only XlsxWorkbook::custom_text_properties reads it, and it passes over
// a part that cannot be trusted (not well-formed, a document type declaration) with nothing
// read of it, so such a part is no reason to refuse the workbook.
bool is_custom_properties_part(const QString& folded_name);

// The archive bounds of the preflight.
struct XlsxSecurityPolicy {
  qint64 max_archive_entries = 2048;
  qint64 max_entry_uncompressed_bytes = 67'108'864;
  qint64 max_total_uncompressed_bytes = 268'435'456;
  double max_compression_ratio = 200.0;
  qint64 xml_prolog_scan_bytes = 65'536;
};

// Refuses (std::logic_error) a policy with a bound not above 0, "XLSX security limits
// must be positive".
XlsxSecurityPolicy checked_policy(XlsxSecurityPolicy policy);

// What a passed preflight vouches for; re-checked before every reopening of the file.
struct XlsxFileEvidence {
  QString path{};  // absolute, symbolic links resolved
  qint64 size_bytes = 0;
  qint64 mtime_ns = 0;
  QString sha256{};
  qint64 entry_count = 0;
  qint64 total_uncompressed_bytes = 0;

  friend bool operator==(const XlsxFileEvidence&, const XlsxFileEvidence&) = default;
};

// A refusal of the preflight or of the workbook reader: its code is the diagnostic code's text.
class XlsxSecurityError : public ImportCoreError {
 public:
  XlsxSecurityError(DiagnosticCode code, const QString& message_key);
  DiagnosticCode diagnostic_code() const noexcept { return diagnostic_code_; }

 private:
  DiagnosticCode diagnostic_code_{};
};

// The code of the refusal of a path at which no file exists (an ImportCoreError, since no
// diagnostic of the file's content applies).
inline constexpr const char* XLSX_FILE_NOT_FOUND = "file_not_found";

// Examines the file as a plain ZIP archive before anything opens it as a workbook, and gives
// its evidence, or raises XlsxSecurityError with the first refusal met (XLSX_FILE_NOT_FOUND
// where nothing is at the path). Never changes the file.
// Every member is decompressed for its checksum; `cancelled` is asked before each piece of at
// most 65,536 bytes that comes out (ImportCancelledError).
XlsxFileEvidence preflight_xlsx(const QString& path, const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                const XlsxSecurityPolicy& policy = XlsxSecurityPolicy{},
                                const CancelPredicate& cancelled = {});

// Raises XlsxSecurityError "workbook_changed" unless the file at the evidence's path is still
// the file that was examined (its size, modification time and SHA-256).
void verify_file_evidence(const XlsxFileEvidence& evidence);

// The same check, giving the file opened for the check so that the bytes that were hashed are
// the bytes that are then read.
std::unique_ptr<OpenedFile> open_verified_file(const XlsxFileEvidence& evidence);

}  // namespace zorvek
