#pragma once

// Clean KRÉTA weekly timetables in the parallel patterns that real schools' timetables hold,
// several shapes a pattern, and a shrinker that cuts a timetable down to the fewest rows that
// still show a fault. Every teacher and room of a shape serves one lesson a cell, so a
// timetable is free of clashes: whatever clash the checks find in it is a false one.
//
// The patterns:
// - rotating halves: one group per subject and half, the halves swapping subjects over the
//   week, and meeting once in the same subject;
// - week-A and week-B groups beside weekly ones: two halves in alternating weeks beside the
//   class's other pair of halves that meets every week;
// - one group with changing partners: a half that meets one partner on one day and another
//   on another;
// - grade blocks over overlapping class sets: the language groups of 9.A–9.B and of 9.B–9.C,
//   beside the halves of the class they leave out;
// - three-way splits: a class in three groups at once, on several days;
// - a week's half beside a weekly one: a group of week A or B beside a group of its class that
//   meets every week, which has other lessons on its own or with its other half;
// - halves that meet now and then: a half with a lesson beside one partner, another beside a
//   second partner and lessons on its own, its partners alike.
#include "kreta_weekly_school.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace zorvek::test {

struct KretaParallelShape {
  QString name;  // the pattern and the shape's number
  KretaWeeklySchool school;
};

namespace parallel_shapes_detail {

inline const QStringList& days() {
  static const QStringList DAYS{QStringLiteral("Hétfő"), QStringLiteral("Kedd"), QStringLiteral("Szerda"),
                                QStringLiteral("Csütörtök"), QStringLiteral("Péntek")};
  return DAYS;
}

// Adds rows; a group's teacher and room are its own unless given.
inline QString half(const QString& class_name, const QString& subject, int number) {
  return QStringLiteral("%1 %2 %3").arg(class_name, subject).arg(number);
}

struct ShapeWriter {
  KretaWeeklySchool& school;

  void lesson(const QString& week, int day, int lesson_number, const QString& class_name, const QString& group,
              const QString& subject, const QString& teacher) const {
    school.rows.push_back({week, days()[day], QString::number(lesson_number), class_name, group, subject, teacher,
                           teacher + QStringLiteral(" terme")});
  }
  void weekly(int day, int lesson_number, const QString& class_name, const QString& group, const QString& subject,
              const QString& teacher) const {
    lesson(QStringLiteral("Minden héten"), day, lesson_number, class_name, group, subject, teacher);
  }
  // A weekly lesson of the class's half "<class> <subject> <number>", taught by that half's own teacher.
  void weekly_half(int day, int lesson_number, const QString& class_name, const QString& subject, int number) const {
    weekly(day, lesson_number, class_name, half(class_name, subject, number), subject,
           half(class_name, subject, number) + QStringLiteral(" tanára"));
  }
  // The `number`th second-language group "<block> 2.ny <number>" of a grade block over
  // `classes`, taught by its own teacher on lesson 4 of the `days` days from `first_day`.
  void language_group(const QString& block, int number, const QStringList& classes, int first_day, int days) const {
    const QString group = QStringLiteral("%1 2.ny %2").arg(block).arg(number);
    school.group_classes[group] = classes;
    for (int day = first_day; day < first_day + days; ++day) {
      weekly(day, 4, {}, group, QStringLiteral("második nyelv"), group + QStringLiteral(" tanára"));
    }
  }
};

// Weekly rows, each written as its day, lesson, class, group, subject, teacher and room.
inline KretaWeeklySchool weekly_rows(std::initializer_list<std::array<const char16_t*, 7>> cells) {
  KretaWeeklySchool school;
  for (const auto& cell : cells) {
    QStringList row{QStringLiteral("Minden héten")};
    for (const char16_t* text : cell) row.append(QString::fromUtf16(text));
    school.rows.push_back(row);
  }
  return school;
}

}  // namespace parallel_shapes_detail

// The halves of 9.a as KRÉTA keeps them, one group per subject and half: on Monday and Tuesday
// they swap mathematics and English, on Wednesday both have mathematics with different
// teachers.
inline KretaWeeklySchool halves_swapping_maths_and_english() {
  return parallel_shapes_detail::weekly_rows({
      {u"Hétfő", u"3", u"9.a", u"9.a matek 1", u"Matematika", u"Matek Tanár", u"M1"},
      {u"Hétfő", u"3", u"9.a", u"9.a angol 2", u"Angol nyelv", u"Angol Tanár", u"A1"},
      {u"Kedd", u"3", u"9.a", u"9.a angol 1", u"Angol nyelv", u"Angol Tanár", u"A1"},
      {u"Kedd", u"3", u"9.a", u"9.a matek 2", u"Matematika", u"Matek Tanár", u"M1"},
      {u"Szerda", u"3", u"9.a", u"9.a matek 1", u"Matematika", u"Matek Tanár", u"M1"},
      {u"Szerda", u"3", u"9.a", u"9.a matek 2", u"Matematika", u"Másik Matek Tanár", u"M2"},
  });
}

