/*
 * Carries a reviewed import plan of teachers, classes, groups, subjects and rooms into the
 * project. Both the dry run and the commit play the plan's operations in order on a private copy
 * of the project: each one is checked, written, and followed by the mappings that tie its source
 * row to its entity. Ids touched on the way feed a uniqueness check over the active entities. Only
 * a commit publishes the copy, and only after the plan, the source file evidence and the project
 * revision have been confirmed. Refusals travel as exceptions, which the dry run turns into
 * problem entries or an empty list.
 */
#include "importing/services/master_data_commit.h"

#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/class_identity.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/savable_candidate.h"
#include "importing/services/master_data_review_support.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <exception>
#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// Turns the operation's values into text by key, the form that the checks and writes below look
// up. Should a key come twice, the later value replaces the earlier one.
QHash<QString, QString> values_of(const PlannedOperation& operation) {
  QHash<QString, QString> values;
  for (const auto& [key, value] : operation.values) values.insert(key, scalar_text(value));
  return values;
}

// Throws for a kind that master data does not cover, so callers can treat the last branch of their
// kind chains as rooms.
QString entity_kind_of(const PlannedOperation& operation) {
  const QString kind = master_data_entity_kind(operation.entity_kind);
  if (kind.isEmpty()) throw ValidationError(u"Nem támogatott import-entitás."_s);
  return kind;
}

// A new record of an imported entity: active, stamped now and listed after the records that
// the collection already holds.
template <class Entity, class Collection>
Entity new_entity(const Collection& collection, const QString& id, const QString& name, const QString& stamp) {
  Entity entity{};
  entity.id = id;
  entity.name = name;
  entity.active = true;
  entity.created_at = stamp;
  entity.updated_at = stamp;
  // Read before the record is inserted: with three records in the collection, the new one gets 3.
  entity.sort_order = static_cast<int>(collection.size());
  return entity;
}

// Stores an edited record with a new update stamp, when the import changed it.
template <class Entity, class Collection>
void store_if_changed(Collection& collection, const QString& id, Entity entity, bool changed, const QString& stamp) {
  // Leaving early keeps the old update stamp, so an import that brings nothing new leaves the
  // record as it was.
  if (!changed) return;
  entity.updated_at = stamp;
  collection.insert_or_assign(id, std::move(entity));
}

// A malformed class list is a plan that no longer fits the project.
QStringList class_list(const QString& json) {
  // An empty array is well formed and gives an empty list; callers that need at least one class
  // test for that themselves.
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) throw StalePreviewError();
  QStringList ids;
  for (const QJsonValue& value : document.array()) {
    if (!value.isString()) throw StalePreviewError();
    ids.append(value.toString());
  }
  return ids;
}

// Tests the ids that an operation names against the project as it stands at that moment, before
// create() or update() writes the record. Ids that have vanished make the plan stale, while an
// unsupported group type is an error of its own.
void check_relationships(const ProjectAggregate& project, const QString& kind, const QHash<QString, QString>& values) {
  // Branch, site and schedule profile are checked as one set: when one of them is given, the
  // others are looked up too, and a missing one is read as an empty string. A class operation with
  // none of the three passes, as when only a name changes.
  if (kind == u"class" && (values.contains(u"education_branch_id"_s) || values.contains(u"site_id"_s) ||
                           values.contains(u"schedule_profile_id"_s))) {
    const EducationBranch* branch = project.education_branches.find(values.value(u"education_branch_id"_s));
    const QString site = values.value(u"site_id"_s);
    // It is not enough that branch and site exist: the branch must still use the planned schedule
    // profile and still be linked to that site.
    if (!branch || !project.sites.contains(site) || branch->schedule_profile_id != values.value(u"schedule_profile_id"_s) ||
        !branch_site_linked(project, branch->id, site)) {
      throw StalePreviewError();
    }
  }
  if (kind == u"group") {
    if (values.contains(u"source_class_ids"_s)) {
      const QStringList ids = class_list(values.value(u"source_class_ids"_s));
      // Refusing an empty list here is what lets update() take the first class without a test of
      // its own.
      if (ids.isEmpty() ||
          std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return !project.classes.contains(id); })) {
        throw StalePreviewError();
      }
    }
    if (values.contains(u"group_type"_s) && !is_supported_group_type(values.value(u"group_type"_s))) {
      throw ImportCoreError(u"group_type_invalid"_s, u"import.mapping.group_type_invalid"_s);
    }
  }
  // A room may leave its site out, but a site that it names must exist.
  if (kind == u"room" && values.contains(u"site_id"_s) && !project.sites.contains(values.value(u"site_id"_s))) {
    throw StalePreviewError();
  }
}

