#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/timetable/timetable_layout.h"
#include "tests/application/checks/check_fixture.h"

#include <QJsonArray>

namespace zorvek::testing {

// The check school with the helpers that the principle tests share: grid targets by slot and
// day, subjects by name, and rules in the shapes the principles read.
class PrinciplesProject : public CheckProject {
 public:
  PrinciplesProject() {
    put(project.subjects, NamedEntity{.id = "pe", .name = "Testnevelés", .code = "TES"});
  }

  GridCell at(const QString& day, const QString& slot, const QString& profile = "p") const {
    int column = 0;
    std::vector<const TeachingDay*> days;
    for (const auto& [id, record] : project.teaching_days) {
      if (record.schedule_profile_id == profile && record.active) days.push_back(&record);
    }
    std::sort(days.begin(), days.end(), [](const auto* a, const auto* b) { return a->weekday_key < b->weekday_key; });
    while (column < static_cast<int>(days.size()) && days[static_cast<std::size_t>(column)]->id != day) ++column;
    return {.row = timetable_row_for_period(project, profile, slot).value_or(-1), .column = column};
  }

  void add_subject(const QString& id) { put(project.subjects, NamedEntity{.id = id, .name = id, .code = id}); }

  void add_zero_slot() {
    put(project.bell_periods, BellPeriod{.id = "l0", .schedule_profile_id = "p", .slot_type = "lesson",
                                         .lesson_number = 0, .period_index = 0, .timetable_row = 0, .label = "0.",
                                         .start_time = "07:05", .end_time = "07:50", .sort_order = 0});
  }

  // Lessons 7 to `last` after the fixture's six, 55 minutes apart.
  void add_lessons_up_to(int last) {
    for (int lesson = 7; lesson <= last; ++lesson) {
      const int start = 8 * 60 + (lesson - 1) * 55;
      add_lesson_slot(QStringLiteral("l%1").arg(lesson), lesson, start, start + 45);
    }
  }

  TimetableRule& allowed_periods_rule(const QString& id, const QString& group, const QStringList& periods) {
    return add_rule(id, "group_placement_policy", {.groups = {group}}, "mandatory",
                    {{"mode", "allowed_periods"}, {"allowed_period_ids", QJsonArray::fromStringList(periods)}});
  }

  void parallel_rule(const QString& id, const QStringList& groups) {
    add_rule(id, "parallel_groups_same_time", {.groups = groups});
  }

  // Boys' and girls' physical education in parallel: groups "g1" and "g2" of k1 under rule
  // "par", cards "boys" (t1) and "girls" (t2), unplaced.
  void add_parallel_pe_pair() {
    add_group("g1", "Fiúk");
    add_group("g2", "Lányok");
    parallel_rule("par", {"g1", "g2"});
    add_card("boys", {.teacher = "t1", .subject = "pe", .group = "g1"});
    add_card("girls", {.teacher = "t2", .subject = "pe", .group = "g2"});
  }

  TimetablePrinciplesEvaluator evaluator() const { return TimetablePrinciplesEvaluator(project); }
};

}  // namespace zorvek::testing
