#include "domain/card_class_ids.h"

namespace zorvek {

QStringList group_class_ids(const ProjectAggregate& project, const std::optional<QString>& group_id) {
  if (!group_id) return {};
  const Group* group = project.groups.find(*group_id);
  if (group == nullptr) return {};
  if (!group->source_class_ids.isEmpty()) return group->source_class_ids;
  return group->class_id.isEmpty() ? QStringList{} : QStringList{group->class_id};
}

void append_missing_ids(QStringList& list, const QStringList& more) {
  for (const QString& id : more) {
    if (!id.isEmpty() && !list.contains(id)) list.push_back(id);
  }
}

QStringList card_and_group_class_ids(const ProjectAggregate& project, const LessonCard& card) {
  // A card's own list can repeat or hold an empty id while it is being edited: each class
  // still counts once, or a view would show the card twice in one row.
  QStringList classes;
  append_missing_ids(classes, card.all_class_ids());
  append_missing_ids(classes, group_class_ids(project, card.group_id));
  return classes;
}

}  // namespace zorvek