// Builds the allocator on the first request for a kind, from the colours its entities hold then,
// and returns the same one afterwards. The collection is thus scanned once for an import, not once
// for each new row, and an import that creates nothing of the kind does not scan it.
template <class Map>
ColourAllocator& allocator_of(std::optional<ColourAllocator>& allocator, const Map& entities) {
  if (!allocator) {
    QStringList colours;
    for (const auto& [id, entity] : entities) colours.append(entity.color_value);
    allocator.emplace(colours);
  }
  return *allocator;
}

// Assigns the value to the field when it differs; true when it did.
bool assign(QString& field, const QHash<QString, QString>& values, const QString& key) {
  // A missing key leaves the field alone, whereas a key with an empty value does clear it.
  const auto found = values.constFind(key);
  if (found == values.cend() || field == *found) return false;
  field = *found;
  return true;
}

// Scope of a name or code: a class's branch, the sorted branches of a group's classes.
QString uniqueness_scope(const ProjectAggregate& project, const QString& kind, const QString& id) {
  if (kind == u"class") return project.class_branch_id(id).value_or(QString());
  if (kind == u"group") {
    QStringList branches;
    for (const QString& class_id : project.groups.at(id).class_ids()) {
      const QString branch = project.class_branch_id(class_id).value_or(QString());
      if (!branches.contains(branch)) branches.append(branch);
    }
    // Sorting makes the scope independent of class order: groups over branches b2, b1 and b1, b2
    // both get "b1,b2" and are compared with each other.
    branches.sort();
    return branches.join(u',');
  }
  // Teachers, subjects and rooms share one empty scope, so they are compared across the whole
  // project.
  return QString();
}

// The entity's name and code as the copy holds them; empty for an entity it does not know.
EntityFacts facts_of(const ProjectAggregate& project, const QString& kind, const QString& id) {
  // Asks for the facts of the whole kind on each call, which suits the few clashes being worded
  // but would be costly for each row of a sheet.
  for (EntityFacts& entity : entity_facts(project, kind)) {
    if (entity.id == id) return std::move(entity);
  }
  return {};
}

QString kind_noun(const QString& kind) {
  if (kind == u"teacher") return u"tanár"_s;
  if (kind == u"class") return u"osztály"_s;
  if (kind == u"group") return u"csoport"_s;
  if (kind == u"subject") return u"tantárgy"_s;
  // Reached for rooms; the kinds that come here are the five that imported_uniqueness_clashes()
  // goes through.
  return u"terem"_s;
}

// Why a clash blocks, said of the row that brings it: the project's own entity of that name or
// code when there is one (the row is then better linked to it), else the other row of the sheet.
QString clash_reason(const ProjectAggregate& project, const ImportedClash& clash, const QHash<QString, QString>& created_rows) {
  const EntityFacts mine = facts_of(project, clash.kind, clash.id);
  // An id that this plan did not create belongs to the project already, even if the plan also
  // updates it. Such an entity is preferred over another new row, since the user can link to it.
  const auto existing = std::find_if(clash.others.begin(), clash.others.end(),
                                     [&](const QString& id) { return !created_rows.contains(id); });
  if (existing != clash.others.end()) {
    const EntityFacts theirs = facts_of(project, clash.kind, *existing);
    if (clash.code) {
      return u"A rövid kód („%1”) már foglalt: a projektben „%2” használja. Adj meg másik kódot."_s.arg(mine.code,
                                                                                                      theirs.name);
    }
    // The note on letter case appears only when case is the whole difference: "MATEMATIKA" against
    // "Matematika" gets it, two equal spellings do not, nor do names that differ even after
    // folding.
    const QString twin = case_folded(theirs.name) != case_folded(mine.name) || theirs.name == mine.name
                             ? QString()
                             : u" (csak a kis- és nagybetűkben tér el)"_s;
    return u"A projektben már van „%1” nevű aktív %2%3. Kapcsold a sort a meglévő adathoz, vagy hagyd ki."_s.arg(
        theirs.name, kind_noun(clash.kind), twin);
  }
  // All the others are new rows of the same sheet here, and the first of them stands for the rest
  // in the message.
  const QString other_row = clash.others.isEmpty() ? QString() : created_rows.value(clash.others.front());
  if (clash.code) {
    return u"Ugyanezt a rövid kódot („%1”) kapja a táblázat %2 sora is. Adj meg másik kódot."_s.arg(mine.code, other_row);
  }
  return u"Ugyanezt a nevet hozza a táblázat %1 sora is. Hagyd ki az egyik sort."_s.arg(other_row);
}

}  // namespace

