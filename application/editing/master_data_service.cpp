/*
 * Lists, adds, edits, deactivates and deletes the teachers and subjects of the open project. Each
 * write first checks its input against the live project, then builds the complete new record, and
 * only then hands a small change to commit_change, which applies it to a copy and passes that copy
 * to the owner for publication. Deletions first run the reference tests and then remove the entity
 * together with its own room-preference rules in one change. Because nothing is written until that
 * last step, an exception from a check leaves the project untouched.
 */
#include "application/editing/master_data_service.h"

#include "application/editing/master_data_frame.h"
#include "domain/colors.h"
#include "domain/colour_policy.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {

using namespace master_data;

namespace {

const QString TEACHER_NAME_LABEL = QStringLiteral("Tanár neve");

// The message is a parameter because reactivating a teacher reports a clash in other words than
// adding or editing one.
void check_teacher_name_free(const ProjectAggregate& project, const QString& name,
                             const std::optional<QString>& exclude_id, const QString& message) {
  check_unique_among_active<Teacher>(project.teachers, exclude_id, {{&Teacher::name, name, message}});
}

const QString& teacher_name_taken() {
  static const QString message = QStringLiteral("Már létezik aktív tanár ezzel a névvel.");
  return message;
}

}  // namespace

const ProjectAggregate& MasterDataService::project() const { return projects_.project(); }

// Takes the candidate by value and moves it on, so a copy of the whole project that was already
// made is not copied again.
void MasterDataService::commit_candidate(ProjectAggregate candidate) {
  projects_.publish_candidate(std::move(candidate));
}

// The initialisers run in order, so the name is checked before the code, and both before the
// search for clashes. That search uses the cleaned texts and is skipped for an inactive subject,
// which may therefore share a name or code with an active one.
MasterDataService::SubjectTexts MasterDataService::validate_subject_values(
    const QString& name, const QString& code, bool active, const std::optional<QString>& exclude_id) const {
  SubjectTexts texts{.name = required_text(name, QStringLiteral("Tantárgy neve")),
                     .code = required_text(code, QStringLiteral("Tantárgy rövid neve"), 40)};
  if (active) {
    check_unique_among_active<NamedEntity>(
        project().subjects, exclude_id,
        {{&NamedEntity::name, texts.name, QStringLiteral("Már létezik aktív tantárgy ezzel a névvel.")},
         {&NamedEntity::code, texts.code, QStringLiteral("Már létezik aktív tantárgy ezzel a rövid névvel.")}});
  }
  return texts;
}

std::vector<NamedEntity> MasterDataService::subjects(bool include_inactive) const {
  return listed_by_sort_order(project().subjects, include_inactive);
}

QString MasterDataService::suggest_subject_color(const std::optional<QString>& entity_id,
                                                 const std::optional<QString>& exclude_id, int reroll) const {
  // The qualified name selects the free function; without it the call would find this member
  // instead. With no entity_id every call seeds from a fresh id, so a caller wanting a repeatable
  // suggestion must pass one.
  return zorvek::suggest_subject_color(entity_id.value_or(new_id()), colors_in_use(project().subjects, exclude_id),
                                       reroll);
}

NamedEntity MasterDataService::add_subject(const SubjectValues& values) {
  const SubjectTexts texts = validate_subject_values(values.name, values.code, values.active, std::nullopt);
  // The id is made before the colour because a suggested colour is seeded by it; the same id then
  // becomes the key of the record.
  const QString id = new_id();
  const QString mode = normalize_color_mode(values.color_mode);
  const QString color = given_or_suggested_color(values.color_value, [&] { return suggest_subject_color(id); });
  const QString now = utc_now();
  // The sort order is the number of subjects before the insertion, inactive ones included: with
  // three stored, the new one gets 3. After a deletion this can equal an existing value, and the
  // listing then orders the two by name.
  NamedEntity subject{.id = id,
                      .name = texts.name,
                      .code = texts.code,
                      .active = values.active,
                      .created_at = now,
                      .updated_at = now,
                      .sort_order = static_cast<int>(project().subjects.size()),
                      .color_mode = mode,
                      .color_value = color};
  commit_change([&](ProjectAggregate& candidate) { candidate.subjects.insert_or_assign(id, subject); });
  // Read through project() again after publication, so the caller gets the record as the project
  // now holds it.
  return project().subjects.at(id);
}

