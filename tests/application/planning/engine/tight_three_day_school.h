#pragma once

#include "tests/application/planning/batch_fixture.h"

#include <QJsonObject>
#include <QStringList>

#include <utility>

namespace zorvek::testing {

// Two classes on three days (Thursday and Friday closed), six lessons a day; every student's day
// without a gap, every teacher's day without a gap and of at least three lessons; t2 not in
// Monday's first two lessons. Each class with the teachers of its cards in card order.
inline ProjectAggregate tight_three_day_school(QStringList& card_ids) {
  using namespace Qt::StringLiterals;
  BatchSchool school;
  school.add_class("c1");
  school.project.classes.mutable_at("c1").site_id = "s1";
  for (const char* id : {"3", "4"}) put(school.project.teachers, Teacher{.id = u"t"_s + id, .name = u"T"_s + id});
  const std::pair<QString, QStringList> classes[] = {
      {"k1", {"t1", "t3", "t2", "t1", "t4", "t2", "t1", "t1", "t1", "t3", "t2", "t2", "t2", "t3"}},
      {"c1", {"t4", "t4", "t1", "t1", "t2", "t2", "t4", "t3", "t3", "t2", "t4", "t2", "t3", "t3", "t4"}},
  };
  for (const auto& [class_id, teachers] : classes) {
    for (qsizetype index = 0; index < teachers.size(); ++index) {
      const QString id = u"%1-%2"_s.arg(class_id).arg(index);
      school.add_card(id, {.teacher = teachers[index], .class_id = class_id});
      card_ids.push_back(id);
    }
  }
  const QStringList teachers{"t1", "t2", "t3", "t4"};
  school.add_rule("gaps", "class_daily_gaps_max", {.classes = {"k1", "c1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  school.add_rule("tmin", "teacher_daily_min", {.teachers = teachers}, "mandatory", {{"min_lessons_per_day", 3}});
  school.add_rule("tgap", "teacher_daily_gaps_max", {.teachers = teachers}, "mandatory", {{"max_gaps_per_day", 0}});
  int closed = 0;
  for (int weekday : {4, 5}) {
    for (const QString& teacher : teachers) {
      school.add_rule(u"off-%1"_s.arg(++closed), "teacher_unavailable_time", {.teachers = {teacher}}, "mandatory",
                      {{"weekday", weekday}, {"start_time", "07:00"}, {"end_time", "16:00"}});
    }
  }
  school.add_rule(u"off-%1"_s.arg(++closed), "teacher_unavailable_time", {.teachers = {"t2"}}, "mandatory",
                  {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "09:40"}});
  return school.valid_project();
}

}  // namespace zorvek::testing
