#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"

#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/sources/kreta_teaching_assignments/sheet_merged_ranges.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "importing/value_parsing.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

constexpr double ELIGIBLE_SCORE = 0.75;
constexpr double AMBIGUITY_MARGIN = 0.05;

// The cells of the window, tested once each: rows and columns one-based.
class Window {
 public:
  Window(std::vector<std::vector<CellValue>> rows, qint64 width) : rows_(std::move(rows)), width_(width) {
    words_.resize(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      words_[row].resize(static_cast<std::size_t>(width_));
      for (qint64 column = 0; column < width_; ++column) {
        const CellValue& value = rows_[row][static_cast<std::size_t>(column)];
        if (!is_formula(value) && !is_absent(value)) words_[row][static_cast<std::size_t>(column)] = normalize_header(value);
      }
    }
  }

  qint64 height() const { return static_cast<qint64>(rows_.size()); }
  qint64 width() const { return width_; }

  const CellValue& value(qint64 row, qint64 column) const {
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  // The comparison form of the value; empty for a formula.
  const QString& word(qint64 row, qint64 column) const {
    return words_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  bool filled(qint64 row, qint64 column) const { return is_formula(value(row, column)) || !word(row, column).isEmpty(); }
  bool entered(qint64 row, qint64 column) const {
    const CellValue& cell = value(row, column);
    if (is_absent(cell)) return false;
    const auto* text = std::get_if<QString>(&cell);
    return text == nullptr || !text->isEmpty();
  }
  bool numeric(qint64 row, qint64 column) const {
    return entered(row, column) && !is_formula(value(row, column)) &&
           parse_half_hour(value(row, column)).state == ValueState::Valid;
  }
  bool title(qint64 row, qint64 column) const {
    const CellValue& cell = value(row, column);
    return is_formula(cell) || (std::holds_alternative<QString>(cell) && !word(row, column).isEmpty());
  }
  std::vector<qint64> columns_with(qint64 row, const QSet<QString>& words) const {
    std::vector<qint64> columns;
    for (qint64 column = 1; column <= width_; ++column) {
      if (words.contains(word(row, column))) columns.push_back(column);
    }
    return columns;
  }

 private:
  std::vector<std::vector<CellValue>> rows_;
  std::vector<std::vector<QString>> words_;
  qint64 width_;
};

// Counts of the cells read below a header, in the order the layouts count them.
struct Sample {
  qint64 data_rows = 0;
  qint64 first_data_row = 0;
  qint64 numeric_cells = 0;
  qint64 formula_cells = 0;

  void count_cell(const Window& window, qint64 row, qint64 column) {
    if (is_formula(window.value(row, column))) {
      ++formula_cells;
    } else if (window.numeric(row, column)) {
      ++numeric_cells;
    }
  }
  void count_row(qint64 row) {
    if (data_rows++ == 0) first_data_row = row;
  }
};

bool covers(const MergedRange& range, qint64 column) { return range.first_column <= column && column <= range.last_column; }

std::optional<TeachingAssignmentsStructureCandidate> matrix_candidate(const Window& window, qint64 sheet_index,
                                                                      const std::vector<MergedRange>& merged, qint64 h,
                                                                      qint64 t, qint64 s) {
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  const std::vector<qint64> totals = window.columns_with(h, words.total);
  std::set<qint64> excluded(totals.begin(), totals.end());
  excluded.insert(t);
  excluded.insert(s);

  std::map<qint64, std::vector<qint64>> titles_of_row;
  for (qint64 row = 1; row < h; ++row) {
    std::vector<qint64> titles;
    for (qint64 column = 1; column <= window.width(); ++column) {
      if (window.title(row, column) && !excluded.contains(column)) titles.push_back(column);
    }
    if (!titles.empty()) titles_of_row.emplace(row, std::move(titles));
  }
  std::vector<qint64> ranked;
  for (const auto& entry : titles_of_row) ranked.push_back(entry.first);
  std::stable_sort(ranked.begin(), ranked.end(), [&](qint64 left, qint64 right) {
    const std::size_t left_count = titles_of_row[left].size();
    const std::size_t right_count = titles_of_row[right].size();
    if (left_count != right_count) return left_count > right_count;
    return left > right;
  });
  std::vector<qint64> selected;
  for (std::size_t index = 0; index < ranked.size() && index < 2; ++index) selected.push_back(ranked[index]);
  std::sort(selected.begin(), selected.end());
  if (selected.size() == 1 && selected.front() + 1 < h) {
    const qint64 class_row = selected.front();
    const bool labelled = std::any_of(totals.begin(), totals.end(), [&](qint64 total) {
      return words.class_target.contains(window.word(class_row, total)) &&
             words.group_target.contains(window.word(class_row + 1, total));
    });
    if (labelled) selected.push_back(class_row + 1);
  }
  if (selected.empty()) return std::nullopt;
  const auto is_selected = [&](qint64 row) { return std::find(selected.begin(), selected.end(), row) != selected.end(); };

  std::set<qint64> targets;
  for (const qint64 row : selected) {
    if (const auto found = titles_of_row.find(row); found != titles_of_row.end()) targets.insert(found->second.begin(), found->second.end());
  }
  for (const MergedRange& range : merged) {
    if (range.first_row != range.last_row || !is_selected(range.first_row)) continue;
    for (qint64 column = range.first_column; column <= range.last_column; ++column) {
      if (!excluded.contains(column)) targets.insert(column);
    }
  }
  if (targets.empty()) return std::nullopt;
  for (const MergedRange& range : merged) {
    if (range.first_row == range.last_row) continue;
    const bool spans_header =
        std::any_of(selected.begin(), selected.end(), [&](qint64 row) { return range.first_row <= row && row <= range.last_row; });
    const bool covers_target = std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return covers(range, column); });
    if (spans_header && covers_target) return std::nullopt;
  }

