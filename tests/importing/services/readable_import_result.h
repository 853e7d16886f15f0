#pragma once

// What a planner sees of an imported project, for comparing two imports of one file.
#include "tests/application/checks/detached_checks.h"

#include <QStringList>

namespace zorvek::test {

// What a planner sees of an import: the rules by their names and targets, and the check's
// findings by their type, text and rows, none of them by an id.
inline QStringList readable_import_result(const ProjectAggregate& project) {
  QStringList lines;
  const auto names = [&project](const QStringList& ids) {
    QStringList found;
    for (const QString& id : ids) {
      if (const Group* group = project.groups.find(id)) found.append(group->name);
      if (const NamedEntity* subject = project.subjects.find(id)) found.append(subject->name);
      if (const Teacher* teacher = project.teachers.find(id)) found.append(teacher->name);
      if (const Room* room = project.rooms.find(id)) found.append(room->name);
    }
    return found.join(u',');
  };
  for (const auto& [id, rule] : project.timetable_rules) {
    lines.append(QStringLiteral("%1 | %2 | %3 | %4 | %5")
                     .arg(rule.name, names(rule.targets.groups), names(rule.targets.subjects), names(rule.targets.teachers),
                          names(rule.targets.rooms)));
  }
  lines.sort();
  DetachedChecks checks(project, 1);
  QStringList findings;
  for (const CheckIssue& issue : checks.service.run()) {
    QStringList rows;
    for (const QString& card : issue.lesson_card_ids) rows.append(project.lesson_cards.at(card).notes);
    rows.sort();
    findings.append(QStringLiteral("%1 | %2 | %3").arg(issue.check_type, issue.description, rows.join(u';')));
  }
  findings.sort();
  return lines + findings;
}

}  // namespace zorvek::test
