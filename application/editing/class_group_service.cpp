/*
 * Keeps the classes and groups of the project: lists them, validates new and changed values, and
 * refuses to delete one that is still referenced. A write checks its input against the live
 * project, changes a copy of the whole project and hands that copy to commit_candidate. A class is
 * spread over two maps, its record and its branch assignment, which the add, edit and delete paths
 * change together. A group has no branch of its own; its scope is worked out from the assignments
 * of its source classes, so moving a class to another branch can change which groups compete for a
 * name.
 */
#include "application/editing/class_group_service.h"

#include "application/editing/branch_site_order.h"
#include "application/editing/master_data_frame.h"
#include "domain/colors.h"
#include "domain/colour_policy.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using namespace master_data;

// An empty id counts as none.
std::optional<QString> given_id(const std::optional<QString>& id) {
  return id && !id->isEmpty() ? id : std::nullopt;
}

// Serves both classes and groups. The filter runs first, so no sort key is built for a record that
// is left out, and each key is built once instead of at every comparison.
template <class Record>
std::vector<Record> listed_by_natural_name(const OrderedMap<QString, Record>& records, bool include_inactive) {
  // The record pointer refers into the map passed in, so it holds only while that map is
  // unchanged; the records are copied out before the function returns.
  struct Keyed {
    HungarianSortKey key;
    const Record* record;
  };
  std::vector<Keyed> keyed;
  for (const auto& entry : records) {
    if (include_inactive || entry.second.active) keyed.push_back({hungarian_natural_key(entry.second.name), &entry.second});
  }
  // Equal names are possible, for example in two branches or between an active and an inactive
  // record, so the id settles the order and the listing does not depend on the order of the map.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return code_point_less(a.record->id, b.record->id);
  });
  std::vector<Record> listed;
  for (const Keyed& entry : keyed) listed.push_back(*entry.record);
  return listed;
}

// The branches of the source classes: the scope within which a group's name is unique.
QSet<QString> branch_scope(const ProjectAggregate& project, const QStringList& class_ids) {
  QSet<QString> scope;
  for (const QString& class_id : class_ids) {
    // A class without a branch assignment adds nothing. Source classes in branches A, A and B give
    // the set {A, B}, and classes with no assignment at all give an empty set.
    if (const std::optional<QString> branch = project.class_branch_id(class_id)) scope.insert(*branch);
  }
  return scope;
}

// Whether the edit would store exactly what the group holds: texts are compared trimmed and
// the source classes without repeats, in their order (the first is the group's own class).
bool leaves_unchanged(const Group& current, const GroupEdit& edit, bool active) {
  // Drops repeats the same way validate_group_values does: a, b, a becomes a, b and matches a
  // group stored as a, b. The list b, a counts as a change, because it would give the group
  // another first class.
  QStringList sources;
  for (const QString& id : edit.source_class_ids) {
    if (!sources.contains(id)) sources.push_back(id);
  }
  return edit.name.trimmed() == current.name && edit.code.trimmed() == current.code &&
         edit.group_type == current.group_type && sources == current.class_ids() &&
         given_id(edit.subject_id) == current.subject_id && given_id(edit.teacher_id) == current.teacher_id &&
         edit.student_count == current.student_count && edit.notes.trimmed() == current.notes &&
         active == current.active;
}

}  // namespace

std::vector<NamedEntity> ClassGroupService::classes(bool include_inactive) const {
  return listed_by_natural_name(project().classes, include_inactive);
}

QString ClassGroupService::suggest_class_color(const QString& grade_label, const QString& name,
                                               const std::optional<QString>& entity_id,
                                               const std::optional<QString>& exclude_id, int reroll) const {
  // The namespace qualifier is needed: inside the member function the bare name would find the
  // member itself and hide the free function. Without an entity_id a fresh id is used for this
  // call only, and it is not returned to the caller.
  return zorvek::suggest_class_color(entity_id.value_or(new_id()), grade_label, name,
                                     colors_in_use(project().classes, exclude_id), reroll);
}

QStringList ClassGroupService::valid_sites_for_branch(const QString& branch_id) const {
  return branch_site_ids(project(), branch_id);
}

