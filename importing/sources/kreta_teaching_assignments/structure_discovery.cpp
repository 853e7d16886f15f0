/*
 * Finds where a workbook keeps its teaching-assignment table by scoring the layouts that the top
 * rows of its sheets could form. The entry function loads a sheet's rows and merged ranges,
 * condenses the cells into a Window of flags, and hands both to rank_sheet_candidates. That tries
 * a transposed layout on each row, flat and matrix layouts for pairs of teacher and subject
 * titles, and a fixed legacy layout if nothing else was found. The sheets share one Ranking, so
 * candidates compete across the workbook before the score threshold and the margin between the two
 * best decide the outcome.
 */
#include "importing/sources/kreta_teaching_assignments/structure_discovery.h"

#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/cells_beyond_limit.h"
#include "importing/normalization.h"
#include "importing/sources/kreta_teaching_assignments/sheet_merged_ranges.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "importing/value_parsing.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

// Applied after ranking. A matrix with only formulas under one target header row needs eight data
// rows to pass: 0.6 + 0.16 = 0.76, while seven give 0.74.
constexpr double ELIGIBLE_SCORE = 0.75;
constexpr double AMBIGUITY_MARGIN = 0.05;
// The pairs of one row grow with the product of its teacher and subject titles, so the pair loop
// polls by its own count in addition to the poll for each row.
constexpr qint64 CANCEL_POLL_PAIRS = 4096;

// The cells of the window, tested once each: rows and columns one-based.
class Window {
 public:
  // Each row must hold at least `width` cells, since they are indexed without a check. Only
  // derived words and flags are stored, so the caller may clear `rows` afterwards.
  Window(const std::vector<std::vector<CellValue>>& rows, qint64 width)
      : height_(static_cast<qint64>(rows.size())), width_(width) {
    const auto cells = static_cast<std::size_t>(height_ * width_);
    words_.resize(cells);
    filled_.resize(cells);
    entered_.resize(cells);
    numeric_.resize(cells);
    title_.resize(cells);
    formula_.resize(cells);
    for (qint64 row = 1; row <= height_; ++row) {
      for (qint64 column = 1; column <= width_; ++column) {
        const CellValue& value = rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
        const std::size_t at = index(row, column);
        const bool formula = is_formula(value);
        // A formula keeps an empty word, so its content plays no part in matching titles, yet the
        // flags below still count it as filled and as a title.
        if (!formula && !is_absent(value)) words_[at] = normalize_header(value);
        const auto* text = std::get_if<QString>(&value);
        formula_[at] = formula;
        filled_[at] = formula || !words_[at].isEmpty();
        // Entered looks at the raw value and filled at the comparison form, so text that
        // normalises to nothing is entered but not filled. Target cells are mostly tested for
        // being entered, the label cells of a data row for being filled.
        entered_[at] = !is_absent(value) && (text == nullptr || !text->isEmpty());
        // Only values that parse_half_hour finds valid are numeric; another number is entered
        // without being numeric. Formulas are left out here because they are counted separately.
        numeric_[at] = entered_[at] && !formula && parse_half_hour(value).state == ValueState::Valid;
        // A plain number is filled but is no title, so a row of figures above a header does not
        // pass for a row of target names.
        title_[at] = formula || (text != nullptr && !words_[at].isEmpty());
      }
    }
  }

  qint64 height() const { return height_; }
  qint64 width() const { return width_; }
  // The comparison form of the value; empty for a formula.
  const QString& word(qint64 row, qint64 column) const { return words_[index(row, column)]; }
  bool formula(qint64 row, qint64 column) const { return formula_[index(row, column)] != 0; }
  bool filled(qint64 row, qint64 column) const { return filled_[index(row, column)] != 0; }
  bool entered(qint64 row, qint64 column) const { return entered_[index(row, column)] != 0; }
  bool numeric(qint64 row, qint64 column) const { return numeric_[index(row, column)] != 0; }
  bool title(qint64 row, qint64 column) const { return title_[index(row, column)] != 0; }
  // The columns come back in ascending order. Callers use the size to insist on exactly one match,
  // and front() to take it.
  std::vector<qint64> columns_with(qint64 row, const QSet<QString>& words) const {
    std::vector<qint64> columns;
    for (qint64 column = 1; column <= width_; ++column) {
      if (words.contains(word(row, column))) columns.push_back(column);
    }
    return columns;
  }

