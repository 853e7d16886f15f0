#pragma once

#include "importing/detection.h"
#include "importing/import_contracts.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

namespace zorvek {

// What an inspection of a workbook may tell the user and support about the file: counts, row
// numbers, contract ids and the file's SHA-256. Never a cell value, a name or a path.
struct ImportInspectionFacts {
  int sheet_count = 0;
  // The row numbers of every header candidate of every sheet, in any order, repeats allowed.
  std::vector<int> header_rows{};
  // One "{SOURCE_KIND}/{contract version}" per detection candidate ("KRETA_MASTER_TEACHERS/1").
  QStringList contract_candidates{};
  // Lower-case hexadecimal SHA-256 of the whole file.
  QString artifact_sha256{};
};

// The facts of an inspection's description and detection: its sheets, every header
// candidate's row, every detection candidate's contract as "{SOURCE_KIND}/{version}" and the
// file's SHA-256.
ImportInspectionFacts import_inspection_facts(const WorkbookDescriptor& descriptor, const DetectionResult& detection);

// The stable code and message key by which a failed import is known in the log and the
// technical details.
struct ImportFailureCode {
  QString code;
  QString message_key;
};

// An import error as the user reads it: a heading, an explanation (paragraphs separated by an
// empty line) and technical lines "key=value" that can be unfolded and copied for support.
struct ImportUserError {
  QString title;
  QString message;
  QString developer_detail;
};

// The code and key of any failure: an import error's own, a coded value refusal's own (with a
// default key), else the name of the failure's kind with "import.unexpected".
ImportFailureCode import_failure_code(std::exception_ptr error);

// The texts of a refused import, chosen from the failure's code alone. `expected_source_hu`
// is the Hungarian name of the source the user chose, empty when none was chosen. Accepts any
// failure (also none) and never fails itself: it ends a failure path.
ImportUserError format_import_user_error(std::exception_ptr error,
                                         const std::optional<ImportInspectionFacts>& inspection = std::nullopt,
                                         const QString& expected_source_hu = QString());

}  // namespace zorvek
