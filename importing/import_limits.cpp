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
  for (const auto& [name, value] : fields) {
    if (value <= 0) throw std::invalid_argument(std::string(name) + " must be positive");
  }
  return limits;
}

}  // namespace zorvek
