/*
 * Turns an affected id into readable text by trying the project's collections in a fixed order,
 * lesson cards first, and falls back to the id without its prefix.
 */
#include "ui/rules/issue_entity_names.h"

#include <QStringList>

namespace zorvek {

namespace {

template <class Map>
const QString* name_in(const Map& records, const QString& identifier) {
  // The pointer keeps two cases apart: null means no such record, while an empty string means a
  // record without a name.
  const auto* record = records.find(identifier);
  return record ? &record->name : nullptr;
}

}  // namespace

QString issue_entity_name(const ProjectAggregate& project, const QString& raw) {
  QString identifier = raw;
  // "class:7a" becomes "7a"; an id with another prefix stays whole.
  if (identifier.startsWith(u"class:") || identifier.startsWith(u"group:")) {
    identifier = identifier.mid(identifier.indexOf(u':') + 1);
  }
  if (const LessonCard* card = project.lesson_cards.find(identifier)) {
    QStringList parts;
    if (const NamedEntity* subject = project.subjects.find(card->subject_id); subject && !subject->name.isEmpty()) {
      parts.push_back(subject->name);
    }
    QStringList classes;
    for (const QString& class_id : card->all_class_ids()) {
      if (const NamedEntity* entity = project.classes.find(class_id)) classes.push_back(entity->name);
    }
    const QString joined = classes.join(QStringLiteral(" + "));
    if (!joined.isEmpty()) parts.push_back(joined);
    return parts.isEmpty() ? identifier : parts.join(QStringLiteral(" · "));
  }
  // The first collection that holds the id decides; if its name is empty the id is returned and
  // later collections are not consulted.
  for (const QString* name : {name_in(project.teachers, identifier), name_in(project.classes, identifier),
                              name_in(project.groups, identifier), name_in(project.subjects, identifier),
                              name_in(project.rooms, identifier), name_in(project.schedule_profiles, identifier)}) {
    if (name) return name->isEmpty() ? identifier : *name;
  }
  return identifier;
}

}  // namespace zorvek