 private:
  // Row-major position from one-based coordinates: with a width of 100, row 2 and column 3 give
  // 100 + 2 = 102. Nothing is range-checked, so callers must keep both numbers between 1 and the
  // window's size.
  std::size_t index(qint64 row, qint64 column) const { return static_cast<std::size_t>((row - 1) * width_ + (column - 1)); }

  qint64 height_;
  qint64 width_;
  std::vector<QString> words_{};
  std::vector<char> filled_{};
  std::vector<char> entered_{};
  std::vector<char> numeric_{};
  std::vector<char> title_{};
  std::vector<char> formula_{};
};

// Counts of the cells read below a header, in the order the layouts count them.
struct Sample {
  qint64 data_rows = 0;
  qint64 first_data_row = 0;
  qint64 numeric_cells = 0;
  qint64 formula_cells = 0;

  // A cell adds to one count at most; text that is neither a formula nor a valid number adds to
  // none.
  void count_cell(const Window& window, qint64 row, qint64 column) {
    if (window.formula(row, column)) {
      ++formula_cells;
    } else if (window.numeric(row, column)) {
      ++numeric_cells;
    }
  }
  void count_row(qint64 row) {
    // The old count is tested before it grows, so first_data_row is set once, by the first row
    // counted. Callers must therefore go through the rows from top to bottom.
    if (data_rows++ == 0) first_data_row = row;
  }
  // A row counts as data when any of its target cells has something entered.
  template <typename Columns>
  void count_targets(const Window& window, qint64 row, const Columns& targets) {
    bool data_row = false;
    for (const qint64 column : targets) {
      if (!window.entered(row, column)) continue;
      data_row = true;
      count_cell(window, row, column);
    }
    if (data_row) count_row(row);
  }
};

// Looks at columns only; callers test the rows of the range themselves.
bool covers(const MergedRange& range, qint64 column) { return range.first_column <= column && column <= range.last_column; }

// The leading fields of a candidate's identity, known before the candidate is built.
using IdentityPrefix = std::tuple<qint64, qint64, std::vector<qint64>, qint64, qint64, qint64>;

// These six values must stay the leading members of identity() in the same order. would_keep
// compares prefixes in place of full identities, and a different order would make it turn away
// candidates that ranks_before places higher.
IdentityPrefix prefix_of(const TeachingAssignmentsStructureCandidate& candidate) {
  return {candidate.sheet_index,    candidate.header_row,     candidate.target_header_rows,
          candidate.data_start_row, candidate.teacher_column, candidate.subject_column};
}

// A higher score comes first. Equal scores fall back to the identity, so the earlier sheet, then
// the smaller header row, wins and the order does not depend on the order of discovery.
bool ranks_before(const TeachingAssignmentsStructureCandidate& left, const TeachingAssignmentsStructureCandidate& right) {
  if (left.score != right.score) return left.score > right.score;
  return left.identity() < right.identity();
}

// The best candidates found so far, in rank order. A candidate is built only once it is
// known to rank among them, so a window full of teacher and subject titles costs no more
// than its cells.
class Ranking {
 public:
  // A full list is judged by its last entry, the weakest one kept. The call changes nothing, so a
  // candidate that passes still has to be handed to add.
  bool would_keep(double score, const IdentityPrefix& prefix) const {
    if (kept_.size() < MAX_RANKED_CANDIDATES) return true;
    const TeachingAssignmentsStructureCandidate& last = kept_.back();
    if (score != last.score) return score > last.score;
    // An equal prefix still passes, because the remaining identity fields, such as the target
    // columns, are not known yet. add then compares the full identities and drops the loser.
    return prefix <= prefix_of(last);
  }
  // Of two equal structures the one found last stands.
  void add(TeachingAssignmentsStructureCandidate candidate) {
    const auto same = std::find_if(kept_.begin(), kept_.end(),
                                   [&](const auto& other) { return other.identity() == candidate.identity(); });
    // The equal entry is removed before the insert position is searched, both to keep structures
    // unique and because erasing would invalidate an iterator found earlier.
    if (same != kept_.end()) kept_.erase(same);
    // Inserting at the upper bound keeps the list sorted, which would_keep and the final
    // comparison of the first two entries rely on. The list exceeds its limit by one entry at
    // most, and pop_back removes the weakest.
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), candidate, ranks_before), std::move(candidate));
    if (kept_.size() > MAX_RANKED_CANDIDATES) kept_.pop_back();
  }
  // Moves the list out, so it is meant as the last call on a ranking.
  std::vector<TeachingAssignmentsStructureCandidate> take() { return std::move(kept_); }

 private:
  std::vector<TeachingAssignmentsStructureCandidate> kept_{};
};

