#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <cstdint>

namespace zorvek::tight_school {

// Benchmark schools that are hard to plan but surely plannable: a timetable is planted first
// (every class's week 80–95 % full without gaps, teachers with 18–26 lessons, double lessons,
// parallel group pairs, few gyms, labs and computer rooms, two profiles, A/B-week pairs),
// the teachers' unavailable times are then drawn from the hours the planted timetable leaves
// them free (10–25 % of the week), and the cards are the planted lessons. The planted
// timetable passes the checks without an error, so a complete placement exists.

struct TightSchoolSpec {
  QString key{};         // prefixes every stable id
  std::uint64_t seed;  // the same spec always gives the same school
  int lower_classes;   // grades 5–8, seven lessons a day
  int upper_classes;   // grades 9–12, eight lessons a day
  int card_count;      // exact; the generator raises std::logic_error when it falls short
};

// The benchmark sizes: about a real school's 760 cards, and a large one of 1,400.
TightSchoolSpec tight_school_760();
TightSchoolSpec tight_school_1400();

struct TightSchool {
  ProjectAggregate planted{};  // every card placed
  ProjectAggregate cleared{};  // the same project without a placement
  int remedial_lessons = 0;  // class slots the curriculum could not fill (a free teacher's lesson)
};

TightSchool build_tight_school(const TightSchoolSpec& spec);

}  // namespace zorvek::tight_school
