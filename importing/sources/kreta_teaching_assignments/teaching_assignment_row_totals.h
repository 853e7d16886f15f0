#pragma once

#include <QString>

namespace zorvek {

// A teacher's row whose own total (its "Összesen" cell) no longer adds up to its cells: one of
// them was changed and the other not. The import reads the cells; the row is named so that a
// total edited alone is not taken for a change that the import found nothing of.
struct TeachingAssignmentRowTotal {
  QString source_cell_id{};  // the total's cell, "S1!C5"
  qint64 row_number = 0;
  QString teacher_name{};
  QString subject_name{};
  qint64 total_half_units = 0;
  qint64 cell_half_units = 0;
  friend bool operator==(const TeachingAssignmentRowTotal&, const TeachingAssignmentRowTotal&) = default;
};

// The warning that names the row, both sums and what to do.
QString row_total_warning(const TeachingAssignmentRowTotal& row);

}  // namespace zorvek