// The target columns of one choice of header rows for one title row, before the teacher and
// subject columns are taken out, with what the window holds under them.
struct TargetSelection {
  std::vector<char> in_targets{};  // by column
  std::vector<qint64> targets{};   // ascending
  std::vector<qint64> entered_of_row{};  // by row: entered target cells
  qint64 numeric_cells = 0;
  qint64 formula_cells = 0;
  // Merged blocks over several rows that cross a selected header row: those over three or
  // more targets refuse the structure whatever the teacher and subject columns; those over
  // one or two are counted by the columns they cover (the second 0 for one column).
  bool blocked = false;
  qint64 narrow_blocks = 0;
  std::map<std::pair<qint64, qint64>, qint64> narrow_block_columns{};

  qint64 narrow_blocks_at(qint64 first, qint64 second) const {
    // The lookup uses find because a pair without a block has no entry, which counts as 0.
    const auto found = narrow_block_columns.find({first, second});
    return found == narrow_block_columns.end() ? 0 : found->second;
  }
};

// Everything about one title row h that does not depend on the teacher and subject columns,
// so that each pair of them costs only a pass over the rows of the window.
class TitleRow {
 public:
  // Keeps references to the window and the merged ranges, so both must outlive this object.
  // Vectors indexed by column have width + 1 slots, and slot 0 stays unused so that one-based
  // numbers index them directly.
  TitleRow(const Window& window, const std::vector<MergedRange>& merged, qint64 sheet_index, qint64 h)
      : window_(window), merged_(merged), sheet_index_(sheet_index), h_(h) {
    const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
    const auto columns = static_cast<std::size_t>(window.width() + 1);
    totals_ = window.columns_with(h, words.total);
    total_column_.assign(columns, 0);
    for (const qint64 column : totals_) total_column_[static_cast<std::size_t>(column)] = 1;
    titles_of_row_.resize(static_cast<std::size_t>(h));
    for (qint64 row = 1; row < h; ++row) {
      for (qint64 column = 1; column <= window.width(); ++column) {
        // Total columns are left out from the start, so a total is not taken for a class or group
        // and does not raise a row's title count.
        if (window.title(row, column) && total_column_[static_cast<std::size_t>(column)] == 0) {
          titles_of_row_[static_cast<std::size_t>(row)].push_back(column);
        }
      }
    }
    labelled_class_row_.assign(static_cast<std::size_t>(h), 0);
    // Both the class row and the group row below it must lie above h, hence row + 1 < h. The two
    // labels have to stand in the same total column.
    for (qint64 row = 1; row + 1 < h; ++row) {
      labelled_class_row_[static_cast<std::size_t>(row)] = std::any_of(totals_.begin(), totals_.end(), [&](qint64 total) {
        return words.class_target.contains(window.word(row, total)) && words.group_target.contains(window.word(row + 1, total));
      });
    }
    numeric_below_.assign(columns, 0);
    formula_below_.assign(columns, 0);
    // Covers all window rows below h, whether or not they later count as data rows. matrix can
    // then correct a sum for the teacher and subject columns by subtraction instead of reading the
    // cells again.
    for (qint64 row = h + 1; row <= window.height(); ++row) {
      for (qint64 column = 1; column <= window.width(); ++column) {
        if (window.formula(row, column)) {
          ++formula_below_[static_cast<std::size_t>(column)];
        } else if (window.numeric(row, column)) {
          ++numeric_below_[static_cast<std::size_t>(column)];
        }
      }
    }
    combined_ = window.columns_with(h, words.combined_target);
    classes_ = window.columns_with(h, words.class_target);
    groups_ = window.columns_with(h, words.group_target);
    weekly_ = window.columns_with(h, words.flat_weekly);
  }