// Works in two passes for each kind: the first groups the active entities by name key and code
// key, the second reports the touched ones whose key has more than one owner. If s1 is in the
// project and the import adds s9 under the same name, the result is one clash for s9 with s1 among
// the others. Two touched entities that share a name give one clash each, and an entity can clash
// by name and by code at once.
std::vector<ImportedClash> imported_uniqueness_clashes(const ProjectAggregate& project,
                                                       const std::set<std::pair<QString, QString>>& touched) {
  std::vector<ImportedClash> clashes;
  for (const QString& kind : {u"teacher"_s, u"class"_s, u"group"_s, u"subject"_s, u"room"_s}) {
    // Every active entity of the kind counts, so that an import cannot add "MATEMATIKA"
    // beside the project's own "Matematika"; only an entity the import touched is refused.
    QHash<QString, QStringList> names;
    QHash<QString, QStringList> codes;
    struct Imported {
      QString id;
      QString name;  // name key
      QString code;  // code key
    };
    std::vector<Imported> imported;
    for (const EntityFacts& entity : entity_facts(project, kind)) {
      if (!entity.active) continue;
      // The separator keeps scope and name apart; without it scope "a" with name "bc" would give
      // the same key as scope "ab" with name "c".
      const QString scope = uniqueness_scope(project, kind, entity.id) + QChar(0x1F);
      // A class by the imports' one rule of class identity: "9/A" beside the project's 9.A is
      // the same class, not a second one.
      const QString name = scope + (kind == u"class" ? class_identity_key(entity.name) : case_folded(entity.name));
      // An empty key means that the code is not compared: teachers have no code check, and
      // entities without a code do not clash with one another.
      const QString code = kind != u"teacher" && !entity.code.isEmpty() ? scope + case_folded(entity.code) : QString();
      names[name].append(entity.id);
      if (!code.isEmpty()) codes[code].append(entity.id);
      // Untouched entities stay in the two indexes as possible partners but never become the
      // subject of a clash, so duplicates that were in the project before do not block an import.
      if (touched.contains({kind, entity.id})) imported.push_back({entity.id, name, code});
    }
    // Takes the list by value, so removing the entity's own id leaves the index intact for the
    // next entity.
    const auto others = [](QStringList ids, const QString& id) {
      ids.removeAll(id);
      return ids;
    };
    for (const Imported& entity : imported) {
      // The entity itself is in the list, so a size of 1 means that the name is its own.
      if (names.value(entity.name).size() > 1) {
        clashes.push_back({.kind = kind, .id = entity.id, .code = false, .others = others(names.value(entity.name), entity.id)});
      }
      if (!entity.code.isEmpty() && codes.value(entity.code).size() > 1) {
        clashes.push_back({.kind = kind, .id = entity.id, .code = true, .others = others(codes.value(entity.code), entity.id)});
      }
    }
  }
  return clashes;
}

// The strict form of the check, for commit() and plan_satisfied(): the first clash decides the
// message and the rest are not reported. dry_run() takes the full list instead, to explain each
// row.
void validate_imported_uniqueness(const ProjectAggregate& project, const std::set<std::pair<QString, QString>>& touched) {
  const std::vector<ImportedClash> clashes = imported_uniqueness_clashes(project, touched);
  if (clashes.empty()) return;
  throw ValidationError(clashes.front().code ? u"Az aktív importált kódok nem lehetnek azonosak."_s
                                             : u"Az aktív importált nevek nem lehetnek azonosak."_s);
}

MasterDataImportCommitAdapter::MasterDataImportCommitAdapter(ProjectService& projects, const ImportReviewSession& session)
    : projects_(projects), session_(session) {
  const std::vector<ParsedRecord>& records = session_.parse_result().records;
  // Positions by row id spare stage_mapping() a search through the records for each operation.
  // They are taken once, so the session's record list must keep its order while the adapter is in
  // use.
  for (std::size_t index = 0; index < records.size(); ++index) record_positions_.insert(records[index].source_row_id, index);
}

QString MasterDataImportCommitAdapter::current_project_revision() const { return project_revision(projects_.project()); }

