/*
 * Matches each parsed workbook cell to the project's ids and records an issue for whatever it
 * cannot place. The lookup tables are built once per call from the entities, evidence and
 * decisions; each cell then looks up its names there, takes a missing class from its group, and
 * has the class's profile and the group's classes checked. A cell ends as one assignment or as at
 * least one issue, and a failing cell does not stop the others, so a result can hold both. Both
 * lists are sorted at the end by content instead of by reading order.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"

#include "importing/class_identity.h"
#include "importing/normalization.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <variant>

namespace zorvek {

namespace {

using aggregation::ResolvedTeachingAssignment;
using Type = AssignmentEntityType;

// Sorting makes the suggestions of an issue independent of the input order; dropping duplicates
// lets the size of the list tell a unique target from an ambiguous one.
QStringList distinct_sorted(QStringList ids) {
  ids.sort();
  ids.removeDuplicates();
  return ids;
}

// The other outcome of a lookup than a target id. The suggestions are the ids that were found,
// which for assignment_target_missing can be inactive or unknown ones.
struct Failure {
  QString code;
  QStringList suggestions;
};
using Outcome = std::variant<QString, Failure>;

class Indexes {
 public:
  Indexes(const std::vector<AssignmentEntity>& entities, const std::vector<AssignmentExactEvidence>& evidence,
          const std::vector<AssignmentExplicitDecision>& decisions) {
    // A later entity with the same type and id replaces the earlier one. The names are therefore
    // taken from entities_ below and not from the input, or a replaced display name would still
    // match.
    for (const AssignmentEntity& entity : entities) entities_.insert_or_assign({entity.entity_type, entity.target_id}, entity);
    for (const auto& [key, entity] : entities_) {
      // Inactive entities get no name entry but stay in entities_. Two active entities whose names
      // share a form end in one list, which resolve reports instead of choosing.
      if (entity.active) names_[{key.first, form(key.first, entity.display_name)}].append(entity.target_id);
    }
    for (auto& [key, ids] : names_) ids = distinct_sorted(ids);
    for (const AssignmentExactEvidence& item : evidence) {
      evidence_[{item.entity_type, form(item.entity_type, item.source_value)}].append(item.target_id);
    }
    // Several pieces of evidence for the same target count as one, so repeated agreement is not
    // ambiguity.
    for (auto& [key, ids] : evidence_) ids = distinct_sorted(ids);
    for (const AssignmentExplicitDecision& decision : decisions) {
      // Each decision is filed under its cell, and one with a source value under that value too: a
      // class decision made for "7/A" in one cell also answers "7.a" in another.
      by_cell_[{decision.source_cell_id, decision.entity_type}].append(decision.target_id);
      if (!decision.source_value.isEmpty()) {
        by_value_[{decision.entity_type, form(decision.entity_type, decision.source_value)}].append(decision.target_id);
      }
    }
  }

  // A workbook repeats few distinct names in many cells: each is keyed once per call, a class
  // by the rule of class identity, any other name by its comparison form.
  QString form(Type type, const QString& text) const {
    // The same text can have different keys as a class and as another name, hence one cache for
    // each rule.
    QHash<QString, QString>& forms = type == Type::Class ? class_forms_ : name_forms_;
    const auto known = forms.constFind(text);
    if (known != forms.cend()) return *known;
    return *forms.insert(text, assignment_value_key(type, text));
  }

  // The pointer leads into entities_, which is not changed after construction, so it stays valid
  // as long as the Indexes object lives.
  const AssignmentEntity* active(Type type, const QString& id) const {
    const auto found = entities_.find({type, id});
    return found != entities_.end() && found->second.active ? &found->second : nullptr;
  }
  const AssignmentEntity* any(Type type, const QString& id) const {
    const auto found = entities_.find({type, id});
    return found != entities_.end() ? &found->second : nullptr;
  }

  // The first source that knows the value settles it, even by failing: evidence for an inactive
  // target gives assignment_target_missing although a unique active name would match further down.
  Outcome resolve(Type type, const QString& value, const QString& cell) const {
    const QString value_form = form(type, value);
    // Decisions for the cell and for the value are pooled, and neither outranks the other: the
    // same id from both is one answer, different ids are ambiguous.
    QStringList decided = listed(by_cell_, {cell, type});
    decided.append(listed(by_value_, {type, value_form}));
    decided = distinct_sorted(decided);
    if (!decided.isEmpty()) {
      if (decided.size() > 1) return Failure{QStringLiteral("assignment_explicit_ambiguous"), decided};
      // Decisions and evidence are filed without a look at the entities, so whether the target
      // exists and is active is tested here.
      if (active(type, decided.front()) == nullptr) return Failure{QStringLiteral("assignment_target_missing"), decided};
      return decided.front();
    }
    const QStringList evidenced = listed(evidence_, {type, value_form});
    if (!evidenced.isEmpty()) {
      if (evidenced.size() == 1 && active(type, evidenced.front()) != nullptr) return evidenced.front();
      // Inactive targets count as well: evidence for one active and one inactive id is ambiguous,
      // not a match for the active one.
      if (evidenced.size() > 1) return Failure{QStringLiteral("assignment_identity_ambiguous"), evidenced};
      return Failure{QStringLiteral("assignment_target_missing"), evidenced};
    }
    const QStringList named = listed(names_, {type, value_form});
    // No test for activity is needed, as names_ holds active entities only.
    if (named.size() == 1) return named.front();
    if (named.size() > 1) return Failure{QStringLiteral("assignment_name_suggestion"), named};
    return Failure{QStringLiteral("assignment_identity_unresolved"), {}};
  }

 private:
  template <typename Map>
  static QStringList listed(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : QStringList();
  }

  std::map<std::pair<Type, QString>, AssignmentEntity> entities_;
  std::map<std::pair<Type, QString>, QStringList> names_;
  std::map<std::pair<Type, QString>, QStringList> evidence_;
  std::map<std::pair<QString, Type>, QStringList> by_cell_;
  std::map<std::pair<Type, QString>, QStringList> by_value_;
  // Filled from the const method form, so even const use of one object writes to it and must not
  // happen from several threads at once.
  mutable QHash<QString, QString> class_forms_;
  mutable QHash<QString, QString> name_forms_;
};

bool has_error(const TeachingAssignmentCell& cell) {
  return std::any_of(cell.diagnostics.begin(), cell.diagnostics.end(),
                     [](const ImportDiagnostic& item) { return item.severity == DiagnosticSeverity::Error; });
}

}  // namespace

QString assignment_entity_type_text(AssignmentEntityType type) {
  switch (type) {
    case Type::Teacher: return QStringLiteral("teacher");
    case Type::Subject: return QStringLiteral("subject");
    case Type::Class: return QStringLiteral("class");
    case Type::Group: return QStringLiteral("group");
  }
  return {};
}

QString assignment_value_key(AssignmentEntityType type, const QString& value) {
  return type == Type::Class ? class_identity_key(value) : normalize_text(value).comparison;
}

QString assignment_evidence_kind_text(AssignmentEvidenceKind kind) {
  switch (kind) {
    case AssignmentEvidenceKind::Ledger: return QStringLiteral("ledger");
    case AssignmentEvidenceKind::Stable: return QStringLiteral("stable");
    case AssignmentEvidenceKind::SamePlan: return QStringLiteral("same_plan");
    case AssignmentEvidenceKind::Explicit: return QStringLiteral("explicit");
  }
  return {};
}

TeachingAssignmentResolutionResult resolve_teaching_assignments(const std::vector<TeachingAssignmentCell>& source_assignments,
                                                                const std::vector<AssignmentEntity>& entities,
                                                                const std::vector<AssignmentExactEvidence>& exact_evidence,
                                                                const std::vector<AssignmentExplicitDecision>& explicit_decisions) {
  const Indexes index(entities, exact_evidence, explicit_decisions);
  TeachingAssignmentResolutionResult result;
  const auto issue = [&](const QString& cell, Type type, const QString& code, QStringList suggestions = {}) {
    result.issues.push_back({.source_cell_id = cell, .entity_type = type, .code = code, .suggested_target_ids = std::move(suggestions)});
  };
  for (const TeachingAssignmentCell& cell : source_assignments) {
    const QString& id = cell.source_cell_id;
    // Covers every source error, whichever field it concerns, with one issue filed under the
    // class. It also guarantees the weekly count that is dereferenced when the assignment is
    // built.
    if (!cell.weekly_half_units || has_error(cell)) {
      issue(id, Type::Class, QStringLiteral("assignment_source_invalid"));
      continue;
    }
    std::vector<std::pair<Type, QString>> values{{Type::Teacher, cell.teacher_name}, {Type::Subject, cell.subject_name}};
    if (!cell.class_name.isEmpty()) values.emplace_back(Type::Class, cell.class_name);
    if (cell.group_name && !cell.group_name->isEmpty()) values.emplace_back(Type::Group, *cell.group_name);
    std::map<Type, QString> resolved;
    bool complete = true;
    // The loop goes on after a failure, so a cell with an unknown teacher and an unknown class
    // reports both in one run.
    for (const auto& [type, value] : values) {
      Outcome outcome = index.resolve(type, value, id);
      if (auto* failure = std::get_if<Failure>(&outcome)) {
        issue(id, type, failure->code, failure->suggestions);
        complete = false;
      } else {
        resolved[type] = std::get<QString>(outcome);
      }
    }
    if (!complete) continue;
    const bool has_group = resolved.contains(Type::Group);
    // resolve returns only ids found active, so the lookup succeeds whenever has_group is set; the
    // code below dereferences group on that ground.
    const AssignmentEntity* group = has_group ? index.any(Type::Group, resolved[Type::Group]) : nullptr;
    if (has_group && !resolved.contains(Type::Class)) {
      // With a group but no class, the first source class is taken: sources c1 and c2 give c1. The
      // list must not be sorted here, because its first place has a meaning.
      QStringList sources = group->source_class_ids;
      sources.removeDuplicates();
      if (sources.isEmpty()) {
        issue(id, Type::Group, QStringLiteral("assignment_group_class_ambiguous"), {group->target_id});
        continue;
      }
      if (index.active(Type::Class, sources.front()) == nullptr) {
        issue(id, Type::Class, QStringLiteral("assignment_target_missing"), sources);
        continue;
      }
      resolved[Type::Class] = sources.front();
    }
    if (!resolved.contains(Type::Class)) {
      issue(id, Type::Class, QStringLiteral("assignment_identity_unresolved"));
      continue;
    }
    // Not null: the id came from resolve or passed the active test just above.
    const AssignmentEntity* school_class = index.active(Type::Class, resolved[Type::Class]);
    if (school_class->schedule_profile_id.isEmpty()) {
      issue(id, Type::Class, QStringLiteral("assignment_profile_missing"), {school_class->target_id});
      continue;
    }
    // A class read from the sheet must be among the group's source classes; a group without any
    // fails here too.
    if (group != nullptr && !group->source_class_ids.contains(school_class->target_id)) {
      issue(id, Type::Group, QStringLiteral("assignment_group_class_mismatch"), {group->target_id});
      continue;
    }
    // The export repeats a group's lesson under the column of each of its classes; the
    // group's own class (its first source class) carries them all, so that one lesson stays
    // one lesson whichever column it was read from.
    if (group != nullptr && !group->source_class_ids.isEmpty() && group->source_class_ids.front() != school_class->target_id) {
      // If the group's own class is inactive or has no profile, the class of the column stays.
      const AssignmentEntity* own = index.active(Type::Class, group->source_class_ids.front());
      if (own != nullptr && !own->schedule_profile_id.isEmpty()) school_class = own;
    }
    // Nothing is merged at this point: two cells with the same key give two assignments, each with
    // one source cell and a count of 1.
    result.assignments.push_back(aggregation::resolved_teaching_assignment(
        {.source_cell_ids = {id},
         .teacher_id = resolved[Type::Teacher],
         .subject_id = resolved[Type::Subject],
         .class_id = school_class->target_id,
         .group_id = has_group ? std::optional<QString>(resolved[Type::Group]) : std::nullopt,
         .schedule_profile_id = school_class->schedule_profile_id,
         .week_mode = QStringLiteral("unspecified"),
         .weekly_half_units = *cell.weekly_half_units,
         .source_item_count = 1}));
  }
  // Each key is computed once and sorted with its position, instead of anew in each comparison.
  // The stable sort keeps assignments with equal keys in reading order.
  std::vector<std::pair<ResolvedTeachingAssignment::Key, std::size_t>> keyed;
  keyed.reserve(result.assignments.size());
  for (std::size_t position = 0; position < result.assignments.size(); ++position) {
    keyed.emplace_back(result.assignments[position].key(), position);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<ResolvedTeachingAssignment> sorted;
  sorted.reserve(keyed.size());
  // Each position occurs once in keyed, so no assignment is moved from twice.
  for (const auto& [key, position] : keyed) sorted.push_back(std::move(result.assignments[position]));
  result.assignments = std::move(sorted);
  std::stable_sort(result.issues.begin(), result.issues.end(), [](const auto& left, const auto& right) {
    const auto rank = [](const AssignmentResolutionIssue& item) {
      // Types rank by their text, so the issues of one cell run class, group, subject, teacher.
      // Cell ids compare as text too: "S1!D10" comes before "S1!D9".
      return std::make_tuple(item.source_cell_id, assignment_entity_type_text(item.entity_type), item.code, item.suggested_target_ids);
    };
    return rank(left) < rank(right);
  });
  return result;
}

}  // namespace zorvek