  // The matrix candidate for teacher column t and subject column s; `build` is asked whether
  // a candidate of that score and identity prefix is worth building.
  template <typename Wanted>
  std::optional<TeachingAssignmentsStructureCandidate> matrix(qint64 t, qint64 s, bool& found, const Wanted& wanted) {
    std::vector<qint64> selected = selected_rows(t, s);
    if (selected.empty()) return std::nullopt;
    const TargetSelection& selection = selection_of(selected);
    const bool t_target = selection.in_targets[static_cast<std::size_t>(t)] != 0;
    const bool s_target = selection.in_targets[static_cast<std::size_t>(s)] != 0;
    // Teacher and subject columns may themselves carry a title in the rows above, so they are
    // subtracted; at least one other target must remain.
    if (static_cast<qint64>(selection.targets.size()) - t_target - s_target <= 0) return std::nullopt;
    if (selection.blocked) return std::nullopt;
    // Blocks lying only over t, only over s or over exactly those two do no harm and are
    // subtracted. With t = 2 and s = 3, a block over targets 2 and 5 is not subtracted, because it
    // still covers target 5, and the structure is refused.
    const qint64 blocks = selection.narrow_blocks - selection.narrow_blocks_at(t, 0) - selection.narrow_blocks_at(s, 0) -
                          (t == s ? 0 : selection.narrow_blocks_at(std::min(t, s), std::max(t, s)));
    if (blocks > 0) return std::nullopt;

    Sample sample;
    for (qint64 row = h_ + 1; row <= window_.height(); ++row) {
      const qint64 entered = selection.entered_of_row[static_cast<std::size_t>(row)] - (t_target && window_.entered(row, t)) -
                             (s_target && window_.entered(row, s));
      // A data row needs a teacher, a subject and something entered in a remaining target column,
      // so rows with a name but no assignment are not counted.
      if (entered > 0 && window_.filled(row, t) && window_.filled(row, s)) sample.count_row(row);
    }
    if (sample.data_rows == 0) return std::nullopt;
    sample.numeric_cells = selection.numeric_cells - (t_target ? numeric_below_[static_cast<std::size_t>(t)] : 0) -
                           (s_target ? numeric_below_[static_cast<std::size_t>(s)] : 0);
    sample.formula_cells = selection.formula_cells - (t_target ? formula_below_[static_cast<std::size_t>(t)] : 0) -
                           (s_target ? formula_below_[static_cast<std::size_t>(s)] : 0);
    found = true;

    // The three parts stand for the teacher title, the subject title and the target headers, which
    // are certain at this point. Five data rows with numbers under two header rows give 0.6 + 0.1
    // + 0.15 + 0.05 = 0.90; the share for rows is full at ten.
    double score = 0.2 + 0.2 + 0.2;
    score += std::min(0.2, (static_cast<double>(sample.data_rows) / 10.0) * 0.2);
    if (sample.numeric_cells > 0) score += 0.15;
    if (selected.size() == 2) score += 0.05;
    score = std::min(1.0, score);
    // The check comes before the target list, ranges and evidence are built, so a pair that cannot
    // rank costs no allocation for them.
    if (!wanted(score, IdentityPrefix{sheet_index_, h_, selected, sample.first_data_row, t, s})) return std::nullopt;

    std::vector<qint64> targets;
    for (const qint64 column : selection.targets) {
      if (column != t && column != s) targets.push_back(column);
    }
    const auto is_selected = [&](qint64 row) { return std::find(selected.begin(), selected.end(), row) != selected.end(); };
    std::vector<MergedRange> kept;
    for (const MergedRange& range : merged_) {
      // A range is kept when both its first and its last row were selected. With rows 1 and 3
      // selected, a block over rows 1 to 3 stays and one over rows 1 to 2 does not.
      if (is_selected(range.first_row) && is_selected(range.last_row)) kept.push_back(range);
    }
    QStringList evidence{QStringLiteral("teacher_header"), QStringLiteral("subject_header"), QStringLiteral("target_headers"),
                         QStringLiteral("assignment_matrix")};
    evidence.append(sample.numeric_cells > 0 ? QStringLiteral("numeric_density") : QStringLiteral("formula_only_matrix"));
    return TeachingAssignmentsStructureCandidate{.sheet_index = sheet_index_,
                                                 .header_row = h_,
                                                 .target_header_rows = std::move(selected),
                                                 .data_start_row = sample.first_data_row,
                                                 .teacher_column = t,
                                                 .subject_column = s,
                                                 .target_columns = std::move(targets),
                                                 .merged_ranges = std::move(kept),
                                                 .sampled_data_rows = sample.data_rows,
                                                 .sampled_numeric_cells = sample.numeric_cells,
                                                 .sampled_formula_cells = sample.formula_cells,
                                                 .score = score,
                                                 .evidence = evidence,
                                                 .total_column = totals_.size() == 1 && totals_.front() != t &&
                                                                         totals_.front() != s
                                                                     ? std::optional<qint64>(totals_.front())
                                                                     : std::nullopt};
  }