// The answer for a plan whose effect is already in the project. Operations of all kinds count as
// skipped, so a plan of five creates reports five skipped.
ImportCommitSummary MasterDataImportCommitAdapter::all_skipped(const ImportPlan& plan) const {
  return ImportCommitSummary{.skipped = static_cast<qint64>(plan.operations.size()),
                             .warning_count = 0,
                             .stable_import_fingerprint = plan.fingerprint};
}

// Adds one entity under the id that the plan chose for it. Refusals are thrown, so a return is
// always true, and checks that depend on the kind come before that kind's first write.
bool MasterDataImportCommitAdapter::create(ProjectAggregate& project, const PlannedOperation& operation,
                                           const QString& stamp, NewColours& colours) {
  const QString kind = entity_kind_of(operation);
  const QString id = operation.target_id.value_or(QString());
  // An id that is already in use means that the project has moved on since the plan was made, so
  // the record is not overwritten.
  if (id.isEmpty() || entity_exists(project, kind, id)) throw StalePreviewError();
  const Values values = values_of(operation);
  check_relationships(project, kind, values);
  const QString name = values.value(u"name"_s).trimmed();
  const QString code = values.value(u"code"_s).trimmed();
  if (name.isEmpty()) throw ValidationError(u"Az importált név kötelező."_s);
  // Called in each branch except the teacher's, the one kind that may be created without a code.
  const auto require_code = [&](const char16_t* message) {
    if (code.isEmpty()) throw ValidationError(QString::fromUtf16(message));
  };
  if (kind == u"teacher") {
    Teacher teacher = new_entity<Teacher>(project.teachers, id, name, stamp);
    teacher.color_mode = u"auto"_s;
    // The allocator chooses the colour and is shared by all creates of the run, so rows of one
    // import are coloured with regard to each other and not only to the entities that were there
    // before.
    teacher.color_value = allocator_of(colours.teachers, project.teachers).hand_out([&](const ColourAllocator& a) {
      return a.suggest_teacher_color(id);
    });
    project.teachers.insert_or_assign(id, std::move(teacher));
  } else if (kind == u"class") {
    require_code(u"Új osztályhoz rövidítés szükséges.");
    NamedEntity entity = new_entity<NamedEntity>(project.classes, id, name, stamp);
    entity.code = code;
    entity.grade_label = values.value(u"grade_label"_s);
    entity.site_id = values.value(u"site_id"_s);
    entity.color_mode = u"auto"_s;
    entity.color_value = allocator_of(colours.classes, project.classes).hand_out([&](const ColourAllocator& a) {
      return a.suggest_class_color(id, entity.grade_label, name);
    });
    project.classes.insert_or_assign(id, std::move(entity));
    // The branch is kept outside the class record, in its own table. uniqueness_scope() asks the
    // project for it, so the assignment has to be in place before the uniqueness check runs.
    project.class_branch_assignments.insert_or_assign(id, values.value(u"education_branch_id"_s));
  } else if (kind == u"group") {
    require_code(u"Új csoporthoz rövidítés szükséges.");
    // The default turns a missing key into an empty list, which is refused just below because the
    // first class is needed.
    const QStringList classes = class_list(values.value(u"source_class_ids"_s, u"[]"_s));
    if (classes.isEmpty()) throw StalePreviewError();
    const QString type = values.value(u"group_type"_s);
    Group group = new_entity<Group>(project.groups, id, name, stamp);
    // The first class is also held on its own: a list of c1 and c2 gives class_id c1 and keeps
    // both in source_class_ids. The two fields must change together, as update() does too.
    group.class_id = classes.front();
    group.code = code;
    group.group_type = type.isEmpty() ? u"Egyéb"_s : type;
    group.source_class_ids = classes;
    project.groups.insert_or_assign(id, std::move(group));
  } else if (kind == u"subject") {
    require_code(u"Új tantárgyhoz rövid név szükséges.");
    NamedEntity entity = new_entity<NamedEntity>(project.subjects, id, name, stamp);
    entity.code = code;
    entity.color_mode = u"auto"_s;
    entity.color_value = allocator_of(colours.subjects, project.subjects).hand_out([&](const ColourAllocator& a) {
      return a.suggest_subject_color(id);
    });
    project.subjects.insert_or_assign(id, std::move(entity));
  } else {
    require_code(u"Új teremhez rövidítés szükséges.");
    const QString site = values.value(u"site_id"_s);
    Room room = new_entity<Room>(project.rooms, id, name, stamp);
    room.code = code;
    room.site_id = site;
    room.room_type = values.value(u"room_type"_s);
    project.rooms.insert_or_assign(id, std::move(room));
    // The site is held both on the room and in this table. A room without one gets an explicit
    // empty entry here, not a site with an empty id.
    project.room_site_assignments.insert_or_assign(id, site.isEmpty() ? std::nullopt : std::optional<QString>(site));
  }
  return true;
}