void MasterDataService::edit_subject(const QString& subject_id, const SubjectEdit& edit) {
  const NamedEntity& current = existing(project().subjects, subject_id, "subject");
  const bool active = edit.active.value_or(current.active);
  // The check uses the active flag the subject will have after the edit, so an edit that also
  // reactivates it must find its name and code free. Passing its own id keeps the subject from
  // clashing with itself.
  const SubjectTexts texts = validate_subject_values(edit.name, edit.code, active, subject_id);
  NamedEntity changed = current;
  changed.name = texts.name;
  changed.code = texts.code;
  changed.active = active;
  if (edit.color_mode && !edit.color_mode->trimmed().isEmpty()) {
    changed.color_mode = normalize_color_mode(*edit.color_mode);
  }
  if (edit.color_value && !edit.color_value->trimmed().isEmpty()) {
    changed.color_value = normalize_hex_color(*edit.color_value);
  }
  // Compared before the new timestamp is set; stamping first would make every edit look like a
  // change and publish it.
  if (changed == current) return;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.subjects.insert_or_assign(subject_id, changed); });
}

void MasterDataService::set_subject_active(const QString& subject_id, bool active) {
  const NamedEntity& current = existing(project().subjects, subject_id, "subject");
  if (current.active == active) return;
  // Going through the edit repeats the text and uniqueness checks, so reactivation is refused when
  // another active subject has taken the name or code meanwhile. The colour fields are left absent
  // and keep their values.
  edit_subject(subject_id, SubjectEdit{.name = current.name, .code = current.code, .active = active});
}

int MasterDataService::subject_group_count(const QString& subject_id) const {
  const auto& groups = project().groups;
  return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                        [&](const auto& entry) { return entry.second.subject_id == subject_id; }));
}

int MasterDataService::subject_lesson_card_count(const QString& subject_id) const {
  const auto& cards = project().lesson_cards;
  return static_cast<int>(std::count_if(cards.begin(), cards.end(),
                                        [&](const auto& entry) { return entry.second.subject_id == subject_id; }));
}

// A placement holds no subject here, so it is resolved through its lesson card; one whose card is
// not found is not counted.
int MasterDataService::subject_placement_count(const QString& subject_id) const {
  const ProjectAggregate& live = project();
  return static_cast<int>(std::count_if(live.placements.begin(), live.placements.end(), [&](const auto& entry) {
    const LessonCard* card = live.lesson_cards.find(entry.second.lesson_card_id);
    return card != nullptr && card->subject_id == subject_id;
  }));
}

// Placements need no test of their own, because they reach a subject only through a card, and the
// cards are already counted.
bool MasterDataService::is_subject_referenced(const QString& subject_id) const {
  const ProjectAggregate& live = project();
  return subject_lesson_card_count(subject_id) > 0 || subject_group_count(subject_id) > 0 ||
         targeted_by_rule(live, subject_id, &RuleTargets::subjects) ||
         targeted_by_active_mapping(live, QStringLiteral("subject"), subject_id);
}