  // In this layout each row is one assignment: a teacher, a subject, a class or group, and a
  // weekly value. The headers all stand in row h, so neither the rows above nor the merged ranges
  // are consulted.
  std::optional<TeachingAssignmentsStructureCandidate> flat(qint64 t, qint64 s, bool& found) const {
    const bool combined_shape = combined_.size() == 1;
    const bool separate_shape = classes_.size() == 1 && groups_.size() == 1;
    // Equal flags mean that both target shapes are present or neither is; in both cases it is
    // unclear which columns name the target, so the row is refused.
    if (combined_shape == separate_shape || weekly_.size() != 1) return std::nullopt;
    const std::vector<qint64> targets = combined_shape ? combined_ : std::vector<qint64>{classes_.front(), groups_.front()};
    std::set<qint64> distinct(targets.begin(), targets.end());
    distinct.insert({t, s, weekly_.front()});
    // Teacher, subject, weekly and target columns must all differ. The combined shape needs 1 + 3
    // = 4 distinct columns and the separate shape 2 + 3 = 5; a header word serving two roles makes
    // the set smaller.
    if (distinct.size() != targets.size() + 3) return std::nullopt;

    Sample sample;
    for (qint64 row = h_ + 1; row <= window_.height(); ++row) {
      const bool target_filled =
          std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return window_.filled(row, column); });
      if (!window_.filled(row, t) || !window_.filled(row, s) || !target_filled || !window_.entered(row, weekly_.front())) continue;
      sample.count_row(row);
      sample.count_cell(window_, row, weekly_.front());
    }
    // Unlike the matrix, this layout needs at least one valid number; weekly cells that hold only
    // formulas or text are not enough.
    if (sample.data_rows == 0 || sample.numeric_cells == 0) return std::nullopt;
    found = true;
    TeachingAssignmentsStructureCandidate candidate{
        .sheet_index = sheet_index_,
        .header_row = h_,
        .target_header_rows = {h_},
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
        .weekly_column = weekly_.front()};
    if (separate_shape) {
      candidate.class_column = classes_.front();
      candidate.group_column = groups_.front();
    }
    return candidate;
  }

 private:
  // The one or two rows above h with the most target titles once t and s are left out (the
  // lower row first among equals), in ascending order; a class row whose total column is
  // labelled Osztály over Csoport brings the group row below it.
  std::vector<qint64> selected_rows(qint64 t, qint64 s) const {
    qint64 best = 0;
    qint64 best_count = 0;
    qint64 second = 0;
    qint64 second_count = 0;
    for (qint64 row = 1; row < h_; ++row) {
      const auto& titles = titles_of_row_[static_cast<std::size_t>(row)];
      if (titles.empty()) continue;
      const qint64 count = static_cast<qint64>(titles.size()) - window_.title(row, t) - (s != t && window_.title(row, s));
      if (count <= 0) continue;
      if (count >= best_count) {
        // The former best row moves to second place instead of being lost.
        second = best;
        second_count = best_count;
        best = row;
        best_count = count;
      } else if (count >= second_count) {
        second = row;
        second_count = count;
      }
    }
    std::vector<qint64> selected;
    if (best > 0) selected.push_back(best);
    if (second > 0) selected.push_back(second);
    std::sort(selected.begin(), selected.end());
    // Applies when a single row was chosen, as when the group row has no titles of its own over
    // the targets. The added row is the next one down, so the list stays ascending.
    if (selected.size() == 1 && selected.front() + 1 < h_ && labelled_class_row_[static_cast<std::size_t>(selected.front())]) {
      selected.push_back(selected.front() + 1);
    }
    return selected;
  }

  // The result depends on the header rows alone, so pairs of t and s that select the same rows
  // share one cached entry. References into a std::map stay valid when more entries are added, so
  // the returned one can be held.
  const TargetSelection& selection_of(const std::vector<qint64>& selected) {
    if (const auto found = selections_.find(selected); found != selections_.end()) return found->second;
    const auto is_selected = [&](qint64 row) { return std::find(selected.begin(), selected.end(), row) != selected.end(); };
    TargetSelection selection;
    selection.in_targets.assign(static_cast<std::size_t>(window_.width() + 1), 0);
    for (const qint64 row : selected) {
      for (const qint64 column : titles_of_row_[static_cast<std::size_t>(row)]) selection.in_targets[static_cast<std::size_t>(column)] = 1;
    }
    // In a merged title only the first cell holds text. A title merged over columns 4 to 6
    // therefore also makes columns 5 and 6 targets, except where one of them is a total column.
    for (const MergedRange& range : merged_) {
      if (range.first_row != range.last_row || !is_selected(range.first_row)) continue;
      for (qint64 column = range.first_column; column <= std::min(range.last_column, window_.width()); ++column) {
        if (total_column_[static_cast<std::size_t>(column)] == 0) selection.in_targets[static_cast<std::size_t>(column)] = 1;
      }
    }
    for (qint64 column = 1; column <= window_.width(); ++column) {
      if (selection.in_targets[static_cast<std::size_t>(column)] == 0) continue;
      selection.targets.push_back(column);
      selection.numeric_cells += numeric_below_[static_cast<std::size_t>(column)];
      selection.formula_cells += formula_below_[static_cast<std::size_t>(column)];
    }
    // Row numbers index this directly; slots up to h stay 0 because only the rows below the header
    // are counted.
    selection.entered_of_row.assign(static_cast<std::size_t>(window_.height() + 1), 0);
    for (qint64 row = h_ + 1; row <= window_.height(); ++row) {
      qint64 entered = 0;
      for (const qint64 column : selection.targets) entered += window_.entered(row, column);
      selection.entered_of_row[static_cast<std::size_t>(row)] = entered;
    }
    // A merge over several rows that touches a selected header row blurs which title belongs to
    // which column. Its damage depends on the targets it covers, so this runs after the target
    // list is complete.
    for (const MergedRange& range : merged_) {
      if (range.first_row == range.last_row) continue;
      if (!std::any_of(selected.begin(), selected.end(), [&](qint64 row) { return range.first_row <= row && row <= range.last_row; })) {
        continue;
      }
      std::vector<qint64> covered;
      for (const qint64 column : selection.targets) {
        if (covers(range, column)) covered.push_back(column);
        // Three covered targets already decide the case, since taking out t and s leaves at least
        // one, so counting further is pointless.
        if (covered.size() > 2) break;
      }
      if (covered.size() > 2) {
        selection.blocked = true;
      } else if (!covered.empty()) {
        ++selection.narrow_blocks;
        // Targets are ascending, so a pair is stored smaller column first, as matrix looks it up.
        // Columns start at 1, which leaves 0 free to mark a block over one column.
        ++selection.narrow_block_columns[{covered.front(), covered.size() == 2 ? covered.back() : 0}];
      }
    }
    return selections_.emplace(selected, std::move(selection)).first->second;
  }

  const Window& window_;
  const std::vector<MergedRange>& merged_;
  qint64 sheet_index_;
  qint64 h_;
  std::vector<qint64> totals_{};
  std::vector<char> total_column_{};
  std::vector<std::vector<qint64>> titles_of_row_{};
  std::vector<char> labelled_class_row_{};
  std::vector<qint64> numeric_below_{};
  std::vector<qint64> formula_below_{};
  std::vector<qint64> combined_{};
  std::vector<qint64> classes_{};
  std::vector<qint64> groups_{};
  std::vector<qint64> weekly_{};
  std::map<std::vector<qint64>, TargetSelection> selections_{};
};