// Edits a copy of the record and stores it only if some value differs. The result says whether the
// project changed: apply() counts by it, and plan_satisfied() uses it to see whether the plan's
// values are already there.
bool MasterDataImportCommitAdapter::update(ProjectAggregate& project, const PlannedOperation& operation,
                                           const QString& stamp) const {
  const QString kind = entity_kind_of(operation);
  const QString id = operation.target_id.value_or(QString());
  if (id.isEmpty() || !entity_exists(project, kind, id)) throw StalePreviewError();
  const Values values = values_of(operation);
  check_relationships(project, kind, values);
  bool changed = false;
  if (kind == u"teacher") {
    Teacher teacher = project.teachers.at(id);
    changed = assign(teacher.name, values, u"name"_s);
    store_if_changed(project.teachers, id, std::move(teacher), changed, stamp);
  } else if (kind == u"class" || kind == u"subject") {
    auto& collection = kind == u"class" ? project.classes : project.subjects;
    NamedEntity entity = collection.at(id);
    // The single bar is needed, since it evaluates all three calls. With the short-circuiting
    // form, a changed name would stop the new code and grade label from being assigned.
    changed = assign(entity.name, values, u"name"_s) | assign(entity.code, values, u"code"_s) |
              assign(entity.grade_label, values, u"grade_label"_s);
    // Without a planned branch the class keeps both branch and site; check_relationships() has
    // already made sure that a site comes with its branch.
    if (kind == u"class" && values.contains(u"education_branch_id"_s)) {
      const QString branch = values.value(u"education_branch_id"_s);
      if (project.class_branch_id(id) != branch) {
        project.class_branch_assignments.insert_or_assign(id, branch);
        changed = true;
      }
      // The call stands first so that it runs even when something else has already changed.
      changed = assign(entity.site_id, values, u"site_id"_s) || changed;
    }
    store_if_changed(collection, id, std::move(entity), changed, stamp);
  } else if (kind == u"group") {
    Group group = project.groups.at(id);
    changed = assign(group.name, values, u"name"_s) | assign(group.code, values, u"code"_s) |
              assign(group.group_type, values, u"group_type"_s);
    if (values.contains(u"source_class_ids"_s)) {
      const QStringList classes = class_list(values.value(u"source_class_ids"_s));
      // The comparison heeds order: c1, c2 against c2, c1 counts as a change, because the first
      // class also becomes class_id.
      if (classes != group.class_ids()) {
        group.source_class_ids = classes;
        group.class_id = classes.front();
        changed = true;
      }
    }
    store_if_changed(project.groups, id, std::move(group), changed, stamp);
  } else {
    Room room = project.rooms.at(id);
    changed = assign(room.name, values, u"name"_s) | assign(room.code, values, u"code"_s) |
              assign(room.room_type, values, u"room_type"_s);
    if (values.contains(u"site_id"_s)) {
      const QString site = values.value(u"site_id"_s);
      // A room with no assignment is read as having an empty site, so naming a site for it counts
      // as a change.
      if (project.room_site_id(id).value_or(QString()) != site) {
        room.site_id = site;
        project.room_site_assignments.insert_or_assign(id, site);
        changed = true;
      }
    }
    store_if_changed(project.rooms, id, std::move(room), changed, stamp);
  }
  return changed;
}

