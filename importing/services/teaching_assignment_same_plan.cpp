// The master data that a teaching-assignment workbook names and the project lacks is planned
// in the same import: every refresh builds a planning copy in which the missing teachers,
// subjects, classes and groups already exist under reproducible ids, created by the very step
// that the commit uses later, so that resolution finds them like any other entity. Nothing is
// planned where the project may already hold the entity (an active namesake in the scope, a
// ledger mapping, a decision of the reviewer), and a group only with a known set of classes.

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "importing/code_suggestions.h"
#include "importing/group_class_resolution.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/teaching_assignment_same_plan.h"
#include "importing/services/teaching_assignment_review_support.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

using Type = AssignmentEntityType;

// create_counts tells the types apart by the plural endings of these texts, so a changed ending
// here has to be followed there.
QString master_source_kind(Type type) {
  switch (type) {
    case Type::Teacher: return QStringLiteral("kreta_master_teachers");
    case Type::Subject: return QStringLiteral("kreta_master_subjects");
    case Type::Class: return QStringLiteral("kreta_master_classes");
    case Type::Group: return QStringLiteral("kreta_master_groups");
  }
  return {};
}

QString type_word_hu(Type type) {
  switch (type) {
    case Type::Teacher: return QStringLiteral("tanár");
    case Type::Subject: return QStringLiteral("tantárgy");
    case Type::Class: return QStringLiteral("osztály");
    case Type::Group: return QStringLiteral("csoport");
  }
  return {};
}

// Packs the class ids into one text value in the order given: two ids a and b become ["a","b"].
QString class_list_json(const QStringList& class_ids) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(class_ids)).toJson(QJsonDocument::Compact));
}

// A missing id gives nullopt rather than an empty text, so a record whose name is empty still
// counts as present. Inactive records are found as well.
template <class Record>
std::optional<QString> name_in(const OrderedMap<QString, Record>& records, const QString& id) {
  const Record* record = records.find(id);
  return record ? std::optional<QString>(record->name) : std::nullopt;
}

// The name of an entity of the type with the id, when the project holds one.
std::optional<QString> existing_name(const ProjectAggregate& project, Type type, const QString& id) {
  switch (type) {
    case Type::Teacher: return name_in(project.teachers, id);
    case Type::Subject: return name_in(project.subjects, id);
    case Type::Class: return name_in(project.classes, id);
    case Type::Group: return name_in(project.groups, id);
  }
  return std::nullopt;
}

// The first occurrence of each id keeps its place: b, a, b becomes b, a.
QStringList unique_in_order(QStringList ids) {
  ids.removeDuplicates();
  return ids;
}

}  // namespace

// The id is a name-based UUID, so the same project, file hash, scope, type and comparison key give
// the same id on every refresh. The key stands in for the spelling: two spellings that share a key
// share the id, while another scope hash gives another id. The multi-argument arg call fills all
// places in one pass, so a percent sign and digit inside a key is not expanded again.
QString TeachingAssignmentSamePlan::same_plan_id(const Inputs& inputs, AssignmentEntityType type,
                                                 const QString& comparison_key) {
  return url_name_uuid(QStringLiteral("zorvek-ttf-master:%1:%2:%3:%4:%5")
                           .arg(inputs.base_project.metadata.id, inputs.file_sha256, inputs.batch.scope_hash(),
                                assignment_entity_type_text(type), comparison_key));
}

// The first source that knows the value wins: the reviewer's decision, then the ledger mapping,
// then an entity planned earlier in this run. An empty result means that none of the three knows
// it. Because of the last source, classes have to be planned before this is asked for the classes
// of groups.
QString TeachingAssignmentSamePlan::planned_target_id(const Inputs& inputs, AssignmentEntityType type,
                                                      const QString& source_value,
                                                      const std::map<ValueKey, Target>& planned_so_far) {
  const ValueKey key{type, inputs.keys.of(type, source_value)};
  if (const auto decision = inputs.decisions.find(key); decision != inputs.decisions.end()) return decision->second.target_id;
  if (const auto mapped = lookup_project_mapping(inputs.base_project, inputs.contract_id, inputs.batch.identity_kind(type), source_value,
                                                 assignment_entity_type_text(type))) {
    return mapped->target_id;
  }
  if (const auto planned = planned_so_far.find(key); planned != planned_so_far.end()) return planned->second.target_id;
  return {};
}