// Here the teachers are the column titles in row h - 1, while class, group and subject label the
// rows and header row h names those columns.
std::optional<TeachingAssignmentsStructureCandidate> transposed_candidate(const Window& window, qint64 sheet_index, qint64 h) {
  if (h < 2) return std::nullopt;
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  const std::vector<qint64> classes = window.columns_with(h, words.class_target);
  const std::vector<qint64> groups = window.columns_with(h, words.group_target);
  const std::vector<qint64> subjects = window.columns_with(h, words.subject);
  const std::vector<qint64> totals = window.columns_with(h, words.total);
  // Each of the four header words has to occur exactly once in the row; a missing or repeated one
  // would leave the column to use open.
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
    // Either a class or a group is enough to say whom the row is about, but a subject is required
    // as well.
    if (!window.filled(row, classes.front()) && !window.filled(row, groups.front())) continue;
    sample.count_targets(window, row, targets);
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

// Judges by position instead of titles: target headers in rows 1 and 2, teacher in column 1,
// subject in column 2, targets from column 4 and data from row 4. A window of fewer than four rows
// cannot hold a data row.
std::optional<TeachingAssignmentsStructureCandidate> legacy_candidate(const Window& window, qint64 sheet_index,
                                                                      const std::vector<MergedRange>& merged) {
  if (window.height() < 4) return std::nullopt;
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  for (qint64 row = 1; row <= 2; ++row) {
    // Teacher and subject titles together in one of the first two rows contradict this layout,
    // where those rows name targets.
    if (!window.columns_with(row, words.teacher).empty() && !window.columns_with(row, words.subject).empty()) return std::nullopt;
  }
  std::set<qint64> targets;
  for (qint64 column = 4; column <= window.width(); ++column) {
    if (window.filled(1, column) || window.filled(2, column)) targets.insert(column);
  }
  for (const MergedRange& range : merged) {
    if (range.first_row != range.last_row || range.first_row > 2) continue;
    // The loop has no limit of its own. It relies on ranges_of having cut the last column to the
    // window's width, since count_targets later reads the window at these columns.
    for (qint64 column = std::max<qint64>(4, range.first_column); column <= range.last_column; ++column) targets.insert(column);
  }
  if (targets.empty()) return std::nullopt;
  for (const MergedRange& range : merged) {
    if (range.first_row == range.last_row || range.first_row > 2) continue;
    // A block that starts in the first two rows and runs downward over a target makes its header
    // unclear, so the sheet is refused. Blocks confined to columns 1 to 3 are tolerated.
    if (std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return covers(range, column); })) return std::nullopt;
  }
  Sample sample;
  for (qint64 row = 4; row <= window.height(); ++row) {
    if (!window.filled(row, 1) || !window.filled(row, 2)) continue;
    sample.count_targets(window, row, targets);
  }
  // Numbers are not required here, so a sheet whose targets hold formulas or text still gives a
  // candidate, at the fixed score of 0.85.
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

