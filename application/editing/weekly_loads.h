#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <map>

namespace zorvek {

// The weekly load of a teacher or a class in half lessons: of all counted lessons and of the
// placed ones among them.
struct TeacherLoad {
  int placed_half_units = 0;
  int total_half_units = 0;

  bool operator==(const TeacherLoad&) const = default;

  double placed_hours() const { return placed_half_units / 2.0; }
  double total_hours() const { return total_half_units / 2.0; }
};

// A card counts while it takes part in automatic planning or is placed. A teacher carries the
// full weekly weight of each of its cards, team cards and pending cards included; teachers
// without counted cards are absent.
std::map<QString, TeacherLoad> teacher_weekly_loads(const ProjectAggregate& project);

// The busy slots of each class that counted cards touch (see class_weekly_slot_demand):
// parallel lessons of one ready linked unit count once and pending cards count nothing.
std::map<QString, TeacherLoad> class_weekly_loads(const ProjectAggregate& project);

// Hungarian hours text of a number of half units: 44 gives "22", 45 gives "22,5".
QString format_hours(int half_units);

}  // namespace zorvek
