#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace zorvek::demo {

// The description of one demonstration school before it becomes project records. The three
// demo builders fill it in; build_demo_school turns it into a placed, validated project.

// One slot of a day: a lesson (number 1 and up) or the long break (number 0), which no
// double lesson may span.
struct BellSlotPlan {
  int lesson_number;
  const char* start;  // "HH:MM"
  const char* end;
};

struct ProfilePlan {
  QString key;
  QString name;
  QString short_name;
  bool ab_weeks = false;
  std::vector<BellSlotPlan> bell_slots;
  int afternoon_lesson = 0;  // the lesson with which the afternoon begins; 0 for none
};

struct SitePlan {
  QString key;
  QString name;
  QString short_name;
  QString address;
};

struct TravelPlan {
  QString from_site;
  QString to_site;
  int minutes;
};

struct BranchPlan {
  QString key;
  QString name;
  QString short_name;
  QString branch_type;
  int grade_from;
  int grade_to;
  QString profile_key;
  QStringList site_keys;  // the first is the primary site
};

// A room that is not a class's home room. Rooms sharing a pool are interchangeable for the
// lessons that ask for that pool, tried in the order given.
struct RoomPlan {
  QString name;
  QString code;
  QString site_key;
  QString room_type;
  int capacity;
  QString pool;
};

// How the students of a subject line are grouped.
enum class Split {
  Whole,        // the whole class
  Halves,       // two halves of the class taught at the same time
  GenderPair,   // boys and girls of two parallel classes at the same time
  GradeGroups,  // groups drawn from every class of the grade, taught at the same time
  LabAb,        // one half in week A, the other in week B, same slot
  Terminal,     // an after-lessons activity of the class (napközi)
};

// The pool name of a class's own home room.
inline const QString HOME_POOL = QStringLiteral("home");

// One group of a grade_groups line.
struct GradeGroupPlan {
  QString subject;
  QString label;  // "német 1", "emelt matematika"
  QString specialty;  // empty: the subject itself
};

// One subject of a grade's weekly curriculum.
struct SubjectLine {
  QString subject;
  int weekly_halves;     // lessons a week times two; an odd number adds a week-A or week-B card
  int duration = 1;      // consecutive lesson slots per card
  Split split = Split::Whole;
  QString pool = HOME_POOL;
  QString second_pool{};  // the room pool of the second half or of the girls; empty: pool
  QString label{};        // the group label for splits ("angol", "labor")
  QString specialty{};    // who may teach it; empty: the subject itself
  int class_teacher = 0;  // 1 or 2: the class's first or second form teacher (tanító)
  int earliest_lesson = 1;
  std::vector<GradeGroupPlan> grade_groups{};
};

struct CurriculumPlan {
  std::map<int, std::vector<SubjectLine>> by_grade;
};

struct ClassPlan {
  QString name;
  int grade;
  QString branch_key;
  QString site_key;
  QString home_room;  // the name of its home room, built at the class's site
  int students;
};

// A number of teachers with the same subjects.
struct TeacherPlan {
  QStringList specialties;
  int count;
  QString home_site{};  // empty: the school's first site
  int max_hours = 26;   // weekly lessons at most; part-timers teach fewer
};

// Extracurricular sessions that complete the school's offer (clubs, choir, remedial and
// talent lessons), one group per grade of the listed grades.
struct FillerPlan {
  QString subject;
  QString label;
  QString specialty;
  QString branch_key;
  std::vector<int> grades;
  bool per_class = false;  // one group per class instead of one per grade
};

struct SchoolPlan {
  QString key;  // the catalogue key; prefixes every stable id
  std::uint64_t seed;
  QString institution_name;
  QString institution_short_name;
  QString display_name;
  QString school_year;  // its whole-year teaching period has the default dates
  std::vector<SitePlan> sites;
  std::vector<TravelPlan> travel;
  std::vector<ProfilePlan> profiles;
  std::vector<BranchPlan> branches;
  std::vector<RoomPlan> rooms;
  std::map<QString, CurriculumPlan> curricula;  // by branch key
  std::vector<ClassPlan> classes;
  std::vector<TeacherPlan> teachers;
  std::vector<FillerPlan> fillers;
  bool conflict_groups = false;  // declare the student conflict groups of the grade groups
  int card_count;                // exact number of lesson cards
  double placement_ratio;        // placed cards / cards to aim for
  double placement_ratio_min;
  double placement_ratio_max;
};

}  // namespace zorvek::demo