void MasterDataService::delete_subject(const QString& subject_id) {
  // Called only for its exception: an unknown id must raise here, before the reference test and
  // the erasure.
  existing(project().subjects, subject_id, "subject");
  if (is_subject_referenced(subject_id)) {
    throw ReferentialIntegrityError(
        QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható."));
  }
  // Rules and subject go in the same change, so the candidate is never published with a
  // single-subject room preference pointing at the erased subject.
  commit_change([&](ProjectAggregate& candidate) {
    drop_from_room_preferences(candidate, subject_id, &RuleTargets::subjects);
    candidate.subjects.erase(subject_id);
  });
}

std::vector<Teacher> MasterDataService::teachers(bool include_inactive) const {
  return listed_by_sort_order(project().teachers, include_inactive);
}

QString MasterDataService::suggest_teacher_color(const std::optional<QString>& entity_id,
                                                 const std::optional<QString>& exclude_id, int reroll) const {
  return zorvek::suggest_teacher_color(entity_id.value_or(new_id()), colors_in_use(project().teachers, exclude_id),
                                       reroll);
}

Teacher MasterDataService::add_teacher(const TeacherValues& values) {
  const ProjectAggregate& live = project();
  const QString name = required_text(values.name, TEACHER_NAME_LABEL);
  // Only an active newcomer needs a free name; an inactive one may repeat it and is checked when
  // it is reactivated.
  if (values.active) check_teacher_name_free(live, name, std::nullopt, teacher_name_taken());
  const QString id = new_id();
  const QString mode = normalize_color_mode(values.color_mode);
  const QString color = given_or_suggested_color(values.color_value, [&] { return suggest_teacher_color(id); });
  const QString now = utc_now();
  Teacher teacher{.id = id,
                  .name = name,
                  .specialty = values.specialty.trimmed(),
                  .email = values.email.trimmed(),
                  .active = values.active,
                  .created_at = now,
                  .updated_at = now,
                  .sort_order = static_cast<int>(live.teachers.size()),
                  .color_mode = mode,
                  .color_value = color};
  commit_change([&](ProjectAggregate& candidate) { candidate.teachers.insert_or_assign(id, teacher); });
  return project().teachers.at(id);
}

void MasterDataService::edit_teacher(const QString& teacher_id, const TeacherEdit& edit) {
  const ProjectAggregate& live = project();
  const Teacher& current = existing(live.teachers, teacher_id, "teacher");
  const QString name = required_text(edit.name, TEACHER_NAME_LABEL);
  const bool active = edit.active.value_or(current.active);
  if (active) check_teacher_name_free(live, name, teacher_id, teacher_name_taken());
  Teacher changed = current;
  changed.name = name;
  // Specialty and email have no absent state, so a caller must pass the current texts to keep
  // them; an empty one clears the stored value.
  changed.specialty = edit.specialty.trimmed();
  changed.email = edit.email.trimmed();
  changed.active = active;
  if (edit.color_mode) changed.color_mode = normalize_color_mode(*edit.color_mode);
  if (edit.color_value) changed.color_value = normalize_hex_color(*edit.color_value);
  if (changed == current) return;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.teachers.insert_or_assign(teacher_id, changed); });
}

// Unlike the subject version this does not go through the edit, so that a clash on reactivation
// gets its own message. Deactivation needs no name check, since it cannot create a clash.
void MasterDataService::set_teacher_active(const QString& teacher_id, bool active) {
  const ProjectAggregate& live = project();
  const Teacher& current = existing(live.teachers, teacher_id, "teacher");
  if (current.active == active) return;
  if (active) {
    check_teacher_name_free(
        live, current.name, teacher_id,
        QStringLiteral("A tanár nem aktiválható, mert már létezik aktív tanár ezzel a névvel."));
  }
  // The current record is a const reference into the open project, so the change is made on a copy
  // of it.
  Teacher changed = current;
  changed.active = active;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.teachers.insert_or_assign(teacher_id, changed); });
}

bool MasterDataService::is_teacher_referenced(const QString& teacher_id) const {
  const ProjectAggregate& live = project();
  for (const auto& entry : live.lesson_cards) {
    // Asks for all teachers of the card, so one who shares a lesson with others counts as
    // referenced too.
    if (entry.second.all_teacher_ids().contains(teacher_id)) return true;
  }
  for (const auto& entry : live.classes) {
    if (entry.second.homeroom_teacher_id == teacher_id) return true;
  }
  for (const auto& entry : live.groups) {
    if (entry.second.teacher_id == teacher_id) return true;
  }
  return targeted_by_rule(live, teacher_id, &RuleTargets::teachers) ||
         targeted_by_active_mapping(live, QStringLiteral("teacher"), teacher_id);
}

void MasterDataService::delete_teacher(const QString& teacher_id) {
  existing(project().teachers, teacher_id, "teacher");
  if (is_teacher_referenced(teacher_id)) {
    throw ReferentialIntegrityError(
        QStringLiteral("A tanár órakártyákhoz tartozik, ezért törlés helyett csak inaktiválható."));
  }
  // Reached only when no card, class, group, other rule or active mapping names the teacher, which
  // leaves the teacher's own room preferences to remove along with the record.
  commit_change([&](ProjectAggregate& candidate) {
    drop_from_room_preferences(candidate, teacher_id, &RuleTargets::teachers);
    candidate.teachers.erase(teacher_id);
  });
}

}  // namespace zorvek
