/*
 * Turns resolved assignment records into at most one assignment per key and reports what it merged
 * or refused. The first pass over the records notes who claims each cell and groups them by key
 * and by the key without profile and week mode. Only when all records are seen are the conflicting
 * keys known, so summing waits for a last pass that skips them. That pass relies on records built
 * through the checking function, which guarantees distinct cells, positive amounts and filled ids.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace zorvek::aggregation {

namespace {

using Severity = DiagnosticSeverity;
using Scope = DiagnosticScope;
using Key = ResolvedTeachingAssignment::Key;
using BaseKey = ResolvedTeachingAssignment::BaseKey;

// The callers here pass a cell id, or nothing when the finding concerns no single cell, and it
// lands in source_row_id unchanged.
ImportDiagnostic plan_finding(const char* code, Severity severity, const char* message_key,
                              std::optional<QString> row = std::nullopt, ImportItems details = {}) {
  return diagnostic(QString::fromLatin1(code), severity, Scope::Plan, QString::fromLatin1(message_key),
                    {.source_row_id = std::move(row), .details = std::move(details)});
}

// The weekly amount of one key's records.
qint64 summed_half_units(const std::vector<const ResolvedTeachingAssignment*>& records) {
  if (!records.front()->group_id) {
    qint64 sum = 0;
    for (const auto* record : records) sum += record->weekly_half_units;
    return sum;
  }
  // A shared group's lesson that the export repeats in every source class's column of the
  // same row is one lesson: each row counts its largest amount.
  std::map<QString, qint64> largest_of_row;
  // Amounts of records that span several rows or have a cell id of another form; no single row can
  // be compared for them, so they count in full.
  qint64 apart = 0;
  for (const auto* record : records) {
    std::set<QString> rows;
    bool every_cell_has_row = true;
    for (const QString& cell : record->source_cell_ids) {
      if (const auto row = source_row_of_cell(cell)) {
        rows.insert(*row);
      } else {
        every_cell_has_row = false;
      }
    }
    if (rows.size() == 1 && every_cell_has_row) {
      // A new row starts at 0, so the first positive amount replaces it. With 4 from S1!D12, 4
      // from S1!E12 and 2 from S1!D15, row S1!12 keeps 4 and S1!15 keeps 2, which sums to 6 and
      // not 10.
      qint64& largest = largest_of_row[*rows.begin()];
      largest = std::max(largest, record->weekly_half_units);
    } else {
      apart += record->weekly_half_units;
    }
  }
  qint64 sum = apart;
  for (const auto& [row, amount] : largest_of_row) sum += amount;
  return sum;
}

}  // namespace

Key ResolvedTeachingAssignment::key() const {
  // A missing group becomes an empty string. This cannot collide with a real group, because
  // resolved_teaching_assignment refuses an empty group id.
  return {teacher_id, subject_id, class_id, group_id.value_or(QString()), schedule_profile_id, week_mode};
}

BaseKey ResolvedTeachingAssignment::base_key() const { return {teacher_id, subject_id, class_id, group_id.value_or(QString())}; }

ResolvedTeachingAssignment resolved_teaching_assignment(ResolvedTeachingAssignment fields) {
  fields.source_cell_ids.sort();
  fields.source_cell_ids.removeDuplicates();
  if (fields.source_cell_ids.isEmpty()) throw std::logic_error("a resolved teaching assignment needs a source cell");
  if (fields.weekly_half_units <= 0) throw std::logic_error("a resolved teaching assignment needs a positive amount");
  // Compared after repeats are removed: three listed cells of which two are equal need a count of
  // 2 at least.
  if (fields.source_item_count < fields.source_cell_ids.size()) {
    throw std::logic_error("a resolved teaching assignment counts fewer items than cells");
  }
  if (fields.teacher_id.isEmpty() || fields.subject_id.isEmpty() || fields.class_id.isEmpty() ||
      fields.schedule_profile_id.isEmpty() || fields.week_mode.isEmpty() || (fields.group_id && fields.group_id->isEmpty())) {
    throw std::logic_error("a resolved teaching assignment needs its ids and week mode");
  }
  return fields;
}

// Information entries do not block. A blocked result can still hold the assignments of unaffected
// keys, so a filled list alone does not mean success.
bool TeachingAssignmentAggregationResult::blocked() const {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const ImportDiagnostic& item) { return item.severity == Severity::Error; });
}

std::optional<QString> source_row_of_cell(const QString& source_cell_id) {
  // The greedy first part runs to the last exclamation mark, so "A!B!C7" gives "A!B!7". Lowercase
  // columns and rows with a leading zero do not match.
  static const QRegularExpression FORM(QStringLiteral("^(.+)!([A-Z]+)([1-9][0-9]*)$"));
  const QRegularExpressionMatch match = FORM.match(source_cell_id);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1) + u'!' + match.captured(3);
}

TeachingAssignmentAggregationResult aggregate_teaching_assignments(const std::vector<ResolvedTeachingAssignment>& assignments,
                                                                   qint64 max_weekly_half_units) {
  if (max_weekly_half_units < 1) throw std::logic_error("the weekly bound of an assignment must be positive");
  std::vector<ImportDiagnostic> diagnostics;
  QHash<QString, Key> owner_of_cell;
  std::set<Key> claimed_twice;
  std::map<Key, std::vector<const ResolvedTeachingAssignment*>> records_of_key;
  std::map<BaseKey, std::set<std::pair<QString, QString>>> variants_of_base;
  for (const ResolvedTeachingAssignment& record : assignments) {
    const Key key = record.key();
    for (const QString& cell : record.source_cell_ids) {
      const auto owner = owner_of_cell.constFind(cell);
      if (owner == owner_of_cell.cend()) {
        owner_of_cell.insert(cell, key);
        continue;
      }
      // The first claimer stays the owner, so each later claim is reported against it and both
      // keys are dropped, even when the two are the same key.
      claimed_twice.insert(*owner);
      claimed_twice.insert(key);
      diagnostics.push_back(plan_finding("assignment_duplicate_source_cell", Severity::Error, "import.ttf.duplicate_source_cell", cell));
    }
    // The pointers refer into the caller's vector, which must stay unchanged until the last pass
    // is done.
    records_of_key[key].push_back(&record);
    variants_of_base[record.base_key()].emplace(record.schedule_profile_id, record.week_mode);
  }
  std::set<Key> incompatible;
  for (const auto& [base, variants] : variants_of_base) {
    if (variants.size() < 2) continue;
    for (const auto& [profile, week_mode] : variants) {
      // The parts must follow the order used in key(), or the lookup below would miss. Every
      // variant is dropped, since none is preferred: two week modes give one finding with
      // variant_count 2 and no assignment.
      incompatible.insert({std::get<0>(base), std::get<1>(base), std::get<2>(base), std::get<3>(base), profile, week_mode});
    }
    diagnostics.push_back(plan_finding("assignment_duplicate_conflict", Severity::Error,
                                       "import.ttf.duplicate_profile_or_week_conflict", std::nullopt,
                                       {{QStringLiteral("variant_count"), static_cast<qint64>(variants.size())}}));
  }
  TeachingAssignmentAggregationResult result;
  for (const auto& [key, records] : records_of_key) {
    if (claimed_twice.contains(key) || incompatible.contains(key)) continue;
    const qint64 sum = summed_half_units(records);
    QStringList cells;
    qint64 count = 0;
    for (const auto* record : records) {
      cells.append(record->source_cell_ids);
      count += record->source_item_count;
    }
    cells.sort();
    cells.removeDuplicates();
    // The bound itself is allowed: with 80, a sum of 80 passes and 81 is refused.
    if (sum > max_weekly_half_units) {
      diagnostics.push_back(plan_finding("assignment_limit_exceeded", Severity::Error, "import.ttf.aggregate_limit_exceeded",
                                         cells.front(),
                                         {{QStringLiteral("source_item_count"), count}, {QStringLiteral("weekly_half_units"), sum}}));
      continue;
    }
    // Records of one key agree in all ids and the week mode, so the first can stand for them; only
    // cells, amount and count differ. The list is never empty, as a key enters the map together
    // with a record.
    ResolvedTeachingAssignment merged = *records.front();
    merged.source_cell_ids = cells;
    merged.weekly_half_units = sum;
    merged.source_item_count = count;
    // Counts items, not records, so a single record that already stands for two items is reported
    // too.
    if (count > 1) {
      diagnostics.push_back(plan_finding("assignment_duplicate_aggregated", Severity::Information, "import.ttf.duplicate_aggregated",
                                         cells.front(),
                                         {{QStringLiteral("source_cell_count"), static_cast<qint64>(cells.size())},
                                          {QStringLiteral("source_item_count"), count},
                                          {QStringLiteral("weekly_half_units"), sum}}));
    }
    result.assignments.push_back(std::move(merged));
  }
  result.diagnostics = sorted_diagnostics(std::move(diagnostics));
  return result;
}

}  // namespace zorvek::aggregation
