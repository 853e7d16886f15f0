#include "tools/demo_builder/generator/school_curricula.h"

namespace zorvek::demo {

SubjectLine lessons(const char16_t* subject, int weekly, const QString& pool) {
  return half_lessons(subject, 2 * weekly, pool);
}

SubjectLine half_lessons(const char16_t* subject, int weekly_halves, const QString& pool) {
  SubjectLine line;
  line.subject = QString::fromUtf16(subject);
  line.weekly_halves = weekly_halves;
  line.pool = pool;
  return line;
}

SubjectLine double_lessons(const char16_t* subject, int blocks, int duration,
                           const QString& pool) {
  SubjectLine line = lessons(subject, blocks, pool);
  line.duration = duration;
  return line;
}

SubjectLine tanito(const char16_t* subject, int weekly, int which, const QString& pool) {
  SubjectLine line = lessons(subject, weekly, pool);
  line.class_teacher = which;
  return line;
}

SubjectLine halves(const char16_t* subject, int weekly, const char16_t* label,
                   const QString& pool, const QString& second_pool) {
  SubjectLine line = lessons(subject, weekly, pool);
  line.split = Split::Halves;
  line.label = QString::fromUtf16(label);
  line.second_pool = second_pool;
  return line;
}

SubjectLine gender_pair(const char16_t* subject, int weekly, const QString& pool) {
  SubjectLine line = lessons(subject, weekly, pool);
  line.split = Split::GenderPair;
  return line;
}

SubjectLine grade_groups(const char16_t* label, int weekly, std::vector<GradeGroupPlan> groups,
                         const QString& pool) {
  SubjectLine line = lessons(u"", weekly, pool);
  line.subject = groups.front().subject;
  line.split = Split::GradeGroups;
  line.label = QString::fromUtf16(label);
  line.grade_groups = std::move(groups);
  return line;
}

SubjectLine lab_ab(const char16_t* subject, const char16_t* label, int duration,
                   const QString& pool) {
  SubjectLine line = lessons(subject, 1, pool);
  line.split = Split::LabAb;
  line.duration = duration;
  line.label = QString::fromUtf16(label);
  return line;
}

SubjectLine napkozi(int days, int duration, int earliest_lesson) {
  SubjectLine line = tanito(u"Napközi", days, 2);
  line.split = Split::Terminal;
  line.duration = duration;
  line.earliest_lesson = earliest_lesson;
  line.label = QStringLiteral("napközi");
  line.specialty = QStringLiteral("Tanító");
  return line;
}

std::vector<BellSlotPlan> standard_bells() {
  return {{1, "08:00", "08:45"}, {2, "08:55", "09:40"}, {3, "09:50", "10:35"},
          {0, "10:35", "10:50"}, {4, "10:50", "11:35"}, {5, "11:45", "12:30"},
          {6, "12:40", "13:25"}, {7, "13:35", "14:20"}, {8, "14:30", "15:15"}};
}

std::vector<BellSlotPlan> grammar_bells() {
  return {{1, "07:45", "08:30"}, {2, "08:40", "09:25"}, {3, "09:35", "10:20"},
          {0, "10:20", "10:40"}, {4, "10:40", "11:25"}, {5, "11:35", "12:20"},
          {6, "12:30", "13:15"}, {7, "13:25", "14:10"}, {8, "14:20", "15:05"}};
}

std::vector<BellSlotPlan> technical_bells() {
  return {{1, "07:30", "08:15"}, {2, "08:20", "09:05"}, {3, "09:15", "10:00"},
          {0, "10:00", "10:20"}, {4, "10:20", "11:05"}, {5, "11:15", "12:00"},
          {6, "12:10", "12:55"}, {7, "13:05", "13:50"}, {8, "14:00", "14:45"},
          {9, "14:50", "15:35"}};
}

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
  const std::vector<SubjectLine> first_grades{
      tanito(u"Magyar nyelv és irodalom", 7, 1), tanito(u"Matematika", 4, 1),
      tanito(u"Etika", 1, 1),                     tanito(u"Testnevelés", 5, 1, gym),
      tanito(u"Ének-zene", 2, 2),                 tanito(u"Vizuális kultúra", 2, 2),
      tanito(u"Technika és tervezés", 1, 2),      napkozi(napkozi_days, 3, 6),
  };
  curriculum.by_grade[1] = first_grades;
  curriculum.by_grade[2] = first_grades;
  curriculum.by_grade[3] = {
      tanito(u"Magyar nyelv és irodalom", 6, 1), tanito(u"Matematika", 4, 1),
      tanito(u"Környezetismeret", 1, 1),          tanito(u"Etika", 1, 1),
      tanito(u"Testnevelés", 5, 1, gym),          tanito(u"Ének-zene", 2, 2),
      tanito(u"Vizuális kultúra", 2, 2),          tanito(u"Technika és tervezés", 1, 2),
      tanito(u"Digitális kultúra", 1, 2, pc),     napkozi(napkozi_days, 3, 6),
  };
  curriculum.by_grade[4] = {
      tanito(u"Magyar nyelv és irodalom", 5, 1), tanito(u"Matematika", 4, 1),
      tanito(u"Környezetismeret", 1, 1),          tanito(u"Etika", 1, 1),
      tanito(u"Testnevelés", 5, 1, gym),          lessons(u"Angol nyelv", 2),
      tanito(u"Ének-zene", 2, 2),                 tanito(u"Vizuális kultúra", 2, 2),
      tanito(u"Technika és tervezés", 1, 2),      tanito(u"Digitális kultúra", 1, 2, pc),
      napkozi(napkozi_days, 3, 6),
  };
  curriculum.by_grade[5] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 4),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Természettudomány", 2, science),
      lessons(u"Etika", 1),
      lessons(u"Ének-zene", 2, music),
      half_lessons(u"Vizuális kultúra", half_art),
      half_lessons(u"Technika és tervezés", half_tech, workshop),
      lessons(u"Digitális kultúra", 1, pc),
      lessons(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[6] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 4),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Természettudomány", 2, science),
      lessons(u"Hon- és népismeret", 1),
      lessons(u"Etika", 1),
      lessons(u"Ének-zene", 1, music),
      half_lessons(u"Vizuális kultúra", half_art),
      half_lessons(u"Technika és tervezés", half_tech, workshop),
      lessons(u"Digitális kultúra", 1, pc),
      lessons(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[7] = {
      lessons(u"Magyar nyelv és irodalom", 3),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Biológia", 1, science),
      lessons(u"Fizika", 1, science),
      lessons(u"Kémia", 1, science),
      lessons(u"Földrajz", 1),
      lessons(u"Etika", 1),
      lessons(u"Ének-zene", 1, music),
      lessons(u"Vizuális kultúra", 1),
      lessons(u"Technika és tervezés", 1, workshop),
      halves(u"Digitális kultúra", 1, u"digitális", pc, pc),
      gender_pair(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[8] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 4),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Biológia", 2, science),
      lessons(u"Fizika", 2, science),
      lessons(u"Kémia", 2, science),
      lessons(u"Földrajz", 1),
      lessons(u"Állampolgári ismeretek", 1),
      lessons(u"Etika", 1),
      lessons(u"Ének-zene", 1, music),
      lessons(u"Vizuális kultúra", 1),
      halves(u"Digitális kultúra", 1, u"digitális", pc, pc),
      gender_pair(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  return curriculum;
}

CurriculumPlan grammar_curriculum(const GrammarOptions& options) {
  const QString pc = QStringLiteral("pc");
  const QString lang = QStringLiteral("lang");
  const QString science = QStringLiteral("science");
  const QString lab = QStringLiteral("lab");
  const QString music = QStringLiteral("music");
  const bool ab = options.alternating_weeks;
  CurriculumPlan curriculum;
  curriculum.by_grade[9] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Fizika", 2, science),
      half_lessons(u"Kémia", ab ? 3 : 2, science),
      lessons(u"Biológia", 2, science),
      lessons(u"Földrajz", 2),
      half_lessons(u"Ének-zene", ab ? 1 : 2, music),
      lessons(u"Vizuális kultúra", 1),
      halves(u"Digitális kultúra", 2, u"digitális", pc, pc),
      gender_pair(u"Testnevelés", 5, options.gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[10] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Fizika", 2, science),
      lessons(u"Kémia", 1, science),
      lab_ab(u"Kémia", u"kémia labor", 2, lab),
      lessons(u"Biológia", 2, science),
      lessons(u"Földrajz", 1),
      lessons(u"Ének-zene", 1, music),
      half_lessons(u"Vizuális kultúra", ab ? 1 : 2),
      half_lessons(u"Dráma és színház", ab ? 1 : 0),
      halves(u"Digitális kultúra", 1, u"digitális", pc, pc),
      gender_pair(u"Testnevelés", 5, options.gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[11] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 3),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Biológia", 1, science),
      lab_ab(u"Biológia", u"biológia labor", 2, lab),
      lessons(u"Fizika", 1, science),
      half_lessons(u"Mozgóképkultúra és médiaismeret", ab ? 1 : 2),
      halves(u"Digitális kultúra", 1, u"digitális", pc, pc),
      gender_pair(u"Testnevelés", 5, options.gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[12] = {
      lessons(u"Magyar nyelv és irodalom", 4),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 3),
      halves(u"Angol nyelv", 3, u"angol", HOME_POOL, lang),
      lessons(u"Állampolgári ismeretek", 1),
      half_lessons(u"Etika", ab ? 1 : 2),
      gender_pair(u"Testnevelés", 5, options.gym),
      lessons(u"Osztályfőnöki", 1),
  };
  if (options.math_in_halves) {
    for (int grade : {11, 12}) {
      for (SubjectLine& line : curriculum.by_grade[grade]) {
        if (line.subject == u"Matematika") {
          line = halves(u"Matematika", 3, u"matematika", HOME_POOL, lang);
        }
      }
    }
  }
  if (options.arts_lessons) {
    curriculum.by_grade[9].push_back(lessons(u"Dráma és színház", 1));
    curriculum.by_grade[11].push_back(lessons(u"Ének-zene", 1, music));
  }
  for (auto& [grade, lines] : curriculum.by_grade) {
    // Lines of zero lessons are the subjects that only the alternating weeks make room for.
    std::erase_if(lines, [](const SubjectLine& line) { return line.weekly_halves == 0; });
    const auto languages = options.second_languages.find(grade);
    if (languages != options.second_languages.end()) {
      lines.push_back(grade_groups(u"második idegen nyelv", 3, languages->second));
    }
    const auto bands = options.elective_bands.find(grade);
    if (bands == options.elective_bands.end()) continue;
    for (std::size_t band = 0; band < bands->second.size(); ++band) {
      const std::u16string label = u"fakultáció " + std::u16string(1, char16_t(u'A' + band));
      SubjectLine line = grade_groups(label.c_str(), 2, bands->second[band]);
      lines.push_back(line);
    }
  }
  return curriculum;
}

CurriculumPlan technical_curriculum(const QString& gym) {
  const QString pc = QStringLiteral("pc_tech");
  const QString lang = QStringLiteral("lang_tech");
  const QString workshop = QStringLiteral("workshop");
  CurriculumPlan curriculum;
  curriculum.by_grade[9] = {
      lessons(u"Magyar nyelv és irodalom", 3),
      halves(u"Matematika", 3, u"matematika", HOME_POOL, lang),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 4, u"angol", HOME_POOL, lang),
      lessons(u"Természettudomány", 2),
      lessons(u"Vizuális kultúra", 1),
      halves(u"Digitális kultúra", 2, u"digitális", pc, pc),
      double_lessons(u"Informatikai alapismeretek", 2, 2, pc),
      double_lessons(u"Tanműhelyi gyakorlat", 1, 3, workshop),
      gender_pair(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[10] = {
      lessons(u"Magyar nyelv és irodalom", 3),
      halves(u"Matematika", 3, u"matematika", HOME_POOL, lang),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 4, u"angol", HOME_POOL, lang),
      lessons(u"Természettudomány", 2),
      double_lessons(u"Programozás", 2, 2, pc),
      lessons(u"Elektrotechnika", 2),
      double_lessons(u"Tanműhelyi gyakorlat", 1, 4, workshop),
      gender_pair(u"Testnevelés", 5, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[11] = {
      lessons(u"Magyar nyelv és irodalom", 3),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 2),
      halves(u"Angol nyelv", 4, u"angol", HOME_POOL, lang),
      lessons(u"Szakmai angol", 1),
      double_lessons(u"Programozás", 2, 2, pc),
      lessons(u"Hálózati ismeretek", 2, pc),
      double_lessons(u"Tanműhelyi gyakorlat", 2, 4, workshop),
      gender_pair(u"Testnevelés", 4, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[12] = {
      lessons(u"Magyar nyelv és irodalom", 3),
      lessons(u"Matematika", 3),
      lessons(u"Történelem", 1),
      halves(u"Angol nyelv", 4, u"angol", HOME_POOL, lang),
      lessons(u"Szakmai angol", 1),
      lessons(u"Állampolgári ismeretek", 1),
      double_lessons(u"Programozás", 2, 2, pc),
      double_lessons(u"Hálózati ismeretek", 2, 2, pc),
      double_lessons(u"Tanműhelyi gyakorlat", 2, 4, workshop),
      gender_pair(u"Testnevelés", 4, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  curriculum.by_grade[13] = {
      lessons(u"Magyar nyelv és irodalom", 2),
      lessons(u"Matematika", 2),
      lessons(u"Történelem", 1),
      halves(u"Angol nyelv", 2, u"angol", HOME_POOL, lang),
      lessons(u"Szakmai angol", 2),
      double_lessons(u"Programozás", 2, 3, pc),
      double_lessons(u"Hálózati ismeretek", 2, 2, pc),
      lessons(u"Munkavállalói ismeretek", 1),
      double_lessons(u"Tanműhelyi gyakorlat", 2, 4, workshop),
      gender_pair(u"Testnevelés", 3, gym),
      lessons(u"Osztályfőnöki", 1),
  };
  return curriculum;
}

}  // namespace zorvek::demo
