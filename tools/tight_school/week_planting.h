#pragma once

#include <cstdint>
#include <vector>

namespace zorvek::tight_school {

// The planted timetable of a generated school, on plain integers. Every class has a fixed
// shape (its lessons start at the first lesson after the zero lesson and run without a gap to
// the day's length). The grade-wide blocks are planted first, each at a slot that all of its
// classes, teachers and rooms have free; then, slot by slot, each class that is in school and
// not yet busy takes one lesson of its own curriculum whose teachers and rooms are free, so
// the result clashes nowhere by construction. Occurrences that find no slot are left out; a
// class slot that no lesson can take gets a remedial lesson of a free teacher instead, so the
// shape holds.

enum class ActivityKind {
  Whole,      // the whole class on one card (with one or two teachers)
  Split,      // two or three groups of one class at the same time, one card each
  WeekPair,   // one subject in week A, another in week B, in the same slot
  GradeBlock,  // groups drawn from several classes of a grade at the same time, one card each
  GradeCard,   // the same block written as one card with every group's teacher on it
};

// Where a card sits: a room of a pool, the home room of one of the activity's classes, or no
// room at all.
inline constexpr int HOME_ROOM = -1;
inline constexpr int NO_ROOM = -2;

enum class Week { Every, A, B };

struct CardPart {
  int subject = 0;
  std::vector<int> teachers{};  // filled by the teacher choice
  int specialty = 0;            // of the teachers to choose; ignored once teachers are set
  int pool = HOME_ROOM;         // a room pool, HOME_ROOM or NO_ROOM
  int home_class = 0;           // position in the activity's classes whose home room HOME_ROOM means
  Week week = Week::Every;
  int co_teachers = 0;          // further teachers of the same specialty on this card
};

struct Activity {
  ActivityKind kind = ActivityKind::Whole;
  std::vector<int> classes{};  // one class, or the classes of a grade-wide block
  int span = 1;               // consecutive lessons of one occurrence (2: a double lesson)
  std::vector<CardPart> parts{};
  int count = 0;  // occurrences a week
};

struct PlantingInput {
  int days = 5;
  int periods = 10;  // slots a day in clock order; slot 0 is the zero lesson, never planted
  std::vector<std::vector<int>> day_lengths{};  // [class][day] lessons, from slot 1
  std::vector<Activity> activities{};
  std::vector<int> home_rooms{};            // [class] room index
  std::vector<std::vector<int>> pools{};    // [pool] room indexes
  int room_count = 0;
  std::vector<int> teacher_limits{};    // [teacher] slots a week at most
  std::vector<unsigned> teacher_days{};  // [teacher] bit set of the weekdays they may teach
  int teacher_daily_max = 7;
  int remedial_subject = 0;
  std::uint64_t seed = 0;
};

struct PlantedLesson {
  int activity = 0;
  int day = 0;
  int period = 0;            // the first slot
  std::vector<int> rooms{};  // per part; -1 for a card without a room
};

struct PlantingResult {
  std::vector<Activity> activities{};  // the input's with planted counts and remedial lessons added
  std::vector<PlantedLesson> lessons{};
  int remedial_lessons = 0;
  int dropped_occurrences = 0;  // occurrences that found no slot
};

// Raises std::logic_error when a class slot finds neither a lesson nor a free teacher.
PlantingResult plant_week(const PlantingInput& input);

}  // namespace zorvek::tight_school
