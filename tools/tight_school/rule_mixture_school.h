#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvek::tight_school {

// Schools that are surely solvable, with mixtures of the mandatory rule kinds that real
// schools carry, on week shapes other than the Hungarian one: a clash-free complete week is
// planted first (the tight schools' planting: classes' own lessons, double lessons, classes
// split into two groups, a shared gym), then each rule of the mixture is read off that week,
// some as tight as the week allows (the limit equals what the week has) and some looser.
// Every card is then unplaced, so a planner that leaves one out has failed on a school that
// has a complete timetable which keeps every mandatory rule.

// The mandatory rule kinds a mixture draws from.
enum class MandatoryKind {
  UnavailableTimes,   // teachers away at slots the planted week leaves them free
  DistinctDays,       // a class's subject on at least N distinct days
  DaysApart,          // at least N free days between a class's lessons of a subject
  TeacherDaysMax,     // a teacher's teaching days a week at most
  TeacherDailyGaps,   // a teacher's gaps a day at most
  TeacherWeeklyGaps,  // a teacher's gaps a week at most
  TeacherDailyMin,    // a teacher's lessons on a teaching day at least
  ClassNoGaps,        // a class's gaps a day at most (mostly none)
  LateStarts,         // a class's days that start after the first lesson at most
  DailyMax,           // a class's and a teacher's lessons a day at most
};

// The kind's name as the benchmark's options and lines write it ("teacher-weekly-gaps"), and
// the kind of a name; none for an unknown name.
QString mandatory_kind_name(MandatoryKind kind);
std::optional<MandatoryKind> parse_mandatory_kind(QStringView name);

struct RuleMixture {
  QString name;
  std::vector<MandatoryKind> kinds;
  int tight_percent = 50;  // of the limits: exactly what the planted week has; the others looser
};

// The mixtures the benchmark plans: each a set of kinds that real schools carry together.
const std::vector<RuleMixture>& rule_mixtures();

struct MixtureSchoolRecipe {
  QString key{};         // prefixes every stable id
  std::uint64_t seed;    // the same recipe always gives the same school
  RuleMixture mixture{};
  int classes = 8;
  int days = 5;     // 5 or 6 (Saturday)
  int periods = 6;  // lessons a day
};

struct MixtureSchool {
  ProjectAggregate planted{};  // every card placed
  ProjectAggregate cleared{};  // the same project without a placement
};

// Raises std::logic_error when no week can be planted for the recipe.
MixtureSchool build_rule_mixture_school(const MixtureSchoolRecipe& recipe);

}  // namespace zorvek::tight_school