// Records how the source row identifies its entity, so that a later import can recognise it. It
// runs after the operation itself, when a created target already exists in the copy, and returns
// whether a mapping changed, which can make a plan of links alone worth publishing.
bool MasterDataImportCommitAdapter::stage_mapping(ProjectAggregate& project, ImportMappingKeyIndex& mappings,
                                                  const std::optional<MappingScopeHashes>& scope,
                                                  const PlannedOperation& operation, const QString& stamp) const {
  // Skipped and rejected rows leave no mapping behind.
  if (operation.kind != ImportOperationKind::Create && operation.kind != ImportOperationKind::Update &&
      operation.kind != ImportOperationKind::Link) {
    return false;
  }
  if (!operation.target_id || operation.target_id->isEmpty()) return false;
  const auto position = record_positions_.constFind(operation.source_row_id);
  const std::optional<MasterDataMappingDecision> decision = session_.decision_for(operation.source_row_id);
  if (position == record_positions_.cend() || !decision) return false;
  const ParsedRecord& record = session_.parse_result().records[*position];
  const MasterDataSourceContract& contract = session_.contract();
  const QString kind = entity_kind_of(operation);
  const QString target = *operation.target_id;
  const QString source_name = payload_text(record, u"name"_s);

  std::optional<std::pair<QString, QString>> evidence = usable_identity_evidence(record.payload, contract.identity_fields);
  // A row without an identifier is remembered by its name when the user confirmed it, and
  // when the import creates the entity from it: the same sheet imported again then links
  // its rows to what they made instead of asking about each of them.
  const bool confirmed = decision->origin == MappingDecisionOrigin::User && decision->explicitly_confirmed;
  // The name is only a fallback: a row that carries a usable identifier is keyed by that. A linked
  // or updated row that has neither an identifier nor the user's explicit confirmation gets no
  // mapping under its own contract.
  if (!evidence && (confirmed || operation.kind == ImportOperationKind::Create) && !source_name.isEmpty()) {
    evidence = std::make_pair(u"approved_name"_s, source_name);
  }
  bool changed = false;
  try {
    if (evidence) {
      changed = apply_planned_mapping(project, mappings,
                                      planned_mapping_from_raw_identity(project, scope, contract.contract_id, evidence->first,
                                                                        evidence->second, kind, target),
                                      stamp) ||
                changed;
    }
    // A second mapping stores the name under the teaching assignments contract, where the same
    // teacher, class, group or subject is known by name. It does not depend on the evidence above,
    // so it is also written for rows that had none.
    if (kind != u"room" && !source_name.trimmed().isEmpty()) {
      QString identity_kind;
      for (const auto& [type, ttf_kind] : TTF_IDENTITY_KIND_BY_TARGET_TYPE) {
        if (type == kind) identity_kind = ttf_kind;
      }
      changed = apply_planned_mapping(project, mappings,
                                      planned_mapping_from_raw_identity(project, scope, KRETA_TEACHING_ASSIGNMENTS_V1.contract_id,
                                                                        identity_kind, source_name.trimmed(), kind, target),
                                      stamp) ||
                changed;
    }
    // For other kinds, and for groups without evidence, the values stay empty and the class
    // mappings below are passed over.
    const Values values = kind == u"group" && evidence ? values_of(operation) : Values();
    if (values.contains(u"source_class_ids"_s)) {
      // A linked group is not checked by create or update: a plan that names no class for it
      // no longer fits the project.
      const QStringList classes = class_list(values.value(u"source_class_ids"_s));
      if (classes.isEmpty()) throw StalePreviewError();
      changed = apply_planned_mapping_set(project, mappings,
                                          planned_group_class_mappings_from_raw_identity(
                                              project, scope, contract.contract_id, evidence->first, evidence->second,
                                              classes),
                                          QString::fromLatin1(GROUP_CLASS_SET_IDENTITY_PREFIX), stamp) ||
                changed;
    }
  } catch (const MappingIdentityError&) {
    // The review keyed the same identities against the project it was built on.
    throw StalePreviewError();
  }
  return changed;
}

// Tells whether the project already holds everything the plan asks for, by playing the plan on a
// scratch copy and giving up at the first operation or mapping that would change something.
// commit() asks this when the revisions disagree, to tell a repeated import from a stale one.
bool MasterDataImportCommitAdapter::plan_satisfied(const ImportPlan& plan) const {
  try {
    ProjectAggregate copy = projects_.project();
    const QString stamp = utc_now();
    std::set<std::pair<QString, QString>> touched;
    ImportMappingKeyIndex mappings(copy);
    const std::optional<MappingScopeHashes> scope = mapping_scope_hashes(copy);
    for (const PlannedOperation& operation : plan.operations) {
      const QString kind = entity_kind_of(operation);
      switch (operation.kind) {
        case ImportOperationKind::Create:
        case ImportOperationKind::Update:
          // A create is tried as an update on purpose. If the entity is missing, update() throws
          // and the answer is no; if it is there with the planned values, nothing changes and the
          // loop goes on.
          if (update(copy, operation, stamp)) return false;
          // The id can be read without a test because update() has thrown if it was missing or
          // empty.
          touched.insert({kind, *operation.target_id});
          break;
        case ImportOperationKind::Link:
          if (!operation.target_id || !entity_exists(copy, kind, *operation.target_id)) return false;
          break;
        case ImportOperationKind::Skip:
        case ImportOperationKind::Reject: break;
      }
      if (stage_mapping(copy, mappings, scope, operation, stamp)) return false;
    }
    validate_imported_uniqueness(copy, touched);
    copy.validate();
    return true;
  } catch (const std::exception&) {
    // Here an exception is an answer, not an error: a plan that cannot be played through is not
    // satisfied.
    return false;
  }
}

