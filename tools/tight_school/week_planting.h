#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zorvek::tight_school {

// The planted timetable of a generated school, on plain integers. Every class has a fixed
// shape (its lessons start at the first period and run without a gap to the day's length);
// slot by slot each class that is in school takes one lesson of its curriculum whose
// teachers and rooms are free, so the result clashes nowhere by construction. Lessons of the
// curriculum that find no slot are left out; a class slot that no lesson of the curriculum
// can take gets a remedial lesson of a free teacher instead, so the shape holds.

enum class LessonKind {
  Single,    // one slot, every week
  Double,    // two consecutive slots of one day, every week
  Split,     // two groups of the class with their own teachers at the same time
  WeekPair,  // one subject in week A, another in week B, in the same slot
};

struct CurriculumItem {
  LessonKind kind = LessonKind::Single;
  std::array<int, 2> subjects{-1, -1};  // the second: Split (the same) and WeekPair (week B)
  std::array<int, 2> teachers{-1, -1};  // the second: Split and WeekPair
  std::array<int, 2> pools{-1, -1};     // room pool of each card; -1: the class's home room
  int count = 0;                        // occurrences a week
};

struct PlantingInput {
  int days = 5;
  int periods = 8;  // slots a day in clock order; every profile shares their times
  std::vector<std::vector<int>> day_lengths{};           // [class][day] lessons, from period 0
  std::vector<std::vector<CurriculumItem>> curricula{};  // [class]
  std::vector<int> home_rooms{};                         // [class] room index
  std::vector<std::vector<int>> pools{};                 // [pool] room indexes
  int room_count = 0;
  std::vector<int> teacher_limits{};  // [teacher] slots a week at most
  int remedial_subject = 0;
  std::uint64_t seed = 0;
};

struct PlantedLesson {
  int class_index = 0;
  int item = 0;  // into the class's curriculum in the result
  int day = 0;
  int period = 0;
  std::array<int, 2> rooms{-1, -1};
};

struct PlantingResult {
  std::vector<std::vector<CurriculumItem>> curricula{};  // the input's, with remedial items added
  std::vector<PlantedLesson> lessons{};
  int remedial_lessons = 0;
  int dropped_occurrences = 0;  // curriculum occurrences that found no slot
};

// Raises std::logic_error when a class slot finds neither a lesson nor a free teacher.
PlantingResult plant_week(const PlantingInput& input);

}  // namespace zorvek::tight_school