// Throws at the first failed check and returns the cleaned name and code. The homeroom teacher
// must already have gone through given_id, since an empty id would be looked up here like any
// other. On an edit, exclude_id is the class's own id, so that its stored record does not count as
// a duplicate of itself.
ClassGroupService::CleanClass ClassGroupService::validate_class_values(
    const QString& name, const QString& code, const QString& branch_id, const QString& site_id,
    const std::optional<QString>& homeroom_teacher_id, const std::optional<int>& student_count, bool active,
    const std::optional<QString>& exclude_id) const {
  const ProjectAggregate& live = project();
  CleanClass clean{.name = required_text(name, u"Osztály neve"_s), .code = required_text(code, u"Osztály rövidítése"_s, 40)};
  // Checked before the site, so that an unknown branch is reported as such and not as a site that
  // does not belong to it.
  if (!live.education_branches.contains(branch_id)) throw ValidationError(u"Válassz érvényes intézménytípust."_s);
  if (!valid_sites_for_branch(branch_id).contains(site_id)) {
    throw ValidationError(u"A feladatellátási hely nem tartozik a kiválasztott intézménytípushoz."_s);
  }
  if (homeroom_teacher_id && !live.teachers.contains(*homeroom_teacher_id)) {
    throw ValidationError(u"A kiválasztott osztályfőnök nem található."_s);
  }
  // An absent count and 0 both pass.
  if (student_count && *student_count < 0) throw ValidationError(u"A létszám nem lehet negatív."_s);
  // An inactive class may share its name or code with an active one in the same branch; the clash
  // is reported when it is activated, because that also comes through here.
  if (active) {
    // The last argument limits the check to classes of the branch being asked for, not the one
    // currently stored, so a class moved to another branch is compared with the classes it would
    // join. A class without an assignment never matches.
    check_unique_among_active<NamedEntity>(
        live.classes, exclude_id,
        {{&NamedEntity::name, clean.name, u"Ebben az intézményegységben már létezik aktív osztály ezzel a névvel."_s},
         {&NamedEntity::code, clean.code, u"Ebben az intézményegységben már létezik aktív osztály ezzel a rövidítéssel."_s}},
        [&](const NamedEntity& other) { return live.class_branch_id(other.id) == branch_id; });
  }
  return clean;
}

NamedEntity ClassGroupService::add_class(const ClassValues& values) {
  const std::optional<QString> homeroom = given_id(values.homeroom_teacher_id);
  const CleanClass clean = validate_class_values(values.name, values.code, values.branch_id, values.site_id, homeroom,
                                                 values.student_count, values.active, std::nullopt);
  // The id is made before the colour because the suggestion takes it as input; the class is then
  // stored under that same id.
  const QString id = new_id();
  const QString mode = normalize_color_mode(values.color_mode);
  const QString grade = values.grade_label.trimmed();
  const QString color =
      given_or_suggested_color(values.color_value, [&] { return suggest_class_color(grade, clean.name, id); });
  const QString now = utc_now();
  // sort_order is the number of classes before the new one is added, so with three classes present
  // the fourth gets 3. Listings here go by name and id instead.
  const NamedEntity school_class{.id = id,
                                 .name = clean.name,
                                 .code = clean.code,
                                 .active = values.active,
                                 .created_at = now,
                                 .updated_at = now,
                                 .sort_order = static_cast<int>(project().classes.size()),
                                 .grade_label = grade,
                                 .site_id = values.site_id,
                                 .homeroom_teacher_id = homeroom,
                                 .student_count = values.student_count,
                                 .notes = values.notes.trimmed(),
                                 .color_mode = mode,
                                 .color_value = color};
  // project() gives only const access, so the change is made on a copy and takes effect through
  // the commit.
  ProjectAggregate candidate = project();
  candidate.classes.insert_or_assign(id, school_class);
  // Without this entry the class would have no branch, and would drop out of the uniqueness check
  // and of the scope of its groups.
  candidate.class_branch_assignments.insert_or_assign(id, values.branch_id);
  master_data_.commit_candidate(std::move(candidate));
  // Returns the record as the project holds it after the commit, not the local value.
  return project().classes.at(id);
}

