#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// One lesson of the demonstration timetable, named as a planner would write it down.
struct Lesson {
  QString id{};
  QString subject{};
  QString group{};  // the class name
  QString room{};
  QString teacher{};

  bool operator==(const Lesson&) const = default;
};

// One cell of the demonstration grid: the lessons that start there, in stack order.
struct DemoGridCell {
  int row = 0;     // the timetable row of the lesson slot
  int column = 0;  // 0 to 4 for Monday to Friday
  QStringList lesson_ids{};
};

// The 35 lessons of the demonstration: class "9.A" with 27 lessons, all placed, and "10.B"
// with eight, two of them placed.
const std::vector<Lesson>& demo_lessons();
// The 28 cells that place 29 of the lessons.
const std::vector<DemoGridCell>& demo_grid();

// The small demonstration project held before anything is opened or created. Its entity,
// card and placement ids are the same on every run; the project and its calendar records
// get a fresh project id each time. Validated before it is returned.
ProjectAggregate demo_project();

}  // namespace zorvek
