#pragma once

// What a planner sees of an imported project, for comparing two imports of one file.
#include "fingerprints/stable_fingerprint.h"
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

// The fingerprint of what an import holds, none of it by an id: every class, group, teacher,
// subject and room by its name (a group with its classes), every card by its row, its
// subject, teachers, classes, group, room and place in the week, and the rules and findings as
// readable_import_result gives them. Two imports of one file give the same one.
inline QString import_content_fingerprint(const ProjectAggregate& project) {
  QStringList lines;
  const auto name_of = [&project](const QString& id) {
    if (const NamedEntity* school_class = project.classes.find(id)) return school_class->name;
    if (const Group* group = project.groups.find(id)) return group->name;
    if (const Teacher* teacher = project.teachers.find(id)) return teacher->name;
    if (const NamedEntity* subject = project.subjects.find(id)) return subject->name;
    if (const Room* room = project.rooms.find(id)) return room->name;
    return QString();
  };
  const auto names_of = [&name_of](const QStringList& ids) {
    QStringList names;
    for (const QString& id : ids) names.append(name_of(id));
    return names.join(u',');
  };
  for (const auto& [id, school_class] : project.classes) lines.append(QStringLiteral("class ") + school_class.name);
  for (const auto& [id, group] : project.groups) lines.append(QStringLiteral("group %1 | %2").arg(group.name, names_of(group.class_ids())));
  for (const auto& [id, teacher] : project.teachers) lines.append(QStringLiteral("teacher ") + teacher.name);
  for (const auto& [id, subject] : project.subjects) lines.append(QStringLiteral("subject ") + subject.name);
  for (const auto& [id, room] : project.rooms) lines.append(QStringLiteral("room ") + room.name);
  for (const auto& [id, card] : project.lesson_cards) {
    const Placement* placement = project.placements.find(id);
    const TeachingDay* day = placement ? project.teaching_days.find(placement->teaching_day_id) : nullptr;
    const BellPeriod* period = placement ? project.bell_periods.find(placement->bell_period_id) : nullptr;
    lines.append(QStringList{QStringLiteral("card ") + card.notes, name_of(card.subject_id), names_of(card.all_teacher_ids()),
                             names_of(card.all_class_ids()), name_of(card.group_id.value_or(QString())),
                             names_of(card.all_room_ids()), card.week_mode,
                             day ? QString::number(day->weekday_key) : QString(),
                             period ? period->label : QString(),
                             placement ? QString::number(placement->stack_order) : QString()}
                     .join(QStringLiteral(" | ")));
  }
  lines.sort();
  CanonicalData::List content;
  for (const QString& line : lines + readable_import_result(project)) content.emplace_back(line);
  return stable_fingerprint(CanonicalData(std::move(content)));
}

}  // namespace zorvek::test