// Validates before looking for a difference, so even an edit that changes nothing must pass the
// checks. An unchanged class is then left without a commit or a new timestamp.
void ClassGroupService::edit_class(const QString& class_id, const ClassEdit& edit) {
  const ProjectAggregate& live = project();
  const NamedEntity& current = existing(live.classes, class_id, "class");
  const bool active = edit.active.value_or(current.active);
  const std::optional<QString> homeroom = given_id(edit.homeroom_teacher_id);
  const CleanClass clean = validate_class_values(edit.name, edit.code, edit.branch_id, edit.site_id, homeroom,
                                                 edit.student_count, active, class_id);
  // Starting from the stored record keeps what an edit does not carry: the id, the creation time
  // and the sort order, as well as the colour fields when the edit leaves them blank.
  NamedEntity changed = current;
  if (edit.color_mode && !edit.color_mode->trimmed().isEmpty()) changed.color_mode = normalize_color_mode(*edit.color_mode);
  if (edit.color_value && !edit.color_value->trimmed().isEmpty()) {
    changed.color_value = normalize_hex_color(*edit.color_value);
  }
  changed.name = clean.name;
  changed.code = clean.code;
  changed.grade_label = edit.grade_label.trimmed();
  changed.site_id = edit.site_id;
  changed.homeroom_teacher_id = homeroom;
  changed.student_count = edit.student_count;
  changed.notes = edit.notes.trimmed();
  changed.active = active;
  // The branch is stored outside the record, so it needs its own comparison; otherwise a pure
  // branch move would be lost. The test must come before updated_at is set, or the records could
  // differ by the timestamp alone.
  if (changed == current && live.class_branch_id(class_id) == edit.branch_id) return;
  changed.updated_at = utc_now();
  ProjectAggregate candidate = live;
  candidate.classes.insert_or_assign(class_id, changed);
  candidate.class_branch_assignments.insert_or_assign(class_id, edit.branch_id);
  master_data_.commit_candidate(std::move(candidate));
}

// Goes through edit_class, so activating a class checks its name and code against the active
// classes of its branch, and either direction rechecks the branch, site and teacher. The colour
// fields are left out of the edit and so keep their stored values. A class without a branch
// assignment passes on an empty branch id, which meets the same branch check.
void ClassGroupService::set_class_active(const QString& class_id, bool active) {
  const NamedEntity current = existing(project().classes, class_id, "class");
  if (current.active == active) return;
  edit_class(class_id, {.name = current.name,
                        .code = current.code,
                        .grade_label = current.grade_label,
                        .branch_id = project().class_branch_id(class_id).value_or(QString()),
                        .site_id = current.site_id,
                        .homeroom_teacher_id = current.homeroom_teacher_id,
                        .student_count = current.student_count,
                        .notes = current.notes,
                        .active = active});
}

std::vector<Group> ClassGroupService::class_groups(const QString& class_id) const {
  std::vector<Group> found;
  for (const Group& group : groups()) {
    if (group.class_ids().contains(class_id)) found.push_back(group);
  }
  return found;
}

// Looks for the class in lesson cards, groups, timetable rules, rooms and active mappings,
// stopping at the first hit. The first four are not filtered by their active flag, so an inactive
// group drawn from the class still blocks its deletion.
bool ClassGroupService::is_class_referenced(const QString& class_id) const {
  const ProjectAggregate& live = project();
  // Takes any of the project's maps and tests the record in each entry, so each kind of reference
  // needs only its own condition.
  const auto named_by = [&](const auto& records, const auto& names) {
    return std::any_of(records.begin(), records.end(), [&](const auto& entry) { return names(entry.second); });
  };
  return named_by(live.lesson_cards, [&](const LessonCard& card) { return card.all_class_ids().contains(class_id); }) ||
         named_by(live.groups, [&](const Group& group) { return group.class_ids().contains(class_id); }) ||
         named_by(live.timetable_rules, [&](const TimetableRule& rule) { return rule.targets.classes.contains(class_id); }) ||
         named_by(live.rooms, [&](const Room& room) { return room.home_class_id == class_id; }) ||
         targeted_by_active_mapping(live, u"class"_s, class_id);
}

