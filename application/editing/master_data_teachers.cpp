/*
 * Keeps the teachers of the project, from listing and colour suggestions to deletion. Adding,
 * editing and activating a teacher share one name check, which compares active teachers only. The
 * writes build a complete Teacher record and store it through commit_change after the checks have
 * passed, and an edit without effect ends before the commit. Deletion is refused while a lesson
 * card, class, group, rule or active mapping still names the teacher.
 */
#include "application/editing/master_data_frame.h"
#include "application/editing/master_data_service.h"
#include "domain/colors.h"
#include "domain/colour_policy.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

namespace zorvek {
namespace {

using namespace master_data;

const QString TEACHER_NAME_LABEL = QStringLiteral("Tanár neve");

// The name is the only field that must be unique; specialty and email may repeat. The message is a
// parameter because activation reports a clash in other words than adding and editing do.
void check_teacher_name_free(const ProjectAggregate& project, const QString& name,
                             const std::optional<QString>& exclude_id, const QString& message) {
  check_unique_among_active<Teacher>(project.teachers, exclude_id, {{&Teacher::name, name, message}});
}

const QString& teacher_name_taken() {
  static const QString message = QStringLiteral("Már létezik aktív tanár ezzel a névvel.");
  return message;
}

}  // namespace

std::vector<Teacher> MasterDataService::teachers(bool include_inactive) const {
  return listed_by_sort_order(project().teachers, include_inactive);
}

QString MasterDataService::suggest_teacher_color(const std::optional<QString>& entity_id,
                                                 const std::optional<QString>& exclude_id, int reroll) const {
  // As the member hides the free function of the same name, the namespace has to be spelled out.
  // colors_in_use leaves out exclude_id, so a teacher's own colour need not count as taken.
  return zorvek::suggest_teacher_color(entity_id.value_or(new_id()), colors_in_use(project().teachers, exclude_id),
                                       reroll);
}

Teacher MasterDataService::add_teacher(const TeacherValues& values) {
  const ProjectAggregate& live = project();
  const QString name = required_text(values.name, TEACHER_NAME_LABEL);
  // An inactive teacher may be added under a name that is already in use; the clash is then
  // reported on activation.
  if (values.active) check_teacher_name_free(live, name, std::nullopt, teacher_name_taken());
  const QString id = new_id();
  const QString mode = normalize_color_mode(values.color_mode);
  // The lambda uses the id created above, so the suggested colour belongs to the teacher that is
  // about to be stored.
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
  // Read through project() again, because live was taken before the commit.
  return project().teachers.at(id);
}

void MasterDataService::edit_teacher(const QString& teacher_id, const TeacherEdit& edit) {
  const ProjectAggregate& live = project();
  const Teacher& current = existing(live.teachers, teacher_id, "teacher");
  const QString name = required_text(edit.name, TEACHER_NAME_LABEL);
  const bool active = edit.active.value_or(current.active);
  // The teacher's own id is excluded, so an edit that touches just the email does not fail on the
  // unchanged name.
  if (active) check_teacher_name_free(live, name, teacher_id, teacher_name_taken());
  Teacher changed = current;
  changed.name = name;
  changed.specialty = edit.specialty.trimmed();
  changed.email = edit.email.trimmed();
  changed.active = active;
  // Only a missing optional keeps the stored colour setting. A value that is present goes to the
  // normalizer even when it is blank, unlike in edit_subject.
  if (edit.color_mode) changed.color_mode = normalize_color_mode(*edit.color_mode);
  if (edit.color_value) changed.color_value = normalize_hex_color(*edit.color_value);
  // Must come before the new time stamp, or each save would count as a change.
  if (changed == current) return;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.teachers.insert_or_assign(teacher_id, changed); });
}

// Works on a copy of the record instead of going through edit_teacher, so the name and the other
// texts stay exactly as stored. Deactivation needs no name check, as it cannot create a second
// active teacher with the name.
void MasterDataService::set_teacher_active(const QString& teacher_id, bool active) {
  const ProjectAggregate& live = project();
  const Teacher& current = existing(live.teachers, teacher_id, "teacher");
  if (current.active == active) return;
  if (active) {
    check_teacher_name_free(
        live, current.name, teacher_id,
        QStringLiteral("A tanár nem aktiválható, mert már létezik aktív tanár ezzel a névvel."));
  }
  Teacher changed = current;
  changed.active = active;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.teachers.insert_or_assign(teacher_id, changed); });
}

// Stops at the first hit. Classes and groups count whether they are active or not, so an inactive
// class still protects its homeroom teacher from deletion.
bool MasterDataService::is_teacher_referenced(const QString& teacher_id) const {
  const ProjectAggregate& live = project();
  for (const auto& entry : live.lesson_cards) {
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
  // The returned record is not used; the call is here to check the id before the reference search.
  existing(project().teachers, teacher_id, "teacher");
  if (is_teacher_referenced(teacher_id)) {
    throw ReferentialIntegrityError(
        QStringLiteral("A tanár órakártyákhoz tartozik, ezért törlés helyett csak inaktiválható."));
  }
  commit_change([&](ProjectAggregate& candidate) {
    drop_from_room_preferences(candidate, teacher_id, &RuleTargets::teachers);
    candidate.teachers.erase(teacher_id);
  });
}

}  // namespace zorvek
