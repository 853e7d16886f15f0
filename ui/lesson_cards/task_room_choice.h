#pragma once

// The room choice of the teaching-task form: which rooms the room field offers, the class's
// home room and what the mandatory room requirements leave. Pure reads of the project.

#include "domain/project_aggregate.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// What the form has chosen so far.
struct TaskRoomContext {
  std::optional<QString> teacher_id{};
  QStringList co_teacher_ids{};
  QStringList class_ids{};  // primary first
  std::optional<QString> subject_id{};
  std::optional<QString> group_id{};  // none for the whole class
  QStringList card_ids{};             // the edited task's cards; none for a new task
};

// One entry of the room field after "Nincs rögzített terem".
struct TaskRoomEntry {
  QString room_id;
  QString text;

  bool operator==(const TaskRoomEntry&) const = default;
};

// The room-to-site assignment when the project has an entry for the room (also one that
// assigns no site), else the room's own site.
QString effective_room_site(const ProjectAggregate& project, const Room& room);

// The first active room, in the project's order, whose home class is the class.
std::optional<QString> home_room_for_class(const ProjectAggregate& project, const std::optional<QString>& class_id);

// The rooms that every mandatory room requirement applying to the choice allows (their
// intersection, possibly empty); nothing when no requirement applies.
std::optional<QSet<QString>> mandatory_room_ids(const ProjectAggregate& project, const TaskRoomContext& context);

// The rooms to offer for a class at `class_site`: active or the initial room, allowed by the
// requirement or the initial room, at the class's site; by case-folded name, then id, an
// inactive or disallowed initial room marked as such.
QList<TaskRoomEntry> task_room_entries(const ProjectAggregate& project, const QString& class_site,
                                       const std::optional<QString>& initial_room_id,
                                       const std::optional<QSet<QString>>& mandatory);

// The hint under the room field; nothing when no requirement applies.
std::optional<QString> room_requirement_hint(const ProjectAggregate& project,
                                             const std::optional<QSet<QString>>& mandatory);

}  // namespace zorvek
