#pragma once

#include "domain/deterministic_random.h"
#include "tools/tight_school/week_planting.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek::tight_school {

// The subjects of the generated schools, by index; the last one is the remedial lesson that
// fills a class slot which no curriculum lesson could take.
struct SubjectInfo {
  const char16_t* name;
  const char16_t* code;
  int pool;  // the teacher specialty that teaches it
};
const std::vector<SubjectInfo>& subjects();
int remedial_subject();
// The teacher specialties: the subjects each teaches, joined for the teacher record.
QStringList specialty_names();

// Room pools of the special rooms; the home rooms are no pool.
enum RoomPool : int { PoolGym = 0, PoolLab = 1, PoolComputer = 2, PoolLanguage = 3, POOL_COUNT = 4 };

// One class's curriculum before its teachers are chosen: items with subjects, kinds, room
// pools and weekly counts whose slots add up to the class's weekly lessons.
std::vector<CurriculumItem> class_curriculum(int grade, int weekly_lessons);

// The class's weekly lessons spread over five days of at most `periods` lessons, no day
// shorter than four.
std::vector<int> day_lengths(int weekly_lessons, int periods, DeterministicRandom& random);

}  // namespace zorvek::tight_school
