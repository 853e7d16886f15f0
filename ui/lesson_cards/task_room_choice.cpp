/*
 * Works out which rooms a teaching task may use, reading the project and the form's choices
 * without changing them. mandatory_room_ids() reduces the applying rules to one set of allowed
 * rooms, which task_room_entries() and room_requirement_hint() then take as input. In that result
 * no value means that no rule applies, while an empty set means that rules apply and leave no
 * room, so the two must be kept apart.
 */
#include "ui/lesson_cards/task_room_choice.h"

#include "domain/rule_catalog.h"
#include "ui/lesson_cards/entity_choices.h"

#include <algorithm>

namespace zorvek {
namespace {

// Tells whether a rule's target list rules the choice out. An empty list restricts nothing and
// gives false; targets {A, B} with the choice {C}, or with no choice, give true.
bool names_none_of(const QStringList& targets, const QStringList& chosen) {
  return !targets.isEmpty() && std::none_of(chosen.begin(), chosen.end(),
                                            [&targets](const QString& id) { return targets.contains(id); });
}

// The same test for a single value. An unset choice fails a non-empty list, so a rule for certain
// groups does not apply to a whole-class task.
bool names_other_than(const QStringList& targets, const std::optional<QString>& chosen) {
  return !targets.isEmpty() && (!chosen || !targets.contains(*chosen));
}

// Collects the profiles of the days on which the cards are placed. Unplaced cards add nothing, so
// the set is empty for a new task.
QSet<QString> task_profiles(const ProjectAggregate& project, const QStringList& card_ids) {
  QSet<QString> profiles;
  for (const QString& card_id : card_ids) {
    const Placement* placement = project.placements.find(card_id);
    if (placement == nullptr) continue;
    const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
    if (day != nullptr) profiles.insert(day->schedule_profile_id);
  }
  return profiles;
}

}  // namespace

QString effective_room_site(const ProjectAggregate& project, const Room& room) {
  // A null pointer means that there is no entry and the room's own site counts. An entry without a
  // value gives an empty string and does not fall back to that site.
  if (const std::optional<QString>* assigned = project.room_site_assignments.find(room.id)) {
    return assigned->value_or(QString());
  }
  return room.site_id;
}

std::optional<QString> home_room_for_class(const ProjectAggregate& project, const std::optional<QString>& class_id) {
  // An empty class id stops here, before it could equal an empty home class of some room.
  if (!class_id || class_id->isEmpty()) return std::nullopt;
  for (const auto& [id, room] : project.rooms) {
    if (room.active && room.home_class_id == *class_id) return id;
  }
  return std::nullopt;
}

std::optional<QSet<QString>> mandatory_room_ids(const ProjectAggregate& project, const TaskRoomContext& context) {
  QStringList teachers = context.co_teacher_ids;
  if (context.teacher_id) teachers.prepend(*context.teacher_id);
  const QSet<QString> profiles = task_profiles(project, context.card_ids);
  std::optional<QSet<QString>> allowed;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (!rule.active || rule.rule_type != ROOM_PREFERENCE_RULE_TYPE || rule.requirement_level != u"mandatory") continue;
    const RuleTargets& targets = rule.targets;
    if (names_none_of(targets.teachers, teachers) || names_none_of(targets.classes, context.class_ids) ||
        names_other_than(targets.groups, context.group_id) || names_other_than(targets.subjects, context.subject_id)) {
      continue;
    }
    // Profiles exclude a rule only when both sides are known: while no card is placed, a rule
    // limited to certain profiles still applies.
    if (!targets.schedule_profiles.isEmpty() && !profiles.isEmpty() &&
        std::none_of(targets.schedule_profiles.begin(), targets.schedule_profiles.end(),
                     [&profiles](const QString& profile) { return profiles.contains(profile); })) {
      continue;
    }
    const QSet<QString> pool(targets.rooms.begin(), targets.rooms.end());
    // The first applying rule sets the pool and later ones narrow it: {R1, R2} followed by {R2,
    // R3} leaves {R2}.
    allowed = allowed ? allowed->intersect(pool) : pool;
  }
  return allowed;
}

QList<TaskRoomEntry> task_room_entries(const ProjectAggregate& project, const QString& class_site,
                                       const std::optional<QString>& initial_room_id,
                                       const std::optional<QSet<QString>>& mandatory) {
  std::vector<const Room*> offered;
  for (const Room* room : by_name(project.rooms)) {
    const bool initial = initial_room_id == room->id;
    const bool allowed = !mandatory || mandatory->contains(room->id) || initial;
    // Being the initial room overrides the active and allowed tests but not the site test, so an
    // initial room at another site is not offered.
    if ((room->active || initial) && allowed && effective_room_site(project, *room) == class_site) offered.push_back(room);
  }
  QList<TaskRoomEntry> entries;
  for (const Room* room : offered) {
    QString text = room->name;
    if (!room->active) text += QStringLiteral(" (inaktív)");
    if (mandatory && !mandatory->contains(room->id)) text += QStringLiteral(" (nem felel meg a kötelező teremigénynek)");
    entries.push_back({.room_id = room->id, .text = text});
  }
  return entries;
}

std::optional<QString> room_requirement_hint(const ProjectAggregate& project,
                                             const std::optional<QSet<QString>>& mandatory) {
  if (!mandatory) return std::nullopt;
  QStringList names;
  for (const Room* room : by_name(project.rooms)) {
    if (room->active && mandatory->contains(room->id)) names << room->name;
  }
  // This is also reached when the set is not empty but holds no active room of the project.
  if (names.isEmpty()) {
    return QStringLiteral("A kiválasztott tanárok, tantárgy vagy cél kötelező teremigényeinek nincs közös aktív terme.");
  }
  return QStringLiteral("Kötelező teremigény miatt csak ez választható: %1.").arg(names.join(QStringLiteral(", ")));
}

}  // namespace zorvek
