/*
 * Builds the weekly lesson plans and bell schedules of the demo primary, grammar and technical
 * schools. Small builder functions start from half_lesson and change only the fields that set one
 * kind of line apart. The curriculum functions put such lines in tables with a column per grade,
 * and add_grades multiplies each line by its column's count and appends it to by_grade. Amounts
 * are kept in half lessons, so a weekly_halves of 2 means one lesson a week. grammar_curriculum
 * then rewrites and extends its finished table according to the options.
 */
#include "tools/demo_builder/generator/school_curricula.h"

namespace zorvek::demo {

namespace {

// A subject's row in a curriculum table: its line for one lesson a week (for half_lesson: half a
// lesson) and how many of those each grade has, from the table's first grade on; 0 where the
// grade does not learn it.
struct CurriculumRow {
  SubjectLine each;
  std::vector<int> weekly;
};

// Each grade's lines in the order of the rows, without the rows the grade has none of.
void add_grades(CurriculumPlan& curriculum, int first_grade, const std::vector<CurriculumRow>& rows) {
  for (const CurriculumRow& row : rows) {
    for (std::size_t column = 0; column < row.weekly.size(); ++column) {
      if (row.weekly[column] == 0) continue;
      // The line is copied because each column multiplies it afresh from one unit. With a count of
      // 3, a line from lessons goes from 2 to 6 half lessons and one from half_lesson from 1 to 3.
      SubjectLine line = row.each;
      line.weekly_halves *= row.weekly[column];
      // In a table that starts at grade 5, column 2 is grade 7. Lines are only appended, so two
      // rows of one subject with counts in the same grade stay two separate lines.
      curriculum.by_grade[first_grade + static_cast<int>(column)].push_back(std::move(line));
    }
  }
}

}  // namespace

SubjectLine lessons(const char16_t* subject, const QString& pool) {
  SubjectLine line = half_lesson(subject, pool);
  line.weekly_halves = 2;
  return line;
}

// Root of all the builders: a field not set here or in a later builder keeps its SubjectLine
// default.
SubjectLine half_lesson(const char16_t* subject, const QString& pool) {
  SubjectLine line;
  line.subject = QString::fromUtf16(subject);
  line.weekly_halves = 1;
  line.pool = pool;
  return line;
}

// weekly_halves stays at 2 for each block, however long the block is: two blocks of 3 lessons come
// out as weekly_halves 4 with duration 3. The weekly time is known only from both fields together.
SubjectLine double_lessons(const char16_t* subject, int duration, const QString& pool) {
  SubjectLine line = lessons(subject, pool);
  line.duration = duration;
  return line;
}

SubjectLine tanito(const char16_t* subject, int which, const QString& pool) {
  SubjectLine line = lessons(subject, pool);
  line.class_teacher = which;
  return line;
}

SubjectLine halves(const char16_t* subject, const char16_t* label, const QString& pool, const QString& second_pool) {
  SubjectLine line = lessons(subject, pool);
  line.split = Split::Halves;
  line.label = QString::fromUtf16(label);
  line.second_pool = second_pool;
  return line;
}

SubjectLine gender_pair(const char16_t* subject, const QString& pool) {
  SubjectLine line = lessons(subject, pool);
  line.split = Split::GenderPair;
  return line;
}

SubjectLine grade_groups(const char16_t* label, int weekly, std::vector<GradeGroupPlan> groups,
                         const QString& pool) {
  SubjectLine line = lessons(u"", pool);
  line.weekly_halves *= weekly;
  // Has to run before groups is moved from below, and needs at least one group, since front() of
  // an empty vector is undefined. The first group's subject stands for the whole line, so the
  // order of the groups matters.
  line.subject = groups.front().subject;
  line.split = Split::GradeGroups;
  line.label = QString::fromUtf16(label);
  line.grade_groups = std::move(groups);
  return line;
}

SubjectLine lab_ab(const char16_t* subject, const char16_t* label, int duration,
                   const QString& pool) {
  SubjectLine line = lessons(subject, pool);
  line.split = Split::LabAb;
  line.duration = duration;
  line.label = QString::fromUtf16(label);
  return line;
}

// The class's second tanító holds it. Five days in a table row give weekly_halves 10 with duration
// 3, and a count of 0 days leaves the line out altogether.
SubjectLine napkozi(int duration, int earliest_lesson) {
  SubjectLine line = tanito(u"Napközi", 2);
  line.split = Split::Terminal;
  line.duration = duration;
  line.earliest_lesson = earliest_lesson;
  line.label = QStringLiteral("napközi");
  line.specialty = QStringLiteral("Tanító");
  return line;
}

// The entry numbered 0 is the long break; it fills the gap between lessons 3 and 4 exactly. The
// ten-minute breaks have no entry, so moving one lesson means adjusting the times after it by
// hand.
std::vector<BellSlotPlan> standard_bells() {
  return {{1, "08:00", "08:45"}, {2, "08:55", "09:40"}, {3, "09:50", "10:35"},
          {0, "10:35", "10:50"}, {4, "10:50", "11:35"}, {5, "11:45", "12:30"},
          {6, "12:40", "13:25"}, {7, "13:35", "14:20"}, {8, "14:30", "15:15"}};
}

// The long break is 20 minutes here, against 15 in standard_bells, so the day starts 15 minutes
// earlier but ends only 10 minutes earlier.
std::vector<BellSlotPlan> grammar_bells() {
  return {{1, "07:45", "08:30"}, {2, "08:40", "09:25"}, {3, "09:35", "10:20"},
          {0, "10:20", "10:40"}, {4, "10:40", "11:25"}, {5, "11:35", "12:20"},
          {6, "12:30", "13:15"}, {7, "13:25", "14:10"}, {8, "14:20", "15:05"}};
}

// The breaks after lessons 1 and 8 last 5 minutes, the other short ones 10.
std::vector<BellSlotPlan> technical_bells() {
  return {{1, "07:30", "08:15"}, {2, "08:20", "09:05"}, {3, "09:15", "10:00"},
          {0, "10:00", "10:20"}, {4, "10:20", "11:05"}, {5, "11:15", "12:00"},
          {6, "12:10", "12:55"}, {7, "13:05", "13:50"}, {8, "14:00", "14:45"},
          {9, "14:50", "15:35"}};
}

// A subject may stand in two rows whose nonzero grades do not overlap, which changes how it is
// taught from one grade to the next: digital culture is for the whole class in grades 5 and 6 and
// in halves in 7 and 8. napkozi(3, 6) takes three lessons from the sixth on, which just fits the
// eight lessons of standard_bells.
CurriculumPlan primary_curriculum(bool alternating_weeks, int napkozi_days) {
  const QString gym = QStringLiteral("gym");
  const QString pc = QStringLiteral("pc");
  const QString lang = QStringLiteral("lang");
  const QString science = QStringLiteral("science");
  const QString music = QStringLiteral("music");
  const QString workshop = QStringLiteral("workshop");
  // With alternating weeks two subjects of the upper grades share one slot: one in week A,
  // the other in week B.
  const int half_art = alternating_weeks ? 1 : 2;
  const int half_tech = alternating_weeks ? 1 : 2;

  CurriculumPlan curriculum;
  // Grades 1 to 4.
  add_grades(curriculum, 1,
             {
                 {tanito(u"Magyar nyelv és irodalom", 1), {7, 7, 6, 5}},
                 {tanito(u"Matematika", 1), {4, 4, 4, 4}},
                 {tanito(u"Környezetismeret", 1), {0, 0, 1, 1}},
                 {tanito(u"Etika", 1), {1, 1, 1, 1}},
                 {tanito(u"Testnevelés", 1, gym), {5, 5, 5, 5}},
                 {lessons(u"Angol nyelv"), {0, 0, 0, 2}},
                 {tanito(u"Ének-zene", 2), {2, 2, 2, 2}},
                 {tanito(u"Vizuális kultúra", 2), {2, 2, 2, 2}},
                 {tanito(u"Technika és tervezés", 2), {1, 1, 1, 1}},
                 {tanito(u"Digitális kultúra", 2, pc), {0, 0, 1, 1}},
                 {napkozi(3, 6), {napkozi_days, napkozi_days, napkozi_days, napkozi_days}},
             });
  // Grades 5 to 8.
  add_grades(curriculum, 5,
             {
                 {lessons(u"Magyar nyelv és irodalom"), {4, 4, 3, 4}},
                 {lessons(u"Matematika"), {4, 4, 3, 4}},
                 {lessons(u"Történelem"), {2, 2, 2, 2}},
                 {halves(u"Angol nyelv", u"angol", HOME_POOL, lang), {3, 3, 3, 3}},
                 {lessons(u"Természettudomány", science), {2, 2, 0, 0}},
                 {lessons(u"Biológia", science), {0, 0, 1, 2}},
                 {lessons(u"Fizika", science), {0, 0, 1, 2}},
                 {lessons(u"Kémia", science), {0, 0, 1, 2}},
                 {lessons(u"Földrajz"), {0, 0, 1, 1}},
                 {lessons(u"Hon- és népismeret"), {0, 1, 0, 0}},
                 {lessons(u"Állampolgári ismeretek"), {0, 0, 0, 1}},
                 {lessons(u"Etika"), {1, 1, 1, 1}},
                 {lessons(u"Ének-zene", music), {2, 1, 1, 1}},
                 {half_lesson(u"Vizuális kultúra"), {half_art, half_art, 2, 2}},
                 {half_lesson(u"Technika és tervezés", workshop), {half_tech, half_tech, 2, 0}},
                 {lessons(u"Digitális kultúra", pc), {1, 1, 0, 0}},
                 {halves(u"Digitális kultúra", u"digitális", pc, pc), {0, 0, 1, 1}},
                 {lessons(u"Testnevelés", gym), {5, 5, 0, 0}},
                 {gender_pair(u"Testnevelés", gym), {0, 0, 5, 5}},
                 {lessons(u"Osztályfőnöki"), {1, 1, 1, 1}},
             });
  return curriculum;
}

// The table has to come first: the mathematics option searches its lines, and the last loop visits
// only grades already in by_grade. Options for a grade outside 9 to 12 are therefore passed over
// without an error.
CurriculumPlan grammar_curriculum(const GrammarOptions& options) {
  const QString pc = QStringLiteral("pc");
  const QString lang = QStringLiteral("lang");
  const QString science = QStringLiteral("science");
  const QString lab = QStringLiteral("lab");
  const QString music = QStringLiteral("music");
  // In grades 9 and 10 alternating weeks move half lessons without changing the total: chemistry
  // and music go from 2 + 2 to 3 + 1 in grade 9, art and drama from 2 + 0 to 1 + 1 in grade 10. In
  // grade 11 media studies and in grade 12 ethics drop from 2 to 1.
  const bool ab = options.alternating_weeks;
  CurriculumPlan curriculum;
  // Grades 9 to 12; the subjects of 0 half lessons are those only the alternating weeks make
  // room for.
  add_grades(curriculum, 9,
             {
                 {lessons(u"Magyar nyelv és irodalom"), {4, 4, 4, 4}},
                 {lessons(u"Matematika"), {3, 3, 3, 3}},
                 {lessons(u"Történelem"), {2, 2, 3, 3}},
                 {halves(u"Angol nyelv", u"angol", HOME_POOL, lang), {3, 3, 3, 3}},
                 {lessons(u"Fizika", science), {2, 2, 0, 0}},
                 {half_lesson(u"Kémia", science), {ab ? 3 : 2, 2, 0, 0}},
                 {lab_ab(u"Kémia", u"kémia labor", 2, lab), {0, 1, 0, 0}},
                 {lessons(u"Biológia", science), {2, 2, 1, 0}},
                 {lab_ab(u"Biológia", u"biológia labor", 2, lab), {0, 0, 1, 0}},
                 {lessons(u"Fizika", science), {0, 0, 1, 0}},
                 {lessons(u"Földrajz"), {2, 1, 0, 0}},
                 {half_lesson(u"Ének-zene", music), {ab ? 1 : 2, 2, 0, 0}},
                 {half_lesson(u"Vizuális kultúra"), {2, ab ? 1 : 2, 0, 0}},
                 {half_lesson(u"Dráma és színház"), {0, ab ? 1 : 0, 0, 0}},
                 {half_lesson(u"Mozgóképkultúra és médiaismeret"), {0, 0, ab ? 1 : 2, 0}},
                 {lessons(u"Állampolgári ismeretek"), {0, 0, 0, 1}},
                 {half_lesson(u"Etika"), {0, 0, 0, ab ? 1 : 2}},
                 {halves(u"Digitális kultúra", u"digitális", pc, pc), {2, 1, 1, 0}},
                 {gender_pair(u"Testnevelés", options.gym), {5, 5, 5, 5}},
                 {lessons(u"Osztályfőnöki"), {1, 1, 1, 1}},
             });
  if (options.math_in_halves) {
    for (int grade : {11, 12}) {
      for (SubjectLine& line : curriculum.by_grade[grade]) {
        if (line.subject == u"Matematika") {
          // halves returns a new line of 2 half lessons, so the table's amount is saved here and
          // put back; without that, three lessons a week would shrink to one.
          const int weekly_halves = line.weekly_halves;
          line = halves(u"Matematika", u"matematika", HOME_POOL, lang);
          line.weekly_halves = weekly_halves;
        }
      }
    }
  }
  if (options.arts_lessons) {
    // The table has no drama in grade 9 and no music in grade 11, with or without alternating
    // weeks, so these lines double nothing.
    curriculum.by_grade[9].push_back(lessons(u"Dráma és színház"));
    curriculum.by_grade[11].push_back(lessons(u"Ének-zene", music));
  }
  for (auto& [grade, lines] : curriculum.by_grade) {
    const auto languages = options.second_languages.find(grade);
    if (languages != options.second_languages.end()) {
      // Each list of groups, here and in the bands below, must hold at least one group, because
      // grade_groups reads the first.
      lines.push_back(grade_groups(u"második idegen nyelv", 3, languages->second));
    }
    const auto bands = options.elective_bands.find(grade);
    if (bands == options.elective_bands.end()) continue;
    for (std::size_t band = 0; band < bands->second.size(); ++band) {
      // Band 0 is labelled "fakultáció A", band 1 "fakultáció B". The string need only live
      // through the call, as grade_groups copies the text.
      const std::u16string label = u"fakultáció " + std::u16string(1, char16_t(u'A' + band));
      SubjectLine line = grade_groups(label.c_str(), 2, bands->second[band]);
      lines.push_back(line);
    }
  }
  return curriculum;
}

// A count beside double_lessons is of blocks: programming in grade 13 is 2 blocks of 3, so six
// lessons. The pc_tech and lang_tech pools are named apart from the pc and lang of the other
// curricula, while workshop is the same key as in primary_curriculum.
CurriculumPlan technical_curriculum(const QString& gym) {
  const QString pc = QStringLiteral("pc_tech");
  const QString lang = QStringLiteral("lang_tech");
  const QString workshop = QStringLiteral("workshop");
  CurriculumPlan curriculum;
  // Grades 9 to 13; the blocks of double_lessons are counted as lessons.
  add_grades(curriculum, 9,
             {
                 {lessons(u"Magyar nyelv és irodalom"), {3, 3, 3, 3, 2}},
                 {halves(u"Matematika", u"matematika", HOME_POOL, lang), {3, 3, 0, 0, 0}},
                 {lessons(u"Matematika"), {0, 0, 3, 3, 2}},
                 {lessons(u"Történelem"), {2, 2, 2, 1, 1}},
                 {halves(u"Angol nyelv", u"angol", HOME_POOL, lang), {4, 4, 4, 4, 2}},
                 {lessons(u"Természettudomány"), {2, 2, 0, 0, 0}},
                 {lessons(u"Szakmai angol"), {0, 0, 1, 1, 2}},
                 {lessons(u"Állampolgári ismeretek"), {0, 0, 0, 1, 0}},
                 {lessons(u"Vizuális kultúra"), {1, 0, 0, 0, 0}},
                 {halves(u"Digitális kultúra", u"digitális", pc, pc), {2, 0, 0, 0, 0}},
                 {double_lessons(u"Informatikai alapismeretek", 2, pc), {2, 0, 0, 0, 0}},
                 {double_lessons(u"Programozás", 2, pc), {0, 2, 2, 2, 0}},
                 {double_lessons(u"Programozás", 3, pc), {0, 0, 0, 0, 2}},
                 {lessons(u"Elektrotechnika"), {0, 2, 0, 0, 0}},
                 {lessons(u"Hálózati ismeretek", pc), {0, 0, 2, 0, 0}},
                 {double_lessons(u"Hálózati ismeretek", 2, pc), {0, 0, 0, 2, 2}},
                 {lessons(u"Munkavállalói ismeretek"), {0, 0, 0, 0, 1}},
                 {double_lessons(u"Tanműhelyi gyakorlat", 3, workshop), {1, 0, 0, 0, 0}},
                 {double_lessons(u"Tanműhelyi gyakorlat", 4, workshop), {0, 1, 2, 2, 2}},
                 {gender_pair(u"Testnevelés", gym), {5, 5, 4, 4, 3}},
                 {lessons(u"Osztályfőnöki"), {1, 1, 1, 1, 1}},
             });
  return curriculum;
}

}  // namespace zorvek::demo