// Adds every candidate of one sheet's window to the ranking; a sheet that gives no other
// candidate is tried for the legacy layout.
void rank_sheet_candidates(const Window& window, qint64 sheet_index, const std::vector<MergedRange>& merged, Ranking& ranking,
                           const std::function<void()>& poll) {
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();
  bool found = false;
  const auto offer = [&](std::optional<TeachingAssignmentsStructureCandidate> candidate) {
    if (!candidate) return;
    found = true;
    // The check with the ranking comes after `found` is set: a candidate too weak to be kept still
    // shows that the sheet has a recognisable layout.
    if (ranking.would_keep(candidate->score, prefix_of(*candidate))) ranking.add(std::move(*candidate));
  };
  const auto wanted = [&](double score, const IdentityPrefix& prefix) { return ranking.would_keep(score, prefix); };
  qint64 pairs = 0;
  for (qint64 h = 1; h <= window.height(); ++h) {
    poll();
    // Tried before the title check, because a transposed header row need not contain a teacher
    // title.
    offer(transposed_candidate(window, sheet_index, h));
    const std::vector<qint64> teachers = window.columns_with(h, words.teacher);
    const std::vector<qint64> subjects = window.columns_with(h, words.subject);
    if (teachers.empty() || subjects.empty()) continue;
    // Built once for the row and shared by its pairs, so the column totals and cached selections
    // are not worked out again for each of them.
    TitleRow title_row(window, merged, sheet_index, h);
    for (const qint64 t : teachers) {
      for (const qint64 s : subjects) {
        // One column cannot be teacher and subject at once, even if its title occurs in both word
        // sets.
        if (t == s) continue;
        if (++pairs % CANCEL_POLL_PAIRS == 0) poll();
        offer(title_row.flat(t, s, found));
        // matrix has already asked `wanted` and set `found`, so its result goes straight into the
        // ranking.
        if (auto candidate = title_row.matrix(t, s, found, wanted)) ranking.add(std::move(*candidate));
      }
    }
  }
  // The legacy layout fits by position alone and would accept many tables, so it is tried only
  // after the titled layouts have failed on all rows of this sheet.
  if (!found) offer(legacy_candidate(window, sheet_index, merged));
}

}  // namespace

QString structure_discovery_status_text(StructureDiscoveryStatus status) {
  switch (status) {
    case StructureDiscoveryStatus::Matched: return QStringLiteral("matched");
    case StructureDiscoveryStatus::Ambiguous: return QStringLiteral("ambiguous");
    case StructureDiscoveryStatus::Unknown: return QStringLiteral("unknown");
  }
  // Reached only for a value outside the enumerators and gives a null string.
  return {};
}

