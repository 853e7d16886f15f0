#pragma once

#include "domain/project_aggregate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// What one teacher teaches, as the teacher list of the lesson-card manager counts it: the
// distinct teaching tasks of the teacher's cards and the sum of their weekly weights.
struct TeacherTaskLoad {
  QSet<QString> task_keys{};
  int half_units = 0;
};

// The task key of a card for the teacher metrics: title (or subject id) case-folded, subject,
// primary class, group, rooms, duration, import ownership and import assignment. Teachers and
// week mode play no part, so one task's A- and B-week cards count once.
QString teacher_task_key(const LessonCard& card);

// The load of every teacher that some card names, over all cards of the project; a card of
// several teachers counts for each of them. The cards of one active lesson structure are one
// task; any other card counts by its task key.
QHash<QString, TeacherTaskLoad> teacher_loads(const ProjectAggregate& project);

// "{count} feladat · {hours} óra/hét" over the given teachers: the count sums each teacher's
// distinct tasks, the hours their weights, written with a decimal comma.
QString teacher_metric_text(const QHash<QString, TeacherTaskLoad>& loads, const QStringList& teacher_ids);

// "{count} feladat · {hours} óra/hét" over every card that one of the given teachers teaches,
// each counted once: a task taught by two teachers is one task and its hours count once, as
// the tasks view lists it in one row. The tasks are keyed as for one teacher, with the
// card's teachers added, so that two teachers' own tasks of one subject stay two.
QString all_teachers_metric_text(const ProjectAggregate& project, const QStringList& teacher_ids);

// The active teachers by Hungarian name order, then id: the order of the teacher list and of
// the compact teacher picker.
std::vector<const Teacher*> active_teachers(const ProjectAggregate& project);

}  // namespace zorvek
