#pragma once

#include "domain/deterministic_random.h"
#include "domain/project_aggregate.h"
#include "tools/demo_builder/generator/demo_school_plan.h"
#include "tools/demo_builder/generator/teacher_roster.h"
#include "tools/demo_builder/generator/timetable_placer.h"

#include <QString>

#include <map>
#include <vector>

namespace zorvek::demo {

// A lesson card before its room is chosen.
struct DemoDraftCard {
  LessonCard card;
  std::vector<QString> room_choices;  // room ids
};

// Cards that start together, by their positions in the school's cards.
struct DemoDraftUnit {
  std::vector<std::size_t> cards;
  int rank;  // placement order: harder units first
  bool terminal = false;
  bool late = false;
  int earliest_lesson = 1;
};

// A described school while build_demo_school makes it: the project and what its structure,
// lessons and placement steps hand on to each other, in that order.
struct DemoSchoolState {
  explicit DemoSchoolState(const SchoolPlan& school_plan);

  // The stable id of a record of the kind that the plan's school names `value`.
  QString id(const char* kind, const QString& value) const;

  const SchoolPlan& plan;
  DeterministicRandom random;
  QString stamp;
  ProjectAggregate project{};
  TeacherRoster roster{};
  std::map<QString, QString> subject_ids{};               // by name
  std::map<QString, QString> class_ids{}, room_ids{};     // by name
  std::map<QString, const ClassPlan*> class_plans{};      // by id
  std::map<QString, std::vector<QString>> pools{};        // pool → room ids
  std::vector<DemoDraftCard> cards{};
  std::vector<DemoDraftUnit> units{};
  std::vector<DemoProfileGrid> grids{};
  std::map<QString, int> profile_index{};  // by profile id
  std::map<QString, int> site_index{};     // by site id
  std::vector<std::vector<int>> travel{};  // [from site][to site] minutes, -1 unknown
};

}  // namespace zorvek::demo