  Sample sample;
  for (qint64 row = h + 1; row <= window.height(); ++row) {
    bool any_entered = false;
    for (const qint64 column : targets) {
      if (!window.entered(row, column)) continue;
      any_entered = true;
      sample.count_cell(window, row, column);
    }
    if (any_entered && window.filled(row, t) && window.filled(row, s)) sample.count_row(row);
  }
  if (sample.data_rows == 0) return std::nullopt;

  double score = 0.2 + 0.2 + 0.2;
  score += std::min(0.2, (static_cast<double>(sample.data_rows) / 10.0) * 0.2);
  if (sample.numeric_cells > 0) score += 0.15;
  if (selected.size() == 2) score += 0.05;
  score = std::min(1.0, score);

  std::vector<MergedRange> kept;
  for (const MergedRange& range : merged) {
    if (is_selected(range.first_row) && is_selected(range.last_row)) kept.push_back(range);
  }
  QStringList evidence{QStringLiteral("teacher_header"), QStringLiteral("subject_header"), QStringLiteral("target_headers"),
                       QStringLiteral("assignment_matrix")};
  evidence.append(sample.numeric_cells > 0 ? QStringLiteral("numeric_density") : QStringLiteral("formula_only_matrix"));
  return TeachingAssignmentsStructureCandidate{.sheet_index = sheet_index,
                                               .header_row = h,
                                               .target_header_rows = selected,
                                               .data_start_row = sample.first_data_row,
                                               .teacher_column = t,
                                               .subject_column = s,
                                               .target_columns = {targets.begin(), targets.end()},
                                               .merged_ranges = std::move(kept),
                                               .sampled_data_rows = sample.data_rows,
                                               .sampled_numeric_cells = sample.numeric_cells,
                                               .sampled_formula_cells = sample.formula_cells,
                                               .score = score,
                                               .evidence = evidence};
}

