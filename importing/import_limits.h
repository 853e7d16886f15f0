#pragma once

#include <QtGlobal>

namespace zorvek {

// The size bounds of one import run. Every entry point of the engine takes one and uses
// DEFAULT_IMPORT_LIMITS when none is given.
struct ImportLimits {
  qint64 max_artifact_bytes = 104'857'600;
  qint64 max_sheet_count = 64;
  qint64 max_row_count = 250'000;
  qint64 max_column_count = 512;
  qint64 max_cell_count = 5'000'000;
  qint64 max_text_length = 10'000;
  qint64 max_preview_samples = 10;
};

// Refuses (std::invalid_argument) a record with a field not above 0, "{field} must be
// positive"; gives the record otherwise.
ImportLimits checked_limits(ImportLimits limits);

inline constexpr ImportLimits DEFAULT_IMPORT_LIMITS{};

}  // namespace zorvek
