/*
 * Checks that import bounds are positive and writes a bound as the user reads it.
 */
#include "importing/import_limits.h"

#include <stdexcept>
#include <string>

namespace zorvek {

ImportLimits checked_limits(ImportLimits limits) {
  const std::pair<const char*, qint64> fields[] = {
      {"max_artifact_bytes", limits.max_artifact_bytes}, {"max_sheet_count", limits.max_sheet_count},
      {"max_row_count", limits.max_row_count},           {"max_column_count", limits.max_column_count},
      {"max_cell_count", limits.max_cell_count},         {"max_text_length", limits.max_text_length},
      {"max_preview_samples", limits.max_preview_samples},
      {"max_master_data_records", limits.max_master_data_records},
      {"max_teaching_assignment_cells", limits.max_teaching_assignment_cells},
  };
  // The first field of the table that is 0 or less names the exception, so later ones go
  // unreported.
  for (const auto& [name, value] : fields) {
    if (value <= 0) throw std::logic_error(std::string(name) + " must be positive");
  }
  return limits;
}

QString limit_text(qint64 bound) {
  const QString digits = QString::number(bound < 0 ? -bound : bound);
  if (digits.size() < 5) return QString::number(bound);
  QString grouped;
  // A space goes before a digit when the digits left, itself included, divide by three: in 10000
  // at index 2 (5 - 2 = 3). Index 0 is left out, or 100000 would begin with a space.
  for (qsizetype index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped += u'\u00A0';
    grouped += digits[index];
  }
  return bound < 0 ? u'-' + grouped : grouped;
}

}  // namespace zorvek