std::optional<TeachingAssignmentsStructureCandidate> flat_candidate(const Window& window, qint64 sheet_index, qint64 h,
                                                                    qint64 t, qint64 s) {
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  const std::vector<qint64> combined = window.columns_with(h, words.combined_target);
  const std::vector<qint64> classes = window.columns_with(h, words.class_target);
  const std::vector<qint64> groups = window.columns_with(h, words.group_target);
  const std::vector<qint64> weekly = window.columns_with(h, words.flat_weekly);
  const bool combined_shape = combined.size() == 1;
  const bool separate_shape = classes.size() == 1 && groups.size() == 1;
  if (combined_shape == separate_shape || weekly.size() != 1) return std::nullopt;
  const std::vector<qint64> targets = combined_shape ? combined : std::vector<qint64>{classes.front(), groups.front()};
  std::set<qint64> distinct(targets.begin(), targets.end());
  distinct.insert({t, s, weekly.front()});
  if (distinct.size() != targets.size() + 3) return std::nullopt;

  Sample sample;
  for (qint64 row = h + 1; row <= window.height(); ++row) {
    const bool target_filled = std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return window.filled(row, column); });
    if (!window.filled(row, t) || !window.filled(row, s) || !target_filled || !window.entered(row, weekly.front())) continue;
    sample.count_row(row);
    sample.count_cell(window, row, weekly.front());
  }
  if (sample.data_rows == 0 || sample.numeric_cells == 0) return std::nullopt;
  TeachingAssignmentsStructureCandidate candidate{
      .sheet_index = sheet_index,
      .header_row = h,
      .target_header_rows = {h},
      .data_start_row = sample.first_data_row,
      .teacher_column = t,
      .subject_column = s,
      .target_columns = targets,
      .sampled_data_rows = sample.data_rows,
      .sampled_numeric_cells = sample.numeric_cells,
      .sampled_formula_cells = sample.formula_cells,
      .score = 0.95,
      .evidence = {QStringLiteral("teacher_header"), QStringLiteral("subject_header"), QStringLiteral("flat_target_header"),
                   QStringLiteral("weekly_hours_header"), QStringLiteral("row_assignments"), QStringLiteral("numeric_density")},
      .weekly_column = weekly.front()};
  if (separate_shape) {
    candidate.class_column = classes.front();
    candidate.group_column = groups.front();
  }
  return candidate;
}

std::optional<TeachingAssignmentsStructureCandidate> transposed_candidate(const Window& window, qint64 sheet_index, qint64 h) {
  if (h < 2) return std::nullopt;
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  const std::vector<qint64> classes = window.columns_with(h, words.class_target);
  const std::vector<qint64> groups = window.columns_with(h, words.group_target);
  const std::vector<qint64> subjects = window.columns_with(h, words.subject);
  const std::vector<qint64> totals = window.columns_with(h, words.total);
  if (classes.size() != 1 || groups.size() != 1 || subjects.size() != 1 || totals.size() != 1) return std::nullopt;
  const std::set<qint64> fixed{classes.front(), groups.front(), subjects.front(), totals.front()};
  std::vector<qint64> targets;
  for (qint64 column = 1; column <= window.width(); ++column) {
    if (window.title(h - 1, column) && !fixed.contains(column)) targets.push_back(column);
  }
  if (targets.empty()) return std::nullopt;
  Sample sample;
  for (qint64 row = h + 1; row <= window.height(); ++row) {
    if (!window.filled(row, subjects.front())) continue;
    if (!window.filled(row, classes.front()) && !window.filled(row, groups.front())) continue;
    bool data_row = false;
    for (const qint64 column : targets) {
      if (!window.entered(row, column)) continue;
      data_row = true;
      sample.count_cell(window, row, column);
    }
    if (data_row) sample.count_row(row);
  }
  if (sample.data_rows == 0 || sample.numeric_cells == 0) return std::nullopt;
  return TeachingAssignmentsStructureCandidate{
      .sheet_index = sheet_index,
      .header_row = h,
      .target_header_rows = {h - 1},
      .data_start_row = sample.first_data_row,
      .teacher_column = targets.front(),
      .subject_column = subjects.front(),
      .target_columns = targets,
      .sampled_data_rows = sample.data_rows,
      .sampled_numeric_cells = sample.numeric_cells,
      .sampled_formula_cells = sample.formula_cells,
      .score = 0.95,
      .evidence = {QStringLiteral("transposed_matrix"), QStringLiteral("teacher_headers"),
                   QStringLiteral("class_group_subject_rows"), QStringLiteral("numeric_density")},
      .class_column = classes.front(),
      .group_column = groups.front(),
      .teacher_header_row = h - 1};
}