// Works on local copies and fills the members at the very end, so an exception on the way leaves
// no half-built plan. The order of the steps matters: classes are created first, then the class
// set of each group is worked out, and groups come last because their values name class ids.
TeachingAssignmentSamePlan::TeachingAssignmentSamePlan(const Inputs& inputs) {
  const ProjectAggregate& base = inputs.base_project;
  const std::optional<TeachingAssignmentImportScope>& scope = inputs.batch.scope();
  ProjectAggregate staged = base;
  std::vector<PlannedOperation> operations;
  std::map<ValueKey, Target> targets;
  std::map<ValueKey, AssignmentEvidenceKind> kinds;
  // The planning copy is never saved: its stamps only need to be the same on every run.
  const QString stamp = base.metadata.created_at;
  MasterDataImportCommitAdapter::NewColours colours;

  // Inactive entities are left out, so an inactive namesake does not count as a match here.
  // Without a scope the candidates hold just teachers and subjects.
  std::set<ValueKey> active_names;
  for (const AssignmentEntity& entity : entity_candidates(base, scope)) {
    if (entity.active) active_names.insert({entity.entity_type, inputs.keys.of(entity.entity_type, entity.display_name)});
  }
  // Distinct source values per type, by comparison key. The first spelling met becomes the name of
  // a created entity: if "7.A" comes before "7/A" and both share a key, the class is called "7.A".
  // The map sorts by key, so the creation order does not follow the order of the cells.
  std::map<Type, std::map<QString, QString>> source_values;
  const std::vector<const TeachingAssignmentCell*>& cells = inputs.cells;
  for (const TeachingAssignmentCell* parsed : cells) {
    for (const auto& [type, value] : cell_source_values(*parsed)) {
      const QString key = inputs.keys.of(type, value);
      if (!key.isEmpty()) source_values[type].try_emplace(key, value);
    }
  }
  // Codes are reserved from the whole project, inactive records and other branches included, and
  // compared case-folded. Each type has its own set, so a class and a subject may carry the same
  // code. Teachers are created without a code.
  std::map<Type, QSet<QString>> reserved;
  for (const auto& [id, school_class] : staged.classes) reserved[Type::Class].insert(case_folded(school_class.code));
  for (const auto& [id, subject] : staged.subjects) reserved[Type::Subject].insert(case_folded(subject.code));
  for (const auto& [id, group] : staged.groups) reserved[Type::Group].insert(case_folded(group.code));
  // Reserves the code as it hands it out, so two new names that would lead to the same suggestion
  // get different codes within one run. Each call therefore uses up a code and belongs just before
  // a creation.
  const auto suggested = [&](Type type, const QString& name) {
    const QString code = suggest_code_folded(assignment_entity_type_text(type), name, reserved[type]).code;
    reserved[type].insert(case_folded(code));
    return code;
  };
  const auto mapped_or_decided = [&](Type type, const QString& key, const QString& value) {
    if (inputs.decisions.contains({type, key})) return true;
    return lookup_project_mapping(base, inputs.contract_id, inputs.batch.identity_kind(type), value, assignment_entity_type_text(type))
        .has_value();
  };
  // Creates the entity in the planning copy at once, so that later steps see it, and records the
  // same operation for the import. The target gets the evidence kind SamePlan, which sets it apart
  // from entities that the project already holds.
  const auto plan_create = [&](Type type, const QString& key, const QString& name, ImportItems values) {
    const QString id = same_plan_id(inputs, type, key);
    // An entity that an earlier import of this file created under the same id but that is no
    // longer found by its name (deactivated or renamed) cannot be created a second time.
    if (const std::optional<QString> earlier = existing_name(staged, type, id)) {
      throw ValidationError(QStringLiteral("A(z) „%1” %2 egy korábbi importtal jött létre ebből a fájlból, de azóta inaktív vagy "
                                           "átnevezték, ezért az import nem hozhatja létre újra. Aktiváld újra (vagy add vissza a "
                                           "nevét) az adatközpontban, majd indítsd újra az importot.")
                                .arg(*earlier, type_word_hu(type)));
    }
    // The name is appended last, whatever values the caller passed; sorting by key afterwards
    // makes the stored order independent of how the list was put together. The number in the row
    // id runs across all types: after two classes, the first teacher gets 3.
    values.emplace_back(QStringLiteral("name"), name);
    PlannedOperation operation{.kind = ImportOperationKind::Create,
                               .entity_kind = master_source_kind(type),
                               .source_row_id = QStringLiteral("TTF:%1:%2")
                                   .arg(assignment_entity_type_text(type), QString::number(operations.size() + 1)),
                               .target_id = id,
                               .values = sorted_by_key(std::move(values))};
    MasterDataImportCommitAdapter::create(staged, operation, stamp, colours);
    operations.push_back(std::move(operation));
    targets.insert_or_assign({type, key}, Target{.target_id = id, .source_value = name});
    kinds.insert_or_assign({type, key}, AssignmentEvidenceKind::SamePlan);
  };
  // Reads the scope without a check, so callers must make sure that there is one first.
  const auto class_values = [&](const QString& name) {
    return ImportItems{{QStringLiteral("code"), suggested(Type::Class, name)},
                       {QStringLiteral("education_branch_id"), scope->education_branch_id},
                       {QStringLiteral("site_id"), scope->site_id},
                       {QStringLiteral("schedule_profile_id"), scope->schedule_profile_id},
                       {QStringLiteral("grade_label"), class_grade_label(name)}};
  };

  for (const Type type : {Type::Class, Type::Teacher, Type::Subject}) {
    for (const auto& [key, value] : source_values[type]) {
      if (active_names.contains({type, key}) || mapped_or_decided(type, key, value)) continue;
      if (type == Type::Class) {
        // A class needs the branch, site and schedule profile of a scope. Without a scope it is
        // passed over, while teachers and subjects are still planned.
        if (scope) plan_create(type, key, value, class_values(value));
      } else if (type == Type::Teacher) {
        plan_create(type, key, value, {});
      } else {
        plan_create(type, key, value, {{QStringLiteral("code"), suggested(Type::Subject, value)}});
      }
    }
  }
  // Classes that the reviewer added by name. One that the loop above already planned under the
  // same key is not created a second time.
  for (const auto& [key, name] : inputs.logical_classes) {
    if (!scope || active_names.contains({Type::Class, key}) || targets.contains({Type::Class, key})) continue;
    plan_create(Type::Class, key, name, class_values(name));
  }

  // Collects for each group key the classes of all its cells: a group that stands beside 9.a in
  // one cell and 9.b in another gets both ids, each once. A cell without a known class still
  // leaves an entry, with an empty list.
  std::map<QString, QStringList> group_classes;
  QHash<QString, QString> class_targets;  // by class name: one ledger look-up per name
  for (const TeachingAssignmentCell* parsed : cells) {
    if (!parsed->group_name || inputs.keys.of(Type::Group, *parsed->group_name).isEmpty()) continue;
    QStringList& classes = group_classes[inputs.keys.of(Type::Group, *parsed->group_name)];
    QString target;
    if (!parsed->class_name.isEmpty()) {
      // An empty target is cached too, so a class name that leads nowhere is also looked up just
      // once.
      const auto known = class_targets.constFind(parsed->class_name);
      target = known != class_targets.cend()
                   ? *known
                   : *class_targets.insert(parsed->class_name, planned_target_id(inputs, Type::Class, parsed->class_name, targets));
    }
    if (!target.isEmpty() && !classes.contains(target)) classes.append(target);
  }
  // The reviewer's choice replaces the classes gathered from the cells instead of adding to them.
  // An empty choice leaves the group to the name reading below.
  for (const auto& [key, value] : source_values[Type::Group]) {
    if (const auto chosen = inputs.group_class_decisions.find(key); chosen != inputs.group_class_decisions.end()) group_classes[key] = chosen->second;
  }
  // Built from the planning copy after the classes were created, so a group name can also point to
  // a class that this import creates.
  const ProjectClassIndex index = build_project_class_index(staged);
  for (const auto& [key, value] : source_values[Type::Group]) {
    // The group's name is read only when neither the cells nor the reviewer gave a class.
    if (!group_classes[key].isEmpty()) continue;
    const auto [marker, sets] = resolve_group_class_marker_candidates(value, staged, &index);
    if (marker.pattern_kind == GroupClassPatternKind::None || marker.pattern_kind == GroupClassPatternKind::LowConfidence) continue;
    std::vector<QStringList> kept;
    for (const auto& [context, classes] : sets) {
      // The check for an empty set is needed because all_of is true for an empty range, and such a
      // candidate would pass as lying in the branch.
      const bool in_scope = !scope || (!classes.isEmpty() && std::all_of(classes.begin(), classes.end(), [&](const QString& id) {
        return staged.class_branch_id(id) == scope->education_branch_id;
      }));
      if (in_scope) kept.push_back(classes);
    }
    // Exactly one remaining candidate is accepted. With two, the name is ambiguous, the list stays
    // empty and no group is planned from it.
    if (kept.size() == 1) group_classes[key] = kept.front();
  }
  // Active groups of the base project by name key, limited to those whose classes all belong to
  // the scope's branch. The pointers lead into the base project, which this constructor does not
  // change.
  std::map<QString, std::vector<const Group*>> existing_groups;
  if (scope) {
    for (const auto& [id, group] : base.groups) {
      if (!group.active) continue;
      const QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
      const bool inside = std::all_of(sources.begin(), sources.end(), [&](const QString& class_id) {
        return base.class_branch_id(class_id) == scope->education_branch_id;
      });
      if (inside) existing_groups[inputs.keys.of(Type::Group, group.name)].push_back(&group);
    }
  }
  for (const auto& [key, value] : source_values[Type::Group]) {
    const QStringList classes = unique_in_order(group_classes[key]);
    if (const auto same_name = existing_groups.find(key); same_name != existing_groups.end()) {
      // Several namesakes give no single group to compare with, so the value is passed over; so is
      // one without known classes. In neither case is a new group created beside the existing
      // ones.
      const Group* group = same_name->second.size() == 1 ? same_name->second.front() : nullptr;
      if (group == nullptr || classes.isEmpty()) continue;
      QStringList own = group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
      QStringList wanted = classes;
      // Both lists are compared as sets: 9.b, 9.a equals 9.a, 9.b, but 9.a alone does not. The
      // wanted list was freed of duplicates above. On a match the existing group becomes the
      // target and no operation is recorded; on a difference the value is left without a target
      // here.
      own.sort();
      own.removeDuplicates();
      wanted.sort();
      if (own != wanted) continue;
      targets.insert_or_assign({Type::Group, key}, Target{.target_id = group->id, .source_value = value});
      kinds.insert_or_assign({Type::Group, key}, AssignmentEvidenceKind::Stable);
      continue;
    }
    if (mapped_or_decided(Type::Group, key, value) || classes.isEmpty()) continue;
    plan_create(Type::Group, key, value,
                {{QStringLiteral("code"), suggested(Type::Group, value)},
                 {QStringLiteral("group_type"), QStringLiteral("Egyéb")},
                 {QStringLiteral("source_class_ids"), class_list_json(classes)}});
  }

  // Has to run before the move below, which empties the planning copy that the candidates are read
  // from.
  entities_ = entity_candidates(staged, scope);
  project_ = std::move(staged);
  operations_ = std::move(operations);
  targets_ = std::move(targets);
  evidence_kinds_ = std::move(kinds);
}

