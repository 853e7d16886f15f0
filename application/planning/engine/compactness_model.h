#pragma once

#include "application/planning/engine/compiled_planning_problem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zorvek {

class CompilationInputs;

// The measures of a timetable's compactness in the order in which the plan's quality ranks
// them, after three that mandatory rules ask for and the compiled moves do not keep by
// themselves, counted as the check counts them (the limits that the construction never
// breaks: the days of a teacher's week beyond a weekly maximum, the lessons of a teacher's
// longest run beyond a consecutive maximum, the lessons of a class's day beyond a daily
// maximum; the lessons a teacher's day lacks for a daily minimum, a
// day without lessons lacking none; the empty lessons of a students' day beyond a gap
// limit):
// class gaps, late starts of class days, uneven daily loads of a class's week, the
// principles' charge for late and overlong days, lessons of one subject crowding a class's
// day, and teacher gaps. These follow the plan quality's definitions on the lesson orders of
// the profiles; the recommended rules' warnings are left to the check service. A search that
// brings the first two to zero leaves the final check nothing of those rules to take back.
// Ahead of them all come the units off the grid, which only a search that may place them
// changes.
enum CompactnessTier : std::uint8_t {
  UnplacedTier,
  HardLimitTier,
  TeacherMinimumTier,
  ClassGapLimitTier,
  ClassGapTier,
  LateStartTier,
  WeeklyBalanceTier,
  DayPenaltyTier,
  SubjectCrowdingTier,
  TeacherGapTier,
  // The lessons that a mandatory limit on a class's late-beginning days takes back: the
  // lightest late days of a week beyond the days it allows, whole. Last, so that a search
  // that ranks it with the units off the grid is the only one it changes.
  LateTakeBackTier,
  TIER_COUNT
};
using CompactnessMeasures = std::array<int, TIER_COUNT>;
// Whether the first measures rank before the second: in order, except that the lessons the
// late-start limit takes back count with the units off the grid, as the check leaves them.
inline bool ranks_before(const CompactnessMeasures& left, const CompactnessMeasures& right) {
  CompactnessMeasures first = left;
  CompactnessMeasures second = right;
  first[UnplacedTier] += first[LateTakeBackTier];
  second[UnplacedTier] += second[LateTakeBackTier];
  return first < second;
}
// The leading tiers that mandatory rules ask for (every unit placed among them).
inline constexpr std::size_t MANDATORY_TIER_COUNT = ClassGapLimitTier + 1;

// What a start (or a lesson that never moves) adds to one bucket: the lesson orders it covers
// as bits (order 0 is the lowest bit).
struct QualityContribution {
  int bucket = 0;
  std::uint32_t orders = 0;
};

// One thing the measures are counted on: a class's day (its core lessons), a teacher's day,
// a class's subject on a day, a class's week (its days' loads), or what one mandatory rule
// counts, as the check counts it: a teacher's day under a daily minimum, a daily maximum or a
// consecutive maximum, a teacher's week under a weekly days maximum (its "orders" are the weekdays
// taught), a class's day under a daily maximum, a students' partition's day under a gap
// limit (in the check's lesson orders), a class's (or group's) day and week under a limit on
// the late-beginning days of a week (its limit: the late days a week may have), a weekly
// distribution's week (its "orders" are the weekdays its lessons stand on), a teacher's week
// under a weekly gap limit (made of her days, each under the same limit).
struct QualityBucket {
  enum class Kind : std::uint8_t {
    ClassDay,
    TeacherDay,
    SubjectDay,
    ClassWeek,
    TeacherMinimumDay,
    TeacherConsecutiveDay,
    TeacherDailyMaxDay,
    TeacherWeekDays,
    ClassDailyMaxDay,
    ClassGapLimitDay,
    TeacherGapLimitDay,
    LateStartDay,
    LateStartWeek,
    DistributionWeek,
    TeacherGapWeek
  };
  // How a weekly distribution spreads its lessons over the weekdays (its bucket's orders).
  enum class Spread : std::uint8_t { DistinctDays, DayGap, DailyMax };
  Kind kind = Kind::ClassDay;
  int limit = 0;                // the rule's: the lessons a day with any must hold, the run or
                                // the lessons a day may have, the days a week may have, the
                                // empty lessons a students' or a teacher's day may have
  int first_regular_order = 0;  // class day: a lesson before it is a late start; late-start
                                // week: a day whose first lesson starts after it begins late
  int daily_cap = 1;            // subject day: the lessons a day that the weekly hours need
  int week = -1;                // class day, late-start day, weekly gap day: its week
  std::vector<int> days{};      // class week, late-start week, teacher gap week: its days
  Spread spread = Spread::DistinctDays;  // distribution week: what it measures, against `limit`
  int lessons_total = 0;        // distribution week over distinct days: its lessons once all stand
  // A limit that lessons still off the grid may mend (a teacher's daily minimum and gap limits,
  // a students' gap limit, a late-start week): whose week it is, a teacher's or a partition's
  // in one week mode, as one number shared by the buckets of that week; -1 for the others.
  int budget_owner = -1;
};

// The measures' view of a compiled problem: buckets, what each unit's starts and the fixed
// lessons add to them. Aligned with the problem's units and their starts.
struct CompactnessModel {
  std::vector<QualityBucket> buckets{};
  std::vector<std::vector<std::vector<QualityContribution>>> contributions{};  // per unit, per start
  std::vector<QualityContribution> fixed{};
};

// The model of the compiled problem on the run's workspace and principles. The workspace
// is left as it was.
CompactnessModel build_compactness_model(CompilationInputs& inputs, const CompiledPlanningProblem& problem);

}  // namespace zorvek
