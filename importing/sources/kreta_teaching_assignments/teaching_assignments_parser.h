#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_contracts.h"
#include "importing/import_diagnostics.h"
#include "importing/import_limits.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_row_totals.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// One populated assignment cell: the teacher and subject of its row, the class and group
// named above its column and its weekly lesson count in half lessons.
struct TeachingAssignmentCell {
  QString source_cell_id{};  // "S1!D4": the sheet number, the column letters, the row number
  QString teacher_name{};    // display form; empty when blank, a formula or too long
  QString subject_name{};
  QString class_name{};
  std::optional<QString> group_name{};          // absent instead of empty
  std::optional<qint64> weekly_half_units{};    // absent for a formula or an invalid count
  std::vector<ImportDiagnostic> diagnostics{};  // sorted
  friend bool operator==(const TeachingAssignmentCell&, const TeachingAssignmentCell&) = default;
};

struct TeachingAssignmentsParseResult {
  TeachingAssignmentsSourceContract contract{};
  WorkbookDescriptor descriptor{};
  std::vector<TeachingAssignmentCell> assignments{};  // rows ascending, columns ascending
  std::vector<ImportDiagnostic> diagnostics{};        // every cell's, sorted
  qint64 skipped_empty_rows = 0;
  qint64 skipped_empty_cells = 0;
  qint64 skipped_total_rows = 0;  // rows of totals under the teachers ("Összesen"), which are no teachers
  std::vector<TeachingAssignmentRowTotal> row_total_mismatches{};  // rows ascending
  XlsxFileEvidence file_evidence{};
};

// Reads the class-column matrix that discovery finds afresh (the given structure must still
// be among its candidates) into one record per populated cell; names are not resolved here.
// Another export variant is refused before any cell is read
// (TeachingAssignmentsExportVariantError), a missing or ambiguous structure with
// AssignmentStructureInvalidError; "sheet_missing", "assignment_header_missing",
// "row_limit_exceeded" and "cell_limit_exceeded" are ImportStructureError; a filled cell of
// the sheet past the column limit, in any row, is ColumnsBeyondLimitError. Rows of totals
// ("Összesen", or a row without a teacher whose cells add up the rows above) are passed over
// and counted. A teacher's row whose own total (the title row's "Összesen" column) holds a
// number other than the sum of its cells is listed in row_total_mismatches; its cells are read
// as they are. Bad cell content becomes diagnostics on the cell. `cancelled` is polled at the
// start, at every sheet row whose number is a multiple of 16 and while a part is read
// (XlsxSheetVisitor).
TeachingAssignmentsParseResult parse_teaching_assignments(
    const XlsxFileEvidence& evidence, const TeachingAssignmentsSourceContract& contract = KRETA_TEACHING_ASSIGNMENTS_V1,
    const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
    const std::optional<TeachingAssignmentsStructureCandidate>& structure = std::nullopt,
    const CancelPredicate& cancelled = {});

}  // namespace zorvek
