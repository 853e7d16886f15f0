#pragma once

#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"
#include "importing/sources/kreta_teaching_assignments/sheet_merged_ranges.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

// The best candidates kept in rank order. More would be no choice the user could make: a
// sheet that offers dozens of equally good tables is refused as ambiguous either way.
inline constexpr std::size_t MAX_RANKED_CANDIDATES = 16;

enum class StructureDiscoveryStatus { Matched, Ambiguous, Unknown };
QString structure_discovery_status_text(StructureDiscoveryStatus status);

// One place in a workbook where a teaching-assignment table of a known layout stands, with
// the rows and columns to read. Rows and columns are one-based, the sheet index zero-based
// and counting worksheets only.
struct TeachingAssignmentsStructureCandidate {
  qint64 sheet_index = 0;
  qint64 header_row = 0;
  std::vector<qint64> target_header_rows{};  // ascending: the class row and the group row, or one row
  qint64 data_start_row = 0;
  qint64 teacher_column = 0;
  qint64 subject_column = 0;
  std::vector<qint64> target_columns{};
  std::vector<MergedRange> merged_ranges{};
  qint64 sampled_data_rows = 0;
  qint64 sampled_numeric_cells = 0;
  qint64 sampled_formula_cells = 0;
  double score = 0.0;
  QStringList evidence{};
  std::optional<qint64> weekly_column{};       // the flat list only
  std::optional<qint64> class_column{};        // the transposed matrix, or a flat list with separate columns
  std::optional<qint64> group_column{};        // with class_column
  std::optional<qint64> teacher_header_row{};  // the transposed matrix only
  std::optional<qint64> total_column{};        // the class-column matrix: each row's own total, when titled once

  using Identity = std::tuple<qint64, qint64, std::vector<qint64>, qint64, qint64, qint64, std::vector<qint64>,
                              std::optional<qint64>, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>;
  // Two candidates with equal identity are the same structure.
  Identity identity() const;
  bool is_flat_rows() const { return weekly_column.has_value(); }
  bool is_transposed() const { return teacher_header_row.has_value(); }
  // The accepted export, and the only layout that is read.
  bool is_class_column_matrix() const { return !is_flat_rows() && !is_transposed() && target_header_rows.size() >= 2; }
  // The line shown when the user chooses among candidates; only numbers, never cell contents.
  QString user_summary_hu() const;

  friend bool operator==(const TeachingAssignmentsStructureCandidate&, const TeachingAssignmentsStructureCandidate&) = default;
};

struct TeachingAssignmentsStructureDiscovery {
  StructureDiscoveryStatus status = StructureDiscoveryStatus::Unknown;
  std::optional<TeachingAssignmentsStructureCandidate> matched{};
  std::vector<TeachingAssignmentsStructureCandidate> candidates{};  // eligible, in rank order
  qint64 scanned_rows = MAX_DISCOVERY_ROWS;
  qint64 scanned_columns = DEFAULT_IMPORT_LIMITS.max_column_count;
};

// The user summaries of the candidates, as a structure failure keeps them.
QStringList candidate_summaries(const std::vector<TeachingAssignmentsStructureCandidate>& candidates);

// Looks at the first rows of every worksheet, every column up to the import's column limit,
// and proposes every class-column matrix, legacy fixed layout, flat list and transposed
// matrix found there, ranked by score (the best MAX_RANKED_CANDIDATES of them). Only the
// class-column matrix is later read; the other layouts are found so that a file of the wrong
// export variant is told apart from one that is no teaching-assignment table at all. A filled
// cell of the window past the column limit is refused (ColumnsBeyondLimitError), since the
// import would not read it. The row bound may only be lowered (std::logic_error
// otherwise). A missing or damaged sheet part raises AssignmentStructureInvalidError; a
// changed file fails as its evidence check says. `cancelled` is polled at the start, at each
// sheet, while a sheet part is read (XlsxSheetVisitor), at every header row and every few
// thousand header pairs (ImportCancelledError). Of the merged cells only those that start
// in the window are kept, each once.
TeachingAssignmentsStructureDiscovery discover_teaching_assignment_structures(const XlsxFileEvidence& evidence,
                                                                              const ImportLimits& limits = DEFAULT_IMPORT_LIMITS,
                                                                              const CancelPredicate& cancelled = {},
                                                                              qint64 max_rows = MAX_DISCOVERY_ROWS);

}  // namespace zorvek
