#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_contracts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// How a group name names its classes; the text is also the confidence of a suggestion.
enum class GroupClassPatternKind { ExplicitSingle, ExplicitMulti, CompactMulti, GradeWide, GradeRange, LowConfidence, None };
QString group_class_pattern_text(GroupClassPatternKind kind);

// The timetable context of a class: two classes can share a group only within one context.
struct ProjectClassContext {
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};

  QString key() const;  // the three ids joined by "|"
  friend bool operator==(const ProjectClassContext&, const ProjectClassContext&) = default;
  friend auto operator<=>(const ProjectClassContext&, const ProjectClassContext&) = default;
};

struct ProjectClassIndexEntry {
  QString class_id{};
  QString display_name{};
  QString code{};
  int grade = 0;      // 1 to 13
  QString section{};  // upper-case ASCII letters (one, or a run such as NY for 9.NY), or empty
  // Whether the class belongs to its grade's grade-wide groups: not when its own grade label
  // names something else, as "Nyelvi előkészítő" does for 9.NY.
  bool in_grade = true;
  ProjectClassContext context{};
  QStringList aliases{};
  int sort_order = 0;

  QString canonical_token() const { return QString::number(grade) + section; }
  friend bool operator==(const ProjectClassIndexEntry&, const ProjectClassIndexEntry&) = default;
};

// The active classes of a project that have a grade and a complete, active timetable context,
// in index order (grade, section, sort order, folded name, id). The maps hold positions in
// `entries`, each list in index order.
struct ProjectClassIndex {
  std::vector<ProjectClassIndexEntry> entries{};
  QHash<QString, std::size_t> by_id{};
  std::map<std::pair<int, QString>, std::vector<std::size_t>> by_token{};  // entries with a section
  std::map<int, std::vector<std::size_t>> by_grade{};  // classes of each grade (in_grade)

  const ProjectClassIndexEntry* find(const QString& class_id) const;
};

struct ParsedGroupClassMarker {
  GroupClassPatternKind pattern_kind = GroupClassPatternKind::None;
  std::optional<int> grade{};
  QStringList sections{};
  QString normalized_marker{};
  QString matched_text{};
  qsizetype span_start = -1;
  qsizetype span_end = -1;
  QString low_confidence_reason{};
  std::vector<int> grades{};
  std::vector<std::pair<int, QString>> class_tokens{};
  friend bool operator==(const ParsedGroupClassMarker&, const ParsedGroupClassMarker&) = default;
};

// What the marker of a group name says about its classes. A suggestion carries it for one row,
// a bucket for all the rows that read alike, so both offer the same choice.
struct GroupClassEvidence {
  QStringList candidate_class_ids{};
  GroupClassPatternKind pattern_kind = GroupClassPatternKind::None;
  QString normalized_marker{};
  QString user_message{};
  QString evidence_summary{};
  std::optional<ProjectClassContext> compatible_context{};
  bool accept_all_eligible = false;
  bool has_competing_alternative = false;

  QString confidence() const { return group_class_pattern_text(pattern_kind); }
  bool requires_explicit_approval() const { return true; }
  QString class_id() const { return candidate_class_ids.size() == 1 ? candidate_class_ids.front() : QString(); }
  friend bool operator==(const GroupClassEvidence&, const GroupClassEvidence&) = default;
};

struct GroupClassSuggestion : GroupClassEvidence {
  QString source_group_row_id{};

  QString suggestion_id() const;
  QStringList source_row_ids() const { return {source_group_row_id}; }
  friend bool operator==(const GroupClassSuggestion&, const GroupClassSuggestion&) = default;
};

// All rows whose names point to the same classes in the same way: one approvable suggestion.
struct GroupClassSuggestionBucket : GroupClassEvidence {
  QStringList source_row_ids{};  // sorted, unique

  QString bucket_id() const;
  QString suggestion_id() const { return bucket_id(); }
  QString evidence_kind() const { return QStringLiteral("name_class_marker"); }
  friend bool operator==(const GroupClassSuggestionBucket&, const GroupClassSuggestionBucket&) = default;
};

// Compatibility decomposition, combining marks removed, upper case: 9.á and 9.A fold alike.
QString fold_marker_text(const QString& value);

ProjectClassIndex build_project_class_index(const ProjectAggregate& project);

// The class marker of a group name. The index only limits the lone-grade rule: a bare number
// counts as a grade only when the index has classes of that grade.
ParsedGroupClassMarker parse_group_class_marker(const QString& value, const ProjectClassIndex* index = nullptr);

// True when every class is in the index and all share one timetable context; false for none.
bool are_group_classes_compatible(const QStringList& class_ids, const ProjectClassIndex& index);

using GroupClassCandidateSets = std::vector<std::pair<ProjectClassContext, QStringList>>;

// The marker and its candidate class sets, one per context that covers it, ascending by
// context key. The sets are evidence only; they never decide which group a row is.
std::pair<ParsedGroupClassMarker, GroupClassCandidateSets> resolve_group_class_marker_candidates(
    const QString& value, const ProjectAggregate& project, const ProjectClassIndex* index = nullptr);

// Review-only suggestions for the rows of a groups sheet (the payload field "name"), sorted.
std::vector<GroupClassSuggestion> build_group_class_suggestions(const std::vector<ParsedRecord>& records,
                                                                const ProjectAggregate& project,
                                                                const ProjectClassIndex* index = nullptr);

std::vector<GroupClassSuggestionBucket> build_group_class_suggestion_buckets(
    const std::vector<GroupClassSuggestion>& suggestions);

}  // namespace zorvek