void ClassGroupService::delete_class(const QString& class_id) {
  // The returned record is not used; the lookup is done for its own sake, before the references
  // are searched.
  existing(project().classes, class_id, "class");
  if (is_class_referenced(class_id)) {
    throw ReferentialIntegrityError(u"Az osztályhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható."_s);
  }
  ProjectAggregate candidate = project();
  candidate.classes.erase(class_id);
  // Removes the assignment in the same commit, so that no branch entry outlives its class.
  candidate.class_branch_assignments.erase(class_id);
  master_data_.commit_candidate(std::move(candidate));
}

std::vector<Group> ClassGroupService::groups(bool include_inactive) const {
  return listed_by_natural_name(project().groups, include_inactive);
}

// Shared by add and edit. The active flag comes as its own argument because the one inside
// GroupEdit may be absent; that field is not read here. The result holds the source classes
// without repeats, and callers must store that list, not the one given.
ClassGroupService::CleanGroup ClassGroupService::validate_group_values(const GroupEdit& values, bool active,
                                                                       const std::optional<QString>& exclude_id) const {
  const ProjectAggregate& live = project();
  CleanGroup clean{.name = required_text(values.name, u"Csoport neve"_s),
                   .code = required_text(values.code, u"Csoport rövidítése"_s, 40),
                   .source_class_ids = {}};
  // The type must match an entry exactly; it is not trimmed first, unlike the notes.
  if (std::find(GROUP_TYPES.begin(), GROUP_TYPES.end(), QStringView(values.group_type)) == GROUP_TYPES.end()) {
    throw ValidationError(u"Válassz érvényes csoporttípust."_s);
  }
  // Keeps the first occurrence of each id, so a, b, a becomes a, b. The order matters because
  // callers take the first entry as the group's own class.
  for (const QString& id : values.source_class_ids) {
    if (!clean.source_class_ids.contains(id)) clean.source_class_ids.push_back(id);
  }
  // An inactive group passes with an empty list here; both callers then refuse it with a more
  // general message.
  if (active && clean.source_class_ids.isEmpty()) {
    throw ValidationError(u"Aktív csoporthoz legalább egy forrásosztályt válassz."_s);
  }
  for (const QString& id : clean.source_class_ids) {
    if (!live.classes.contains(id)) throw ValidationError(u"A kiválasztott forrásosztály nem található."_s);
  }
  const std::optional<QString> subject = given_id(values.subject_id);
  if (subject && !live.subjects.contains(*subject)) throw ValidationError(u"A kiválasztott tantárgy nem található."_s);
  const std::optional<QString> teacher = given_id(values.teacher_id);
  if (teacher && !live.teachers.contains(*teacher)) throw ValidationError(u"A kiválasztott tanár nem található."_s);
  if (values.student_count && *values.student_count < 0) throw ValidationError(u"A létszám nem lehet negatív."_s);
  if (active) {
    // Two groups compete only when their branch sets are equal. A group over branches {A, B} may
    // share a name with one over {A} alone, but not with another over {A, B}, whichever classes
    // they are drawn from.
    const QSet<QString> scope = branch_scope(live, clean.source_class_ids);
    check_unique_among_active<Group>(
        live.groups, exclude_id,
        {{&Group::name, clean.name, u"Ebben az intézményegység-hatókörben már létezik aktív csoport ezzel a névvel."_s},
         {&Group::code, clean.code,
          u"Ebben az intézményegység-hatókörben már létezik aktív csoport ezzel a rövidítéssel."_s}},
        [&](const Group& other) { return branch_scope(live, other.class_ids()) == scope; });
  }
  return clean;
}

Group ClassGroupService::add_group(const GroupValues& values) {
  // Recast as an edit so that both paths use one validation. The active flag is left out here and
  // passed separately below.
  const GroupEdit as_edit{.name = values.name,
                          .code = values.code,
                          .group_type = values.group_type,
                          .source_class_ids = values.source_class_ids,
                          .subject_id = values.subject_id,
                          .teacher_id = values.teacher_id,
                          .student_count = values.student_count,
                          .notes = values.notes};
  const CleanGroup clean = validate_group_values(as_edit, values.active, std::nullopt);
  // Reached with an empty list only for an inactive group. It must stand before front() is called,
  // which needs at least one element.
  if (clean.source_class_ids.isEmpty()) throw ValidationError(u"A csoporthoz forrásosztály szükséges."_s);
  const QString now = utc_now();
  const Group group{.id = new_id(),
                    .class_id = clean.source_class_ids.front(),
                    .name = clean.name,
                    .code = clean.code,
                    .active = values.active,
                    .created_at = now,
                    .updated_at = now,
                    .sort_order = static_cast<int>(project().groups.size()),
                    .group_type = values.group_type,
                    .source_class_ids = clean.source_class_ids,
                    .subject_id = given_id(values.subject_id),
                    .teacher_id = given_id(values.teacher_id),
                    .student_count = values.student_count,
                    .notes = values.notes.trimmed()};
  ProjectAggregate candidate = project();
  candidate.groups.insert_or_assign(group.id, group);
  master_data_.commit_candidate(std::move(candidate));
  return project().groups.at(group.id);
}