// Two candidates with equal identity describe the same table. Score, evidence, merged ranges,
// sampled counts and the total column are not part of it, and the first six members must match
// IdentityPrefix.
TeachingAssignmentsStructureCandidate::Identity TeachingAssignmentsStructureCandidate::identity() const {
  return {sheet_index,    header_row,     target_header_rows, data_start_row, teacher_column,    subject_column,
          target_columns, weekly_column, class_column,       group_column,   teacher_header_row};
}

QString TeachingAssignmentsStructureCandidate::user_summary_hu() const {
  // The sheet index is zero-based and shown plus one, while rows and columns are one-based
  // already. Of the target columns only their number is shown.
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
                                                                              const ImportLimits& given_limits,
                                                                              const CancelPredicate& cancelled, qint64 max_rows) {
  // A value outside 1 to 50 is a mistake in the calling code, not in the workbook, hence a
  // logic_error and no import error.
  if (max_rows < 1 || max_rows > MAX_DISCOVERY_ROWS) throw std::logic_error("TTF discovery may inspect at most 50 rows");
  const ImportLimits limits = checked_limits(given_limits);
  // The window is as wide as the column limit, whatever size the sheet declares, so column numbers
  // mean the same for cells, merged ranges and candidates.
  const qint64 width = limits.max_column_count;
  const auto poll = [&] { poll_cancellation(cancelled); };
  poll();
  XlsxWorkbook workbook = open_xlsx_read_only(evidence, limits);
  SheetMergedRanges merges(evidence);
  Ranking ranking;
  const std::vector<XlsxSheetInfo>& sheets = workbook.worksheets();
  for (std::size_t index = 0; index < sheets.size(); ++index) {
    poll();
    std::vector<std::vector<CellValue>> rows;
    // A filled cell of the window past the column limit is refused: the import would not read it.
    const XlsxSheetVisitor::Beyond refuse_beyond = refusing_cells_beyond_limit(static_cast<qint64>(index) + 1, width);
    try {
      workbook.read_sheet(index, {.dimension = [&](const XlsxDimension&) { return width; },
                                  .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                                    if (row_number > max_rows) return false;
                                    // Row numbers that are skipped are filled with default cells:
                                    // if row 4 follows row 1, rows 2 and 3 are added empty. Index
                                    // and row number stay in step this way, provided the rows
                                    // arrive in ascending order.
                                    rows.resize(static_cast<std::size_t>(row_number),
                                                std::vector<CellValue>(static_cast<std::size_t>(width)));
                                    rows.back() = cells;
                                    return row_number < max_rows;
                                  },
                                  .beyond = [&](qint64 row_number, qint64 column, const CellValue& value) {
                                    // Cells past the column limit matter only inside the window;
                                    // for lower rows the check answers false without refusing.
                                    return row_number <= max_rows && refuse_beyond(row_number, column, value);
                                  },
                                  .cancelled = cancelled});
    } catch (const XlsxSecurityError& failure) {
      // A sheet part that is missing or malformed holds no table that could be found; a
      // limit of the reader keeps its own code.
      if (failure.diagnostic_code() != DiagnosticCode::InvalidZip) throw;
      throw AssignmentStructureInvalidError();
    }
    // Uses the same width and row limit as the cells, so the ranges match the window;
    // legacy_candidate depends on that.
    const std::vector<MergedRange> merged = merges.ranges_of(sheets[index].part_name, width, max_rows, cancelled);
    const Window window(rows, width);
    // The window holds its own copy of what it needs, so the raw cells can be released before the
    // ranking runs.
    rows.clear();
    rank_sheet_candidates(window, static_cast<qint64>(index), merged, ranking, poll);
  }
  std::vector<TeachingAssignmentsStructureCandidate> ranked = ranking.take();
  // The ranking is sorted by score, so weak candidates cannot have pushed out eligible ones.
  // Removing them before the comparison below also means that a runner-up at 0.74 does not make a
  // best score of 0.77 ambiguous.
  std::erase_if(ranked, [](const auto& candidate) { return candidate.score < ELIGIBLE_SCORE; });

  TeachingAssignmentsStructureDiscovery discovery{.scanned_rows = max_rows, .scanned_columns = width};
  // No eligible candidate leaves the result with its initial status and without a match.
  if (ranked.empty()) return discovery;
  // The list is sorted, so the first two entries settle the question. An ambiguous result names no
  // match, but its candidates are handed over below just as for a match.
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
