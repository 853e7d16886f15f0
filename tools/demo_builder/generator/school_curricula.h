#pragma once

#include "tools/demo_builder/generator/demo_school_plan.h"

namespace zorvek::demo {

// Shorthands for the rows of the curriculum tables of the demo schools: each is a subject's line
// for one lesson a week, and a table row says how many of those each grade has. A subject taught
// one and a half lessons a week is written with half_lesson, counted in halves.

SubjectLine lessons(const char16_t* subject, const QString& pool = HOME_POOL);
SubjectLine half_lesson(const char16_t* subject, const QString& pool = HOME_POOL);
// Blocks of the given number of consecutive lessons, a row counting blocks.
SubjectLine double_lessons(const char16_t* subject, int duration, const QString& pool);
// A lesson of the class's first or second tanító.
SubjectLine tanito(const char16_t* subject, int which, const QString& pool = HOME_POOL);
SubjectLine halves(const char16_t* subject, const char16_t* label, const QString& pool, const QString& second_pool);
SubjectLine gender_pair(const char16_t* subject, const QString& pool);
SubjectLine lab_ab(const char16_t* subject, const char16_t* label, int duration,
                   const QString& pool);
// Napközi of one afternoon, a row counting its days.
SubjectLine napkozi(int duration, int earliest_lesson);
// A whole line of groups across a grade, with its weekly lessons.
SubjectLine grade_groups(const char16_t* label, int weekly, std::vector<GradeGroupPlan> groups,
                         const QString& pool = HOME_POOL);

// Grades 1 to 8 of a Hungarian primary school: two tanítók per lower class with napközi,
// subject teachers from grade 5 with languages and digital culture in halves and physical
// education of the two upper grades in boys' and girls' groups. With alternating weeks some
// subjects of grades 5 to 8 come in half lessons. Napközi runs on the given number of days.
CurriculumPlan primary_curriculum(bool alternating_weeks, int napkozi_days);

struct GrammarOptions {
  bool alternating_weeks = false;
  std::map<int, std::vector<GradeGroupPlan>> second_languages;  // groups of each grade
  std::map<int, std::vector<std::vector<GradeGroupPlan>>> elective_bands;
  bool math_in_halves = false;  // mathematics of grades 11 and 12 in halves
  bool arts_lessons = false;    // drama in grade 9 and music in grade 11
  QString gym = QStringLiteral("gym");
};

// Grades 9 to 12 of a four-year grammar school (gimnázium): English in halves, a second
// foreign language in groups across the grade, laboratory doubles for alternating halves,
// physical education in boys' and girls' groups, elective bands in the last two years.
CurriculumPlan grammar_curriculum(const GrammarOptions& options);

// Grades 9 to 13 of an IT technical school (technikum): general subjects, computing in the
// computer rooms and long workshop blocks in the training workshops.
CurriculumPlan technical_curriculum(const QString& gym);

// Bell schedules: the 8:00 day with the long break after the third lesson (eight lessons),
// the grammar school's 7:45 day, and the technical school's 7:30 day of nine lessons.
std::vector<BellSlotPlan> standard_bells();
std::vector<BellSlotPlan> grammar_bells();
std::vector<BellSlotPlan> technical_bells();

}  // namespace zorvek::demo