void ClassGroupService::edit_group(const QString& group_id, const GroupEdit& edit) {
  // A reference into the live project, so the changes go to a separate copy further down.
  const Group& current = existing(project().groups, group_id, "group");
  const bool active = edit.active.value_or(current.active);
  // Saving a group as it stands stores nothing, also when a stored value (a group type from
  // elsewhere) is one that a change could no longer choose.
  if (leaves_unchanged(current, edit, active)) return;
  const CleanGroup clean = validate_group_values(edit, active, group_id);
  // Also guards front() below, for an inactive group whose source classes were all removed.
  if (clean.source_class_ids.isEmpty()) throw ValidationError(u"A csoporthoz forrásosztály szükséges."_s);
  Group changed = current;
  changed.name = clean.name;
  changed.code = clean.code;
  changed.group_type = edit.group_type;
  changed.source_class_ids = clean.source_class_ids;
  // class_id follows the first source class, so reordering a, b to b, a moves the group to class
  // b. Setting only one of the two fields would leave them disagreeing.
  changed.class_id = clean.source_class_ids.front();
  changed.subject_id = given_id(edit.subject_id);
  changed.teacher_id = given_id(edit.teacher_id);
  changed.student_count = edit.student_count;
  changed.notes = edit.notes.trimmed();
  changed.active = active;
  // No second comparison is needed before stamping the time, since unchanged edits have already
  // returned above.
  changed.updated_at = utc_now();
  ProjectAggregate candidate = project();
  candidate.groups.insert_or_assign(group_id, changed);
  master_data_.commit_candidate(std::move(candidate));
}

// A switch that changes the flag runs the full group validation in both directions, so the stored
// type, source classes, subject and teacher must still be valid, also when deactivating. Asking
// for the state the group already has returns before that.
void ClassGroupService::set_group_active(const QString& group_id, bool active) {
  const Group current = existing(project().groups, group_id, "group");
  if (current.active == active) return;
  edit_group(group_id, {.name = current.name,
                        .code = current.code,
                        .group_type = current.group_type,
                        .source_class_ids = current.class_ids(),
                        .subject_id = current.subject_id,
                        .teacher_id = current.teacher_id,
                        .student_count = current.student_count,
                        .notes = current.notes,
                        .active = active});
}

// Lesson cards and timetable rules count whether or not they are active; among mappings only
// active ones do.
bool ClassGroupService::is_group_referenced(const QString& group_id) const {
  const ProjectAggregate& live = project();
  return group_usage_count(group_id) > 0 ||
         std::any_of(live.timetable_rules.begin(), live.timetable_rules.end(),
                     [&](const auto& entry) { return entry.second.targets.groups.contains(group_id); }) ||
         targeted_by_active_mapping(live, u"group"_s, group_id);
}

// Counts cards that name the group directly. Cards that merely involve one of its source classes
// are not included.
int ClassGroupService::group_usage_count(const QString& group_id) const {
  const auto& cards = project().lesson_cards;
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [&](const auto& entry) { return entry.second.group_id == group_id; }));
}

void ClassGroupService::delete_group(const QString& group_id) {
  existing(project().groups, group_id, "group");
  if (is_group_referenced(group_id)) {
    throw ReferentialIntegrityError(u"A csoporthoz órakártyák kapcsolódnak, ezért csak inaktiválható."_s);
  }
  // Unlike a class, a group has no entry in the branch assignments, so erasing its record is
  // enough.
  ProjectAggregate candidate = project();
  candidate.groups.erase(group_id);
  master_data_.commit_candidate(std::move(candidate));
}

}  // namespace zorvek
