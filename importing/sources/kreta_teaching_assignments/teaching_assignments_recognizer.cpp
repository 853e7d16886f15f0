/*
 * Scores the first sheet's header candidates against four layouts. One pass looks for a flat or
 * flexible header; a second looks for a transposed one when no flat header was found. The results
 * are then taken in a fixed order: flat, transposed, flexible, and last the contract's own
 * positions. The first layout found returns its score at once, so layouts are not compared by
 * score. Columns are numbered from 1, and 0 in a header struct means not set.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_recognizer.h"

#include "importing/normalization.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"

#include <QMap>

#include <algorithm>

namespace zorvek {

namespace {

// The first sheet's candidate rows by row number; a row that is no candidate is empty.
class Rows {
 public:
  // The map keeps pointers into the sheet's label lists, so the sheet must outlive this object
  // unchanged. Of two candidates with the same row index, the later one wins.
  explicit Rows(const SheetDescriptor& sheet) {
    for (const HeaderCandidate& candidate : sheet.header_candidates) rows_.insert(candidate.row_index, &candidate.column_labels);
  }
  const QMap<qint64, const QStringList*>& all() const { return rows_; }
  bool has(qint64 row) const { return rows_.contains(row); }
  const QStringList* labels(qint64 row) const { return rows_.value(row, nullptr); }

 private:
  QMap<qint64, const QStringList*> rows_{};
};

// Column 0 and columns past the row's end read as empty, which lets short rows be tested freely:
// in a row of three labels, column 3 is labels[2] and column 4 is blank.
QString cell(const QStringList& labels, qint64 column) {
  return column >= 1 && column <= labels.size() ? labels[column - 1] : QString();
}
bool non_blank(const QStringList& labels, qint64 column) { return !normalize_text(cell(labels, column)).display.isEmpty(); }

// Lists each matching column in ascending order, so callers can tell a single header from a
// repeated one by the size. Labels are normalised first, so the words must be in normalised form
// too.
std::vector<qint64> columns_with(const QStringList& labels, const QSet<QString>& words) {
  std::vector<qint64> columns;
  for (qsizetype index = 0; index < labels.size(); ++index) {
    if (words.contains(normalize_header(labels[index]))) columns.push_back(index + 1);
  }
  return columns;
}

struct Fact {
  const char* key;
  bool holds;
  double weight;
  bool counts_as_missing = true;
};

// A key feeds the evidence code, the message key and the missing list, so renaming it changes all
// three. Each layout's weights add up to 1.0; the cap catches a sum that rounding lifts above it.
RecognitionCandidate scored(const SourceContractId& contract, const std::vector<Fact>& facts) {
  double score = 0.0;
  std::vector<RecognitionEvidence> evidence;
  QStringList missing;
  for (const Fact& fact : facts) {
    const QString key = QString::fromLatin1(fact.key);
    if (fact.holds) {
      score += fact.weight;
      evidence.push_back(recognition_evidence(QStringLiteral("structure.") + key, fact.weight,
                                              QStringLiteral("import.ttf.recognition.") + key, true));
    } else if (fact.counts_as_missing) {
      missing.append(key);
    }
  }
  return recognition_candidate(contract, std::min(score, 1.0), std::move(evidence), missing);
}

struct FlatHeader {
  qint64 row = 0;
  qint64 teacher = 0;
  qint64 subject = 0;
  std::vector<qint64> targets{};
  qint64 weekly = 0;
};
struct FlexibleHeader {
  qint64 row = 0;
  qint64 teacher = 0;
  qint64 subject = 0;
};
struct TransposedHeader {
  qint64 row = 0;
  qint64 class_column = 0;
  qint64 group_column = 0;
  qint64 subject = 0;
  qint64 total = 0;
  std::vector<qint64> teachers{};
};

}  // namespace

TeachingAssignmentsRecognizer::TeachingAssignmentsRecognizer(TeachingAssignmentsSourceContract contract, double minimum_score)
    : contract_(std::move(contract)), minimum_score_(minimum_score) {}

QString TeachingAssignmentsRecognizer::recognizer_id() const {
  return source_kind_text(contract_.contract_id.source_kind) + QStringLiteral(".v") + contract_.contract_id.contract_version;
}

RecognitionCandidate TeachingAssignmentsRecognizer::recognize(const WorkbookDescriptor& descriptor) const {
  if (descriptor.sheets.empty()) return recognition_candidate(contract_.contract_id, 0.0, {}, {QStringLiteral("first_sheet")});
  const SheetDescriptor& sheet = descriptor.sheets.front();
  const Rows rows(sheet);
  const TeachingAssignmentHeaderWords& words = teaching_assignment_header_words();

  std::optional<FlatHeader> flat;
  std::optional<FlexibleHeader> flexible;
  for (auto it = rows.all().cbegin(); it != rows.all().cend(); ++it) {
    const QStringList& labels = *it.value();
    const auto teachers = columns_with(labels, words.teacher);
    const auto subjects = columns_with(labels, words.subject);
    const auto combined = columns_with(labels, words.combined_target);
    const auto classes = columns_with(labels, words.class_target);
    const auto groups = columns_with(labels, words.group_target);
    const auto weekly = columns_with(labels, words.flat_weekly);
    const bool combined_shape = combined.size() == 1;
    const bool split_shape = classes.size() == 1 && groups.size() == 1;
    // The target must be named in exactly one of two ways. If a combined column stands beside a
    // class and a group column, both shapes hold, the comparison is false and the row can still
    // pass as flexible.
    if (teachers.size() == 1 && subjects.size() == 1 && weekly.size() == 1 && combined_shape != split_shape) {
      flat = FlatHeader{.row = it.key(),
                        .teacher = teachers.front(),
                        .subject = subjects.front(),
                        .targets = combined_shape ? combined : std::vector<qint64>{classes.front(), groups.front()},
                        .weekly = weekly.front()};
      break;
    }
    // Repeated headers are accepted here and the first column of each is used. The break also ends
    // the search for a flat header further down.
    if (!teachers.empty() && !subjects.empty()) {
      flexible = FlexibleHeader{.row = it.key(), .teacher = teachers.front(), .subject = subjects.front()};
      break;
    }
  }

  std::optional<TransposedHeader> transposed;
  // Runs even after a flexible header was found, because a transposed match is preferred to it
  // below.
  if (!flat) {
    for (auto it = rows.all().cbegin(); it != rows.all().cend(); ++it) {
      if (it.key() < 2) continue;
      const QStringList& labels = *it.value();
      const auto classes = columns_with(labels, words.class_target);
      const auto groups = columns_with(labels, words.group_target);
      const auto subjects = columns_with(labels, words.subject);
      const auto totals = columns_with(labels, words.total);
      if (classes.size() != 1 || groups.size() != 1 || subjects.size() != 1 || totals.size() != 1) continue;
      std::vector<qint64> teachers;
      // Null when the row above is no candidate; teachers then stays empty and the search moves to
      // the next row.
      if (const QStringList* above = rows.labels(it.key() - 1)) {
        for (qint64 column = 1; column <= above->size(); ++column) {
          // Text above the four fixed columns is no teacher. With class 1, group 2, subject 3 and
          // total 6, names above columns 4 and 5 give teachers {4, 5}.
          const bool taken = column == classes.front() || column == groups.front() || column == subjects.front() ||
                             column == totals.front();
          if (!taken && non_blank(*above, column)) teachers.push_back(column);
        }
      }
      if (teachers.empty()) continue;
      transposed = TransposedHeader{.row = it.key(),
                                    .class_column = classes.front(),
                                    .group_column = groups.front(),
                                    .subject = subjects.front(),
                                    .total = totals.front(),
                                    .teachers = std::move(teachers)};
      break;
    }
  }

  const auto data_row_exists = [&](qint64 header_row, const auto& is_data_row) {
    // upperBound() starts after the header row, so a header cannot count as its own data. Rows
    // that are no candidates are not seen.
    for (auto it = rows.all().upperBound(header_row); it != rows.all().cend(); ++it) {
      if (is_data_row(*it.value())) return true;
    }
    return false;
  };

  if (flat) {
    // A data row must reach the rightmost header column: with teacher 1, subject 2, targets 3 and
    // 4 and weekly 5, a row of four labels does not count.
    qint64 widest = std::max({flat->teacher, flat->subject, flat->weekly});
    for (const qint64 column : flat->targets) widest = std::max(widest, column);
    const bool data = data_row_exists(flat->row, [&](const QStringList& labels) {
      return labels.size() >= widest && non_blank(labels, flat->teacher) && non_blank(labels, flat->subject) &&
             non_blank(labels, flat->weekly) &&
             std::any_of(flat->targets.begin(), flat->targets.end(), [&](qint64 column) { return non_blank(labels, column); });
    });
    // The match has already proven the four header facts, so the score is 1.0 with a data row and
    // 0.8 without, below the default minimum of 0.85.
    return scored(contract_.contract_id, {{"teacher_header", true, 0.2},
                                          {"subject_header", true, 0.2},
                                          {"flat_target_header", true, 0.2},
                                          {"weekly_hours_header", true, 0.2},
                                          {"row_assignments", data, 0.2}});
  }
  if (transposed) {
    qint64 widest = std::max({transposed->class_column, transposed->group_column, transposed->subject, transposed->total});
    for (const qint64 column : transposed->teachers) widest = std::max(widest, column);
    // Class or group may be blank but not both, and at least one teacher column must be filled.
    const bool data = data_row_exists(transposed->row, [&](const QStringList& labels) {
      return labels.size() >= widest && non_blank(labels, transposed->subject) &&
             (non_blank(labels, transposed->class_column) || non_blank(labels, transposed->group_column)) &&
             std::any_of(transposed->teachers.begin(), transposed->teachers.end(),
                         [&](qint64 column) { return non_blank(labels, column); });
    });
    return scored(contract_.contract_id, {{"teacher_headers", true, 0.25},
                                          {"subject_header", true, 0.2},
                                          {"class_group_headers", true, 0.2},
                                          {"transposed_matrix", true, 0.2},
                                          {"row_assignments", data, 0.15}});
  }
  if (flexible) {
    // Any filled column above the header row becomes a target, whichever candidate row it is in.
    // If the header is the first candidate, the set stays empty, the data test fails with it and
    // the score is 0.25 + 0.25 = 0.5.
    QSet<qint64> targets;
    for (auto it = rows.all().cbegin(); it != rows.all().cend() && it.key() < flexible->row; ++it) {
      for (qint64 column = 1; column <= it.value()->size(); ++column) {
        if (column != flexible->teacher && column != flexible->subject && non_blank(*it.value(), column)) targets.insert(column);
      }
    }
    const bool data = data_row_exists(flexible->row, [&](const QStringList& labels) {
      return non_blank(labels, flexible->teacher) && non_blank(labels, flexible->subject) &&
             std::any_of(targets.begin(), targets.end(), [&](qint64 column) { return non_blank(labels, column); });
    });
    return scored(contract_.contract_id, {{"teacher_header", true, 0.25},
                                          {"subject_header", true, 0.25},
                                          {"target_headers", !targets.isEmpty(), 0.25},
                                          {"assignment_matrix", data, 0.25}});
  }

  const qint64 teacher = contract_.teacher_column;
  const qint64 subject = contract_.subject_column;
  const qint64 first_target = contract_.target_start_column;
  // A named object, so that the references below stay valid when a header row is no candidate and
  // reads as having no labels.
  const QStringList empty;
  const QStringList& class_row = rows.has(contract_.class_header_row) ? *rows.labels(contract_.class_header_row) : empty;
  const QStringList& group_row = rows.has(contract_.group_header_row) ? *rows.labels(contract_.group_header_row) : empty;
  const auto any_target = [&](const QStringList& labels) {
    for (qint64 column = first_target; column <= labels.size(); ++column) {
      if (non_blank(labels, column)) return true;
    }
    return false;
  };
  // A count of 0 does not fail the test; any other count must reach the first data row or the
  // first target column.
  const bool dimensions = (sheet.row_count_estimate == 0 || sheet.row_count_estimate >= contract_.data_start_row) &&
                          (sheet.column_count == 0 || sheet.column_count >= first_target);
  // The size test keeps an absent class row from passing, since its empty label list would read as
  // blank in both columns.
  const bool leading_blank = class_row.size() >= 2 && !non_blank(class_row, teacher) && !non_blank(class_row, subject);
  const bool target_headers = any_target(class_row) || any_target(group_row);
  bool matrix = false;
  for (auto it = rows.all().lowerBound(contract_.data_start_row); it != rows.all().cend() && !matrix; ++it) {
    const QStringList& labels = *it.value();
    matrix = labels.size() >= first_target && non_blank(labels, teacher) && non_blank(labels, subject) && any_target(labels);
  }
  // This fact and the next also hold when their row is no candidate. They weigh 0.05 each and are
  // not reported as missing, so the other four reach 0.9 alone.
  const bool spacer = !rows.has(contract_.data_start_row - 1);
  const bool group_shape = !rows.has(contract_.group_header_row) ||
                           (group_row.size() >= first_target && !non_blank(group_row, teacher) && !non_blank(group_row, subject));
  return scored(contract_.contract_id, {{"dimensions", dimensions, 0.2},
                                        {"leading_header_blank", leading_blank, 0.2},
                                        {"target_headers", target_headers, 0.25},
                                        {"assignment_matrix", matrix, 0.25},
                                        {"spacer_row", spacer, 0.05, false},
                                        {"group_header_shape", group_shape, 0.05, false}});
}

DetectionRegistry build_teaching_assignments_registry() {
  DetectionRegistry registry(0.05);
  registry.register_recognizer(std::make_shared<TeachingAssignmentsRecognizer>());
  return registry;
}

DetectionRegistry build_wave_c_source_registry() {
  DetectionRegistry registry(0.05);
  for (const MasterDataSourceContract& contract : ALL_MASTER_DATA_CONTRACTS) {
    registry.register_recognizer(std::make_shared<MasterDataRecognizer>(contract, 0.7));
  }
  // Uses the constructor's defaults, as build_teaching_assignments_registry() does, so a change to
  // the default contract or minimum score reaches both registries.
  registry.register_recognizer(std::make_shared<TeachingAssignmentsRecognizer>());
  return registry;
}

}  // namespace zorvek
