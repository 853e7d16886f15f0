#pragma once

#include "domain/deterministic_random.h"
#include "tools/tight_school/week_planting.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek::tight_school {

// The subjects of the generated schools, by index; the last one is the remedial lesson that
// fills a class slot which no curriculum lesson could take.
struct SubjectInfo {
  const char16_t* name;
  const char16_t* code;
  int specialty;  // the teacher specialty that teaches it; -1: the form teacher
};
const std::vector<SubjectInfo>& subjects();
int remedial_subject();
// The teacher specialties: the subjects each teaches, joined for the teacher record.
QStringList specialty_names();

// Room pools of the special rooms; the home rooms are no pool. The group rooms are the small
// rooms the language and elective groups use beside the home rooms of their classes.
enum RoomPool : int { PoolGym = 0, PoolLab = 1, PoolComputer = 2, PoolGroupRoom = 3, POOL_COUNT = 4 };

// The curriculum's part of the school's options (tight_school.h tells their defaults).
struct CurriculumOptions {
  bool grade_blocks;
  int one_card_block_percent;
  bool class_splits;
  int three_group_split_percent;
  int co_teaching_percent;
  bool double_lessons;
};

// The grade-wide blocks of a grade with at least two classes (none for a single class):
// languages, ethics and faith, physical education by sex and the electives, each taught to 4
// to 12 groups drawn from the grade's classes at the same time.
std::vector<Activity> grade_blocks(int grade, const std::vector<int>& classes, const CurriculumOptions& options,
                                   DeterministicRandom& random);

// One class's own lessons, before their teachers are chosen, whose slots add up with those of
// the class's blocks to its weekly lessons; none when the class's subjects cannot stretch or
// shrink to that many.
std::optional<std::vector<Activity>> class_curriculum(int class_index, int grade, int weekly_lessons,
                                       const std::vector<Activity>& blocks, const CurriculumOptions& options,
                                       DeterministicRandom& random);

// The class's weekly lessons spread over five days of at most `longest[day]` lessons, no day
// shorter than four.
std::vector<int> day_lengths(int weekly_lessons, const std::vector<int>& longest, DeterministicRandom& random);

}  // namespace zorvek::tight_school