// Plays the whole plan on the caller's copy, fills the summary and collects the ids to check for
// uniqueness. It leaves the copy half written when it throws, so the caller must then drop it.
bool MasterDataImportCommitAdapter::apply(ProjectAggregate& copy, const ImportPlan& plan, ImportCommitSummary& summary,
                                          std::set<std::pair<QString, QString>>& touched) const {
  bool changed = false;
  // One stamp for the whole run gives all records of an import the same time.
  const QString stamp = utc_now();
  // Lives as long as this run, so colours handed out to earlier rows are known to the later ones.
  NewColours colours;
  ImportMappingKeyIndex mappings(copy);
  // An import of master data never changes the project's id, school year or secret.
  const std::optional<MappingScopeHashes> scope = mapping_scope_hashes(copy);
  for (const PlannedOperation& operation : plan.operations) {
    switch (operation.kind) {
      case ImportOperationKind::Create:
        create(copy, operation, stamp, colours);
        touched.insert({entity_kind_of(operation), *operation.target_id});
        ++summary.created;
        changed = true;
        break;
      case ImportOperationKind::Update:
        if (update(copy, operation, stamp)) {
          ++summary.updated;
          changed = true;
        } else {
          // An update whose values are already in place is reported as skipped; a plan with three
          // updates of which one changes something gives updated 1 and skipped 2.
          ++summary.skipped;
        }
        // Marked even when nothing changed, so the uniqueness check covers each entity that the
        // plan names for writing. Linked entities are not marked.
        touched.insert({entity_kind_of(operation), *operation.target_id});
        break;
      case ImportOperationKind::Link:
        if (!operation.target_id || !entity_exists(copy, entity_kind_of(operation), *operation.target_id)) {
          throw StalePreviewError();
        }
        ++summary.linked;
        break;
      case ImportOperationKind::Reject: ++summary.rejected; break;
      case ImportOperationKind::Skip: ++summary.skipped; break;
    }
    // The mapping step must come first in this expression; the other way round it would be left
    // out for all rows after the first change.
    changed = stage_mapping(copy, mappings, scope, operation, stamp) || changed;
  }
  return changed;
}

// Looks for what would make a commit fail, without touching the project. An empty list means that
// nothing was found to show, not that the commit must succeed: the file evidence and the revisions
// are not examined here.
std::vector<ImportCommitProblem> MasterDataImportCommitAdapter::dry_run(const ImportPlan& plan) const {
  ProjectAggregate copy = projects_.project();
  ImportCommitSummary summary;
  std::set<std::pair<QString, QString>> touched;
  bool changed = false;
  try {
    changed = apply(copy, plan, summary, touched);
  } catch (const ImportCoreError&) {
    // Errors of this family are not listed as problems; commit() passes them on in their own type.
    return {};
  } catch (const ZorvekError& refusal) {
    // The run stops at the first refusal, so there is one entry, and it names no row.
    return {{.reason = refusal.message()}};
  }
  QHash<QString, QString> rows;  // the source row of each entity that the plan writes
  QHash<QString, QString> created_rows;
  for (const PlannedOperation& operation : plan.operations) {
    if (!operation.target_id) continue;
    // Kept apart from the rows above because clash_reason() tells new entities from the project's
    // own by this table.
    if (operation.kind == ImportOperationKind::Create) created_rows.insert(*operation.target_id, operation.source_row_id);
    if (operation.kind == ImportOperationKind::Create || operation.kind == ImportOperationKind::Update) {
      rows.insert(*operation.target_id, operation.source_row_id);
    }
  }
  std::vector<ImportCommitProblem> problems;
  for (const ImportedClash& clash : imported_uniqueness_clashes(copy, touched)) {
    // Clashes are reported for touched ids only, which come from creates and updates, so the row
    // is found in the table.
    problems.push_back({.source_row_id = rows.value(clash.id),
                        .name = facts_of(copy, clash.kind, clash.id).name,
                        .reason = clash_reason(copy, clash, created_rows)});
  }
  if (problems.empty() && changed) {
    try {
      // Called just for the exceptions it may throw; the result is dropped, and the copy is given
      // up here as its last use.
      savable_import_candidate(std::move(copy));
    } catch (const ZorvekError& refusal) {
      problems.push_back({.reason = refusal.message()});
    }
  }
  return problems;
}