// A block of two groups of 9.A and 9.B that always meet together: on Monday a split of 9.A
// sits beside them, on Tuesday one of 9.B, and each split also meets its other half on
// another day.
inline KretaWeeklySchool block_never_alone() {
  KretaWeeklySchool school = parallel_shapes_detail::weekly_rows({
      {u"Hétfő", u"1", u"", u"9.AB 2.ny 1", u"Német nyelv", u"Német Tanár", u"N1"},
      {u"Hétfő", u"1", u"", u"9.AB 2.ny 2", u"Francia nyelv", u"Francia Tanár", u"F1"},
      {u"Hétfő", u"1", u"9.A", u"9.A 1. csoport", u"Etika", u"Etika Tanár", u"E1"},
      {u"Kedd", u"1", u"", u"9.AB 2.ny 1", u"Német nyelv", u"Német Tanár", u"N1"},
      {u"Kedd", u"1", u"", u"9.AB 2.ny 2", u"Francia nyelv", u"Francia Tanár", u"F1"},
      {u"Kedd", u"1", u"9.B", u"9.B 1. csoport", u"Etika", u"Etika Tanár", u"E1"},
      {u"Szerda", u"2", u"9.A", u"9.A 1. csoport", u"Informatika", u"Info Tanár A", u"I1"},
      {u"Szerda", u"2", u"9.A", u"9.A 2. csoport", u"Informatika", u"Info Tanár B", u"I2"},
      {u"Csütörtök", u"2", u"9.B", u"9.B 1. csoport", u"Informatika", u"Info Tanár A", u"I1"},
      {u"Csütörtök", u"2", u"9.B", u"9.B 2. csoport", u"Informatika", u"Info Tanár B", u"I2"},
  });
  const QStringList both{QStringLiteral("9.A"), QStringLiteral("9.B")};
  school.group_classes = {{QStringLiteral("9.AB 2.ny 1"), both}, {QStringLiteral("9.AB 2.ny 2"), both}};
  return school;
}

// Rotating halves in `classes` classes over `days` days (2 to 5): on day d the first half has
// the d-th subject of the rotation and the second half the next one; on the last day both
// halves have mathematics with two teachers.
inline KretaWeeklySchool rotating_halves(int classes, int days) {
  using namespace parallel_shapes_detail;
  static const QStringList SUBJECTS{QStringLiteral("matematika"), QStringLiteral("angol"), QStringLiteral("német"),
                                    QStringLiteral("informatika")};
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  for (int c = 0; c < classes; ++c) {
    const QString name = QStringLiteral("9.%1").arg(QChar(u'A' + c));
    for (int day = 0; day + 1 < days; ++day) {
      const QString first = SUBJECTS[day % SUBJECTS.size()];
      const QString second = SUBJECTS[(day + 1) % SUBJECTS.size()];
      write.weekly_half(day, 3, name, first, 1);
      write.weekly_half(day, 3, name, second, 2);
    }
    const QString maths = SUBJECTS.front();
    write.weekly_half(days - 1, 3, name, maths, 1);
    write.weekly_half(days - 1, 3, name, maths, 2);
  }
  return school;
}

// Week-A and week-B halves beside the weekly halves of the same class: in lesson 2 of `days`
// days the class's language halves meet every week, and on lesson 4 its IT halves take turns
// with its drawing halves, IT in week A and drawing in week B.
inline KretaWeeklySchool alternating_beside_weekly(int days) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("9.NY");
  for (int day = 0; day < days; ++day) {
    for (int number = 1; number <= 2; ++number) {
      write.weekly_half(day, 2, name, QStringLiteral("angol"), number);
      write.lesson(QStringLiteral("Hét A"), day, 4, name, half(name, QStringLiteral("informatika"), number),
                   QStringLiteral("informatika"), half(name, QStringLiteral("informatika"), number) + QStringLiteral(" tanára"));
      write.lesson(QStringLiteral("Hét B"), day, 4, name, half(name, QStringLiteral("rajz"), number),
                   QStringLiteral("rajz"), half(name, QStringLiteral("rajz"), number) + QStringLiteral(" tanára"));
    }
  }
  return school;
}

// One half with changing partners: "német 1" meets "matematika 2" on `first_days` days and
// "német 2" on `second_days` days, each pair on days of its own.
inline KretaWeeklySchool changing_partners(int first_days, int second_days) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("8.B");
  for (int day = 0; day < first_days; ++day) {
    write.weekly_half(day, 5, name, QStringLiteral("matematika"), 2);
    write.weekly_half(day, 5, name, QStringLiteral("német"), 1);
  }
  for (int day = first_days; day < first_days + second_days; ++day) {
    write.weekly_half(day, 5, name, QStringLiteral("német"), 1);
    write.weekly_half(day, 5, name, QStringLiteral("német"), 2);
  }
  return school;
}