std::optional<TeachingAssignmentsStructureCandidate> legacy_candidate(const Window& window, qint64 sheet_index,
                                                                      const std::vector<MergedRange>& merged) {
  if (window.height() < 4) return std::nullopt;
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  for (qint64 row = 1; row <= 2; ++row) {
    if (!window.columns_with(row, words.teacher).empty() && !window.columns_with(row, words.subject).empty()) return std::nullopt;
  }
  std::set<qint64> targets;
  for (qint64 column = 4; column <= window.width(); ++column) {
    if (window.filled(1, column) || window.filled(2, column)) targets.insert(column);
  }
  for (const MergedRange& range : merged) {
    if (range.first_row != range.last_row || range.first_row > 2) continue;
    for (qint64 column = std::max<qint64>(4, range.first_column); column <= range.last_column; ++column) targets.insert(column);
  }
  if (targets.empty()) return std::nullopt;
  for (const MergedRange& range : merged) {
    if (range.first_row == range.last_row || range.first_row > 2) continue;
    if (std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return covers(range, column); })) return std::nullopt;
  }
  Sample sample;
  for (qint64 row = 4; row <= window.height(); ++row) {
    if (!window.filled(row, 1) || !window.filled(row, 2)) continue;
    bool data_row = false;
    for (const qint64 column : targets) {
      if (!window.entered(row, column)) continue;
      data_row = true;
      sample.count_cell(window, row, column);
    }
    if (data_row) sample.count_row(row);
  }
  if (sample.data_rows == 0) return std::nullopt;
  std::vector<MergedRange> kept;
  for (const MergedRange& range : merged) {
    if (range.first_row == 1 || range.first_row == 2) kept.push_back(range);
  }
  return TeachingAssignmentsStructureCandidate{
      .sheet_index = sheet_index,
      .header_row = 3,
      .target_header_rows = {1, 2},
      .data_start_row = sample.first_data_row,
      .teacher_column = 1,
      .subject_column = 2,
      .target_columns = {targets.begin(), targets.end()},
      .merged_ranges = std::move(kept),
      .sampled_data_rows = sample.data_rows,
      .sampled_numeric_cells = sample.numeric_cells,
      .sampled_formula_cells = sample.formula_cells,
      .score = 0.85,
      .evidence = {QStringLiteral("legacy_header_rows"), QStringLiteral("legacy_teacher_subject_columns"),
                   QStringLiteral("target_headers"), QStringLiteral("assignment_matrix")}};
}

std::vector<TeachingAssignmentsStructureCandidate> sheet_candidates(const Window& window, qint64 sheet_index,
                                                                    const std::vector<MergedRange>& merged) {
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  std::vector<TeachingAssignmentsStructureCandidate> found;
  const auto add = [&](std::optional<TeachingAssignmentsStructureCandidate> candidate) {
    if (candidate) found.push_back(std::move(*candidate));
  };
  for (qint64 h = 1; h <= window.height(); ++h) {
    add(transposed_candidate(window, sheet_index, h));
    const std::vector<qint64> teachers = window.columns_with(h, words.teacher);
    const std::vector<qint64> subjects = window.columns_with(h, words.subject);
    for (const qint64 t : teachers) {
      for (const qint64 s : subjects) {
        if (t == s) continue;
        add(flat_candidate(window, sheet_index, h, t, s));
        add(matrix_candidate(window, sheet_index, merged, h, t, s));
      }
    }
  }
  if (found.empty()) add(legacy_candidate(window, sheet_index, merged));
  return found;
}

}  // namespace

QString structure_discovery_status_text(StructureDiscoveryStatus status) {
  switch (status) {
    case StructureDiscoveryStatus::Matched: return QStringLiteral("matched");
    case StructureDiscoveryStatus::Ambiguous: return QStringLiteral("ambiguous");
    case StructureDiscoveryStatus::Unknown: return QStringLiteral("unknown");
  }
  return {};
}

