#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zorvek::tight_school {

// Benchmark schools with a real Hungarian secondary school's structure that are hard to plan
// but surely plannable: a timetable is planted first and the rules are then drawn so that it
// keeps every one of them. One bell schedule with a zero lesson; every class's week is 30–35
// lessons in 35–45 open slots without a gap; grade-wide blocks (languages by level and by
// language, ethics and faith, physical education by sex, electives) of 4 to 12 groups drawn
// from the classes of a grade, some written as one card with every group's teacher; class
// splits of two or three groups; double lessons, A/B-week pairs and co-taught lessons; few
// gyms, labs, computer rooms and group rooms shared by all grades; a fifth of the lessons
// without a room; part-time teachers and teachers on three or four days; the teachers'
// unavailable times (half days and edge hours) drawn from what the planted timetable leaves
// them free. The planted timetable passes the full check without a mandatory error, so a
// complete placement exists.

// What a school has; every option's default is what a real school has.
struct TightSchoolOptions {
  bool grade_blocks = true;           // the grade-wide blocks (grades with two or more classes)
  int one_card_block_percent = 80;    // blocks written as one card with every group's teacher
  bool class_splits = true;           // languages and digital culture in groups of a class
  int three_group_split_percent = 15;  // of the language splits: three groups instead of two
  int co_teaching_percent = 40;        // classes with one co-taught mathematics lesson a week
  bool double_lessons = true;
  int roomless_percent = 20;          // of the cards at least: no room
  int part_time_percent = 10;         // teachers with 6–12 lessons on two or three days
  int limited_days_percent = 30;      // full-time teachers on three or four days only
  int half_day_percent = 35;          // teachers away for one half day
  int edge_hours_percent = 10;        // of a teacher's week at most: away at a day's edge
  bool closed_hours = true;           // classes closed for the zero lesson and late afternoons
  bool no_class_gaps = true;          // the mandatory class-gap limit of 0
  bool load_limits = true;            // mandatory daily and consecutive lesson limits
  bool room_closures = true;          // special rooms unavailable for an afternoon
  // The teachers' mandatory daily gap limit that some schools set beside the students' one,
  // for the teachers whose planted days keep it; off by default, like the benchmark schools
  // measured so far. Every move of the planners that closes the students' gaps has to keep it
  // too, or the first check takes whole class-days back from a construction that placed them.
  std::optional<int> teacher_daily_gaps_max{};
};

struct TightSchoolSpec {
  QString key{};         // prefixes every stable id
  std::uint64_t seed;    // the same spec always gives the same school
  int lower_classes;     // grades 5–8, at most seven lessons a day
  int upper_classes;     // grades 9–12, at most eight lessons a day
  int card_count;        // exact; the generator raises std::logic_error when it falls short
  TightSchoolOptions options{};
};

// The benchmark sizes: a real school of 760 cards (25 classes), a large one of 1,400, and
// the largest Hungarian schools' sizes, 2,100 cards in 66 classes and 2,800 in 90.
TightSchoolSpec tight_school_760();
TightSchoolSpec tight_school_1400();
TightSchoolSpec tight_school_2100();
TightSchoolSpec tight_school_2800();

// A small tight school for tests: five classes of grades 9–11, two of which share the grade
// blocks of grade 9 and two those of grade 10 (languages, physical education by sex), the fifth
// with class splits instead; every rule type of the big schools.
TightSchoolSpec tight_school_small();

struct TightSchool {
  ProjectAggregate planted{};  // every card placed
  ProjectAggregate cleared{};  // the same project without a placement
  int remedial_lessons = 0;    // class slots the curriculum could not fill (a free teacher's lesson)
};

TightSchool build_tight_school(const TightSchoolSpec& spec);

}  // namespace zorvek::tight_school