// Applies the plan at most once and publishes the result as a single swap. Failures from the file
// evidence and from the work on the copy are held back and raised in a fixed order: foreign plan,
// file evidence, revision, then the apply error. Either the whole plan reaches the project or none
// of it.
ImportCommitSummary MasterDataImportCommitAdapter::commit(const ImportPlan& plan, const QString& expected_revision) {
  // Covers a repeated commit through this same adapter; a plan that got into the project in
  // another way is recognised further down by plan_satisfied().
  if (applied_.contains(plan.fingerprint)) return all_skipped(plan);
  // Whether the plan is still the review's and the project still the reviewed one: rebuilding
  // the review's plan and fingerprinting the project take a fifth of a large commit, so they
  // run beside the work on the copy, which only reads the session and the project as they do.
  // Nothing is published before both are known, and the outcome is the one of checking them
  // first: a plan that is not the review's is stale whatever else went wrong.
  struct Standing {
    bool same_plan = false;
    QString revision{};
  };
  // The async policy makes the task start on a thread of its own instead of waiting for get(). It
  // refers to this object and to the plan, and the future's destructor waits for it, so both
  // outlive the task even if an exception leaves this function early.
  std::future<Standing> standing = std::async(std::launch::async, [this, &plan] {
    // Rebuilding with the plan's own creation time keeps the clock from making two equal plans
    // differ.
    if (session_.build_plan(plan.created_at).fingerprint != plan.fingerprint) return Standing{};
    return Standing{.same_plan = true, .revision = current_project_revision()};
  });
  std::exception_ptr evidence_failure;
  try {
    // A failure is stored and not thrown yet, because a plan that is not the review's has to be
    // reported first.
    verify_file_evidence(session_.inspection().evidence);
  } catch (...) {
    evidence_failure = std::current_exception();
  }

  ImportCommitSummary summary{.stable_import_fingerprint = plan.fingerprint};
  ProjectAggregate copy = projects_.project();
  bool changed = false;
  std::exception_ptr apply_failure;
  if (!evidence_failure) {
    try {
      std::set<std::pair<QString, QString>> touched;
      changed = apply(copy, plan, summary, touched);
      validate_imported_uniqueness(copy, touched);
      // The whole copy is validated once, by the project service before it swaps the copy in;
      // a copy that changed nothing is the open project itself.
    } catch (const ImportCoreError&) {
      // Import errors keep their type for the caller; other standard exceptions are wrapped in
      // CommitFailedError with the cause inside.
      apply_failure = std::current_exception();
    } catch (const std::exception&) {
      apply_failure = std::make_exception_ptr(CommitFailedError(std::current_exception()));
    } catch (...) {
      apply_failure = std::current_exception();
    }
  }
  // Waits for the check and rethrows whatever the task threw. The copy is still private at this
  // point.
  const Standing now = standing.get();
  if (!now.same_plan) throw StalePreviewError();
  if (evidence_failure) std::rethrow_exception(evidence_failure);
  // Three revisions have to agree: the project's current one, the one the caller expects and the
  // one the plan was made for.
  if (now.revision != expected_revision || expected_revision != plan.expected_project_revision) {
    if (plan_satisfied(plan)) return all_skipped(plan);
    throw StalePreviewError();
  }
  // Raised only now, since an apply error against a project that has moved on is just a sign of a
  // stale plan.
  if (apply_failure) std::rethrow_exception(apply_failure);
  for (const auto& [key, count] : plan.diagnostic_summary) {
    // Diagnostic counts are keyed by text, and only keys with this ending count: one ending in
    // ":warning" with 3 adds 3, while other endings add nothing.
    if (key.endsWith(u":warning"_s)) summary.warning_count += count;
  }
  // A run that changed nothing is not published, so the listeners hear nothing and the open
  // project stays as it is.
  if (changed) {
    try {
      // Validates the copy, swaps it in and tells the listeners; on a failure the service
      // puts the previous project and dirty flag back and tells the listeners again.
      projects_.publish_validated_candidate(savable_import_candidate(std::move(copy)));
    } catch (const std::exception&) {
      throw CommitFailedError(std::current_exception());
    }
  }
  // Noted only after publishing has succeeded, so a commit that failed can be tried again with the
  // same plan.
  applied_.insert({plan.fingerprint, summary});
  return summary;
}

}  // namespace zorvek