MasterCreateCounts TeachingAssignmentSamePlan::create_counts() const {
  MasterCreateCounts counts;
  for (const PlannedOperation& operation : operations_) {
    if (operation.entity_kind.endsWith(QStringLiteral("teachers"))) ++counts.teacher;
    if (operation.entity_kind.endsWith(QStringLiteral("subjects"))) ++counts.subject;
    if (operation.entity_kind.endsWith(QStringLiteral("classes"))) ++counts.school_class;
    if (operation.entity_kind.endsWith(QStringLiteral("groups"))) ++counts.group;
  }
  return counts;
}

// Lists teachers and subjects of the whole project, but classes and groups only of the scope's
// branch. Inactive entities are included with their flag, so callers that want active ones must
// filter.
std::vector<AssignmentEntity> TeachingAssignmentSamePlan::entity_candidates(
    const ProjectAggregate& project, const std::optional<TeachingAssignmentImportScope>& scope) {
  std::vector<AssignmentEntity> entities;
  for (const auto& [id, teacher] : project.teachers) {
    entities.push_back({.entity_type = Type::Teacher, .target_id = id, .display_name = teacher.name, .active = teacher.active});
  }
  for (const auto& [id, subject] : project.subjects) {
    entities.push_back({.entity_type = Type::Subject, .target_id = id, .display_name = subject.name, .active = subject.active});
  }
  const QString branch_id = scope ? scope->education_branch_id : QString();
  if (branch_id.isEmpty()) return entities;
  QSet<QString> branch_classes;
  for (const auto& [id, school_class] : project.classes) {
    if (project.class_branch_id(id) != branch_id) continue;
    branch_classes.insert(id);
    // A branch id without a record gives an empty schedule profile instead of a failed look-up.
    const EducationBranch* branch = project.education_branches.find(branch_id);
    entities.push_back({.entity_type = Type::Class,
                        .target_id = id,
                        .display_name = school_class.name,
                        .active = school_class.active,
                        .schedule_profile_id = branch != nullptr ? branch->schedule_profile_id : QString()});
  }
  for (const auto& [id, group] : project.groups) {
    // A group without source classes counts with its single class_id, so the list is never empty
    // and all_of cannot pass for lack of elements. A group that also draws on a class of another
    // branch is left out.
    const QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
    const bool inside = std::all_of(sources.begin(), sources.end(), [&](const QString& class_id) { return branch_classes.contains(class_id); });
    if (!inside) continue;
    entities.push_back(
        {.entity_type = Type::Group, .target_id = id, .display_name = group.name, .active = group.active, .source_class_ids = sources});
  }
  return entities;
}


}  // namespace zorvek
