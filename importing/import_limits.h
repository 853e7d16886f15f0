#pragma once

#include <QString>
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
  // What one school holds, with room to spare, and what the program imports within seconds
  // and saves in one project file: the most master-data records of one file (teachers,
  // classes, groups, rooms and subjects together) and the most teaching-assignment cells.
  // The sheet bounds above describe what a workbook may look like; these, what it may bring.
  qint64 max_master_data_records = 10'000;
  qint64 max_teaching_assignment_cells = 20'000;
};

// Refuses (std::logic_error) a record with a field not above 0, "{field} must be
// positive"; gives the record otherwise.
ImportLimits checked_limits(ImportLimits limits);

inline constexpr ImportLimits DEFAULT_IMPORT_LIMITS{};

// A bound as a Hungarian text reads it: numbers of five digits or more in groups of three,
// kept together by no-break spaces ("10 000", "5 000 000"); shorter ones as they are ("512").
QString limit_text(qint64 bound);

}  // namespace zorvek
