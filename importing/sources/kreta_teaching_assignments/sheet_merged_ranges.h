#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_errors.h"

#include <QString>

#include <memory>
#include <vector>

namespace zorvek {

class OpenedFile;
class ZipArchive;
struct ZipEntry;

// How far down a sheet the structure discovery looks, and so the merged cells it reads.
inline constexpr qint64 MAX_DISCOVERY_ROWS = 50;

// A merged block of cells, one-based and inclusive.
struct MergedRange {
  qint64 first_column = 0;
  qint64 first_row = 0;
  qint64 last_column = 0;
  qint64 last_row = 0;
  auto operator<=>(const MergedRange&) const = default;
};

// The merged cells of worksheets, read straight from their XML parts because the workbook
// reader does not report them. The archive is opened once, through the file whose evidence
// was checked, and each part is streamed, so memory does not grow with a part's size.
class SheetMergedRanges {
 public:
  // A changed file fails as the evidence check says; a damaged archive raises
  // AssignmentStructureInvalidError.
  explicit SheetMergedRanges(const XlsxFileEvidence& evidence);
  ~SheetMergedRanges();
  SheetMergedRanges(const SheetMergedRanges&) = delete;
  SheetMergedRanges& operator=(const SheetMergedRanges&) = delete;

  // The ranges of the part (its case-folded archive name) that start within the first
  // `max_rows` rows and the first `max_columns` columns, their last column cut to the
  // latter, each once, in ascending order: a part that repeats a range or merges far below
  // costs no more than it must. A missing or malformed part, a reference among them that is
  // not a bounded cell range included, raises AssignmentStructureInvalidError. `cancelled`
  // is asked before every piece of the part after the first (ImportCancelledError); the
  // reading ends with the part's list of merged cells.
  std::vector<MergedRange> ranges_of(const QString& part_name, qint64 max_columns, qint64 max_rows = MAX_DISCOVERY_ROWS,
                                     const CancelPredicate& cancelled = {});

 private:
  std::unique_ptr<OpenedFile> file_;
  std::unique_ptr<ZipArchive> archive_;
  std::vector<ZipEntry> entries_;
};

}  // namespace zorvek
