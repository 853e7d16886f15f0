#pragma once

// A KRÉTA weekly timetable in the shapes of a real Hungarian secondary school, for the tests
// and benchmarks of the timetable import. Per grade four classes (a to d, or as many as asked)
// and, in grade 9, a language-preparatory class "9.NY"; five days of lessons 1 to 7:
// - lessons 1 to 3 and most of 6 and 7 are whole-class lessons;
// - lesson 4 splits each class: its two English groups on Monday, Wednesday and Friday, its
//   boys and girls in PE on Tuesday and Thursday (rows naming the class and the group);
// - lesson 5 from Monday to Thursday is the grade's language block: four groups drawn from
//   all classes of the grade at once (rows naming only the group), one of them taught by two
//   teachers on Thursday (two rows that differ in the teacher);
// - Monday's lesson 6 is an IT split in week A and a whole-class lesson in week B;
// - the first English group has a lesson of its own on Wednesday's lesson 6.
// Every teacher and room serves one class or group, so the timetable is free of clashes.
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek::test {

struct KretaWeeklySchool {
  std::vector<QStringList> rows;                 // the eight fields of the weekly sheet, a lesson a row
  std::map<QString, QStringList> group_classes;  // the grade groups, which the rows name without a class
};

inline KretaWeeklySchool kreta_weekly_school(int grades = 4, int classes_per_grade = 4) {
  static const QStringList DAYS{QStringLiteral("Hétfő"), QStringLiteral("Kedd"), QStringLiteral("Szerda"),
                                QStringLiteral("Csütörtök"), QStringLiteral("Péntek")};
  static const QStringList SUBJECTS{QStringLiteral("Matematika"), QStringLiteral("Magyar nyelv és irodalom"),
                                    QStringLiteral("Történelem"),  QStringLiteral("Fizika"),
                                    QStringLiteral("Kémia"),       QStringLiteral("Biológia"),
                                    QStringLiteral("Földrajz"),    QStringLiteral("Ének-zene"),
                                    QStringLiteral("Vizuális kultúra"), QStringLiteral("Osztályfőnöki")};
  static const QStringList LANGUAGES{QStringLiteral("német 1"), QStringLiteral("német 2"),
                                     QStringLiteral("francia"), QStringLiteral("spanyol")};
  const QString every = QStringLiteral("Minden héten");
  KretaWeeklySchool school;
  const auto add = [&school](const QString& week, const QString& day, int lesson, const QString& class_name,
                             const QString& group, const QString& subject, const QString& teacher,
                             const QString& room) {
    school.rows.push_back({week, day, QString::number(lesson), class_name, group, subject, teacher, room});
  };
  for (int grade = 9; grade < 9 + grades; ++grade) {
    QStringList classes;
    for (int letter = 0; letter < classes_per_grade; ++letter) {
      classes.append(QStringLiteral("%1.%2").arg(grade).arg(QChar(static_cast<char16_t>(u'a' + letter))));
    }
    if (grade == 9) classes.append(QStringLiteral("9.NY"));
    QStringList block_classes = classes;
    block_classes.removeAll(QStringLiteral("9.NY"));
    for (const QString& language : LANGUAGES) {
      school.group_classes[QStringLiteral("%1. évf. %2").arg(grade).arg(language)] = block_classes;
    }
    for (const QString& name : classes) {
      const bool preparatory = name.endsWith(QStringLiteral("NY"));
      const auto whole = [&](const QString& week, int day, int lesson, const QString& subject) {
        add(week, DAYS[day], lesson, name, {}, subject, QStringLiteral("%1 %2 tanára").arg(name, subject),
            name + QStringLiteral(" terem"));
      };
      const auto split = [&](const QString& week, int day, int lesson, const QString& group, const QString& subject) {
        const QString full = QStringLiteral("%1 %2").arg(name, group);
        add(week, DAYS[day], lesson, name, full, subject, full + QStringLiteral(" tanára"),
            full + QStringLiteral(" terem"));
      };
      for (int day = 0; day < 5; ++day) {
        for (int lesson = 1; lesson <= 3; ++lesson) whole(every, day, lesson, SUBJECTS[(day * 3 + lesson) % 10]);
        if (day % 2 == 0) {
          split(every, day, 4, QStringLiteral("angol 1"), QStringLiteral("Angol nyelv"));
          split(every, day, 4, QStringLiteral("angol 2"), QStringLiteral("Angol nyelv"));
        } else {
          split(every, day, 4, QStringLiteral("fiú"), QStringLiteral("Testnevelés"));
          split(every, day, 4, QStringLiteral("lány"), QStringLiteral("Testnevelés"));
        }
        if (day == 4 || preparatory) whole(every, day, 5, preparatory ? QStringLiteral("Angol nyelv") : SUBJECTS[day]);
        if (day == 0) {
          split(QStringLiteral("Hét A"), day, 6, QStringLiteral("info 1"), QStringLiteral("Informatika"));
          split(QStringLiteral("Hét A"), day, 6, QStringLiteral("info 2"), QStringLiteral("Informatika"));
          whole(QStringLiteral("Hét B"), day, 6, QStringLiteral("Etika"));
        } else if (day == 2) {
          split(every, day, 6, QStringLiteral("angol 1"), QStringLiteral("Angol nyelv"));
        } else {
          whole(every, day, 6, SUBJECTS[(day + 7) % 10]);
        }
        if (day != 4) whole(every, day, 7, SUBJECTS[(day + grade) % 10]);
      }
    }
    for (int day = 0; day < 4; ++day) {
      for (const QString& language : LANGUAGES) {
        const QString group = QStringLiteral("%1. évf. %2").arg(grade).arg(language);
        const QString subject = language.startsWith(u'n') ? QStringLiteral("Német nyelv")
                                                           : QStringLiteral("%1 nyelv").arg(language.front().toUpper() + language.mid(1));
        add(every, DAYS[day], 5, {}, group, subject, group + QStringLiteral(" tanára"), group + QStringLiteral(" terem"));
        if (day == 3 && language == LANGUAGES.front()) {
          add(every, DAYS[day], 5, {}, group, subject, group + QStringLiteral(" második tanára"),
              group + QStringLiteral(" terem"));
        }
      }
    }
  }
  return school;
}

}  // namespace zorvek::test