// Grade blocks over overlapping class sets: the second-language groups of 9.A–9.B on
// Monday and Tuesday and those of 9.B–9.C on Wednesday and Thursday, `groups` a block, with
// the halves of the class that a block leaves out beside it.
inline KretaWeeklySchool overlapping_blocks(int groups) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QStringList first_classes{QStringLiteral("9.A"), QStringLiteral("9.B")};
  const QStringList second_classes{QStringLiteral("9.B"), QStringLiteral("9.C")};
  const auto block = [&](const QString& label, const QStringList& classes, int first_day, const QString& outside) {
    for (int number = 1; number <= groups; ++number) write.language_group(label, number, classes, first_day, 2);
    for (int day = first_day; day < first_day + 2; ++day) {
      for (int number = 1; number <= 2; ++number) {
        write.weekly_half(day, 4, outside, QStringLiteral("informatika"), number);
      }
    }
  };
  for (const QString& name : {QStringLiteral("9.A"), QStringLiteral("9.B"), QStringLiteral("9.C")}) {
    write.weekly(0, 1, name, {}, QStringLiteral("magyar"), name + QStringLiteral(" magyartanára"));
  }
  block(QStringLiteral("9.AB"), first_classes, 0, QStringLiteral("9.C"));
  block(QStringLiteral("9.BC"), second_classes, 2, QStringLiteral("9.A"));
  return school;
}

// A class in three groups at once on `days` days, the groups' subjects turning round.
inline KretaWeeklySchool three_way_split(int days) {
  using namespace parallel_shapes_detail;
  static const QStringList SUBJECTS{QStringLiteral("angol"), QStringLiteral("német"), QStringLiteral("francia")};
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("10.C");
  for (int day = 0; day < days; ++day) {
    for (int number = 1; number <= 3; ++number) {
      const QString& subject = SUBJECTS[(day + number) % 3];
      const QString group = QStringLiteral("%1 %2. csoport").arg(name).arg(number);
      write.weekly(day, 1, name, group, subject, QStringLiteral("%1 %2 tanára").arg(group, subject));
    }
  }
  return school;
}

// A week's half beside a weekly one in 9.NY: on lesson 3 of `days` days "féltárgy 1/2" in week B
// (and, `both_weeks`, "féltárgy 1/1" in week A) beside "informatika 2" every week; on lesson 1
// of the same days "informatika 2" meets "informatika 1", and on lesson 6 it is on its own.
inline KretaWeeklySchool week_half_beside_weekly(int days, bool both_weeks) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("9.NY");
  const QString it = QStringLiteral("informatika");
  const QString half_subject = QStringLiteral("féltárgy");
  for (int day = 0; day < days; ++day) {
    write.weekly_half(day, 1, name, it, 1);
    write.weekly_half(day, 1, name, it, 2);
    if (both_weeks) {
      write.lesson(QStringLiteral("Hét A"), day, 3, name, name + QStringLiteral(" féltárgy 1/1"), half_subject,
                   QStringLiteral("Féltárgy A tanára"));
    }
    write.lesson(QStringLiteral("Hét B"), day, 3, name, name + QStringLiteral(" féltárgy 1/2"), half_subject,
                 QStringLiteral("Féltárgy B tanára"));
    write.weekly_half(day, 3, name, it, 2);
    write.weekly_half(day, 6, name, it, 2);
  }
  return school;
}

// Halves of 8.B that meet now and then: "német 1" beside "matematika 2" on Wednesday's lesson 5
// and beside "német 2" on Thursday's; each of the three also has `alone` lessons on its own (on
// lesson 7, a day each), taught by the teachers of their shared lessons.
inline KretaWeeklySchool halves_meeting_now_and_then(int alone) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("8.B");
  write.weekly_half(2, 5, name, QStringLiteral("matematika"), 2);
  write.weekly_half(2, 5, name, QStringLiteral("német"), 1);
  write.weekly_half(3, 5, name, QStringLiteral("német"), 1);
  write.weekly_half(3, 5, name, QStringLiteral("német"), 2);
  for (int day = 0; day < alone; ++day) {
    write.weekly_half(day, 7, name, QStringLiteral("matematika"), 2);
    write.weekly_half(day, 6, name, QStringLiteral("német"), 1);
    write.weekly_half(day, 2, name, QStringLiteral("német"), 2);
  }
  return school;
}