TeachingAssignmentsStructureCandidate::Identity TeachingAssignmentsStructureCandidate::identity() const {
  return {sheet_index,    header_row,     target_header_rows, data_start_row, teacher_column,    subject_column,
          target_columns, weekly_column, class_column,       group_column,   teacher_header_row};
}

QString TeachingAssignmentsStructureCandidate::user_summary_hu() const {
  return QStringLiteral("%1. munkalap; fejléc: %2. sor; tanár/tantárgy oszlop: %3/%4; céloszlopok: %5; mintázott adatsorok: %6")
      .arg(QString::number(sheet_index + 1), QString::number(header_row), QString::number(teacher_column),
           QString::number(subject_column), QString::number(target_columns.size()), QString::number(sampled_data_rows));
}

QStringList candidate_summaries(const std::vector<TeachingAssignmentsStructureCandidate>& candidates) {
  QStringList lines;
  for (const TeachingAssignmentsStructureCandidate& candidate : candidates) lines.append(candidate.user_summary_hu());
  return lines;
}

TeachingAssignmentsStructureDiscovery discover_teaching_assignment_structures(const XlsxFileEvidence& evidence,
                                                                              qint64 max_rows, qint64 max_columns) {
  if (max_rows < 1 || max_rows > MAX_DISCOVERY_ROWS) throw std::invalid_argument("TTF discovery may inspect at most 50 rows");
  if (max_columns < 1 || max_columns > MAX_DISCOVERY_COLUMNS) {
    throw std::invalid_argument("TTF discovery may inspect at most 256 columns");
  }
  XlsxWorkbook workbook = open_xlsx_read_only(evidence);
  SheetMergedRanges merges(evidence);
  std::vector<TeachingAssignmentsStructureCandidate> found;
  const std::vector<XlsxSheetInfo>& sheets = workbook.worksheets();
  for (std::size_t index = 0; index < sheets.size(); ++index) {
    std::vector<std::vector<CellValue>> rows;
    try {
      workbook.read_sheet(index, {.dimension = [&](const XlsxDimension&) { return max_columns; },
                                  .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                                    if (row_number > max_rows) return false;
                                    rows.resize(static_cast<std::size_t>(row_number),
                                                std::vector<CellValue>(static_cast<std::size_t>(max_columns)));
                                    rows.back() = cells;
                                    return row_number < max_rows;
                                  }});
    } catch (const XlsxSecurityError& failure) {
      // A sheet part that is missing or malformed holds no table that could be found; a
      // limit of the reader keeps its own code.
      if (failure.diagnostic_code() != DiagnosticCode::InvalidZip) throw;
      throw AssignmentStructureInvalidError();
    }
    const std::vector<MergedRange> merged = merges.ranges_of(sheets[index].part_name, max_columns);
    const Window window(std::move(rows), max_columns);
    for (TeachingAssignmentsStructureCandidate& candidate : sheet_candidates(window, static_cast<qint64>(index), merged)) {
      found.push_back(std::move(candidate));
    }
  }
  // The last one found of equal structures stands.
  std::map<TeachingAssignmentsStructureCandidate::Identity, TeachingAssignmentsStructureCandidate> unique;
  for (TeachingAssignmentsStructureCandidate& candidate : found) unique.insert_or_assign(candidate.identity(), std::move(candidate));
  std::vector<TeachingAssignmentsStructureCandidate> ranked;
  for (auto& entry : unique) {
    if (entry.second.score >= ELIGIBLE_SCORE) ranked.push_back(std::move(entry.second));
  }
  // The map already holds them by identity; a stable sort by score keeps that order among equals.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& left, const auto& right) { return left.score > right.score; });

  TeachingAssignmentsStructureDiscovery discovery{.scanned_rows = max_rows, .scanned_columns = max_columns};
  if (ranked.empty()) return discovery;
  if (ranked.size() > 1 && ranked[0].score - ranked[1].score <= AMBIGUITY_MARGIN) {
    discovery.status = StructureDiscoveryStatus::Ambiguous;
  } else {
    discovery.status = StructureDiscoveryStatus::Matched;
    discovery.matched = ranked.front();
  }
  discovery.candidates = std::move(ranked);
  return discovery;
}

}  // namespace zorvek