// A pair of halves that meets on some days only, beside a grade block: on Monday and Tuesday
// "9.C matematika 1" meets "9.C magyar 2", on Wednesday it meets "9.C matematika 2", and on
// Thursday each of the three has a lesson on its own at another time; the second-language block
// of 9.B–9.C meets on lesson 4 of the same days, and its first group also meets "9.C magyar 2"
// on Friday's lesson 2.
inline KretaWeeklySchool pair_on_some_days_beside_a_block(int block_groups) {
  using namespace parallel_shapes_detail;
  KretaWeeklySchool school;
  const ShapeWriter write{school};
  const QString name = QStringLiteral("9.C");
  for (int day = 0; day < 2; ++day) {
    write.weekly_half(day, 2, name, QStringLiteral("matematika"), 1);
    write.weekly_half(day, 2, name, QStringLiteral("magyar"), 2);
  }
  write.weekly_half(2, 2, name, QStringLiteral("matematika"), 1);
  write.weekly_half(2, 2, name, QStringLiteral("matematika"), 2);
  write.weekly_half(3, 1, name, QStringLiteral("matematika"), 1);
  write.weekly_half(3, 2, name, QStringLiteral("magyar"), 2);
  write.weekly_half(3, 3, name, QStringLiteral("matematika"), 2);
  write.weekly(0, 1, QStringLiteral("9.B"), {}, QStringLiteral("magyar"), QStringLiteral("9.B magyartanára"));
  for (int number = 1; number <= block_groups; ++number) {
    write.language_group(QStringLiteral("9.BC"), number, {QStringLiteral("9.B"), name}, 0, 4);
  }
  write.weekly_half(4, 2, name, QStringLiteral("magyar"), 2);
  write.weekly(4, 2, {}, QStringLiteral("9.BC 2.ny 1"), QStringLiteral("második nyelv"),
               QStringLiteral("9.BC 2.ny 1 tanára"));
  return school;
}

// Every pattern in several shapes.
inline std::vector<KretaParallelShape> kreta_parallel_shapes() {
  std::vector<KretaParallelShape> shapes;
  for (const auto& [classes, days] : std::vector<std::pair<int, int>>{{1, 3}, {1, 4}, {2, 5}}) {
    shapes.push_back({QStringLiteral("rotating halves %1×%2").arg(classes).arg(days), rotating_halves(classes, days)});
  }
  for (const int days : {1, 3}) {
    shapes.push_back({QStringLiteral("A/B halves beside weekly ones, %1 days").arg(days), alternating_beside_weekly(days)});
  }
  for (const auto& [first, second] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 3}}) {
    shapes.push_back({QStringLiteral("changing partners %1+%2").arg(first).arg(second), changing_partners(first, second)});
  }
  for (const int groups : {2, 3}) {
    shapes.push_back({QStringLiteral("overlapping grade blocks of %1").arg(groups), overlapping_blocks(groups)});
  }
  for (const int days : {1, 3, 5}) {
    shapes.push_back({QStringLiteral("three-way split, %1 days").arg(days), three_way_split(days)});
  }
  for (const auto& [days, both_weeks] : std::vector<std::pair<int, bool>>{{1, false}, {1, true}, {3, true}}) {
    shapes.push_back({QStringLiteral("a week's half beside a weekly one, %1 days%2")
                          .arg(days)
                          .arg(both_weeks ? QStringLiteral(", both weeks") : QString()),
                      week_half_beside_weekly(days, both_weeks)});
  }
  for (const int alone : {1, 2}) {
    shapes.push_back({QStringLiteral("halves meeting now and then, %1 alone").arg(alone),
                      halves_meeting_now_and_then(alone)});
  }
  for (const int block_groups : {2, 3}) {
    shapes.push_back({QStringLiteral("a pair on some days beside a block of %1").arg(block_groups),
                      pair_on_some_days_beside_a_block(block_groups)});
  }
  return shapes;
}

// The fewest rows of the school for which `faulty` still holds, found by taking away ever
// smaller runs of rows while it does: no single row can be taken from the result. The group
// classes stay as they are.
inline KretaWeeklySchool shrunk(KretaWeeklySchool school, const std::function<bool(const KretaWeeklySchool&)>& faulty) {
  for (std::size_t run = std::max<std::size_t>(school.rows.size() / 2, 1); run >= 1;) {
    bool removed = false;
    for (std::size_t start = 0; start < school.rows.size() && school.rows.size() > 1;) {
      KretaWeeklySchool smaller = school;
      const std::size_t end = std::min(start + run, smaller.rows.size());
      smaller.rows.erase(smaller.rows.begin() + static_cast<std::ptrdiff_t>(start),
                         smaller.rows.begin() + static_cast<std::ptrdiff_t>(end));
      if (!smaller.rows.empty() && faulty(smaller)) {
        school = std::move(smaller);
        removed = true;
      } else {
        start += run;
      }
    }
    if (run == 1 && !removed) break;
    if (!removed) run = std::max<std::size_t>(run / 2, 1);
  }
  return school;
}

}  // namespace zorvek::test
