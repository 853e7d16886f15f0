#pragma once

#include "application/planning/workspace/planning_workspace.h"
#include "tests/application/planning/batch_fixture.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace zorvek::testing {

// The batch school with a second day class "k3" in profile "p", five subjects and a third
// teacher: 30 lesson cells a class (five days of six lessons), enough for the frontiers of at
// least 32 cards that the global model takes.
class GlobalSchool : public BatchSchool {
 public:
  GlobalSchool() {
    add_class("k3");
    project.classes.mutable_at("k3").site_id = "s1";
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) {
      put(project.subjects, NamedEntity{.id = id, .name = QString(id).toUpper(), .code = id});
    }
    put(project.teachers, Teacher{.id = "t3", .name = "T3"});
  }

  // n one-slot cards of the class and teacher, the subjects in turn.
  QStringList add_cards(const QString& prefix, const QString& class_id, const QString& teacher, int count) {
    QStringList ids;
    for (int index = 0; index < count; ++index) {
      const QString id = QStringLiteral("%1%2").arg(prefix).arg(index, 2, 10, QChar(u'0'));
      add_card(id, {.teacher = teacher, .class_id = class_id, .subject = QStringLiteral("s%1").arg(index % 5 + 1)});
      ids.push_back(id);
    }
    return ids;
  }

  // n cards of k1 taught by t1 ("a00"…) and n of k3 taught by t2 ("c00"…): two classes
  // that share no teacher, the frontier most solves start from.
  QStringList add_two_class_frontier(int count) {
    QStringList ids = add_cards("a", "k1", "t1", count);
    ids.append(add_cards("c", "k3", "t2", count));
    return ids;
  }

  // k1 with 40 cards for its 30 cells, 20 of t1 ("a00"…) and 20 of t3 ("b00"…), and k3 with 20
  // of t2 ("c00"…): at most 50 of the 60 fit.
  QStringList add_overfull_frontier() {
    QStringList ids = add_cards("a", "k1", "t1", 20);
    ids.append(add_cards("b", "k1", "t3", 20));
    ids.append(add_cards("c", "k3", "t2", 20));
    return ids;
  }

  // k1 filling all 30 of its cells, 15 of t1 ("a00"…) and 15 of t3 ("b00"…), and k3 with 15
  // of t1 ("c00"…): t1 teaches half of k1's cells and all of k3's lessons.
  QStringList add_tight_frontier() {
    QStringList ids = add_cards("a", "k1", "t1", 15);
    ids.append(add_cards("b", "k1", "t3", 15));
    ids.append(add_cards("c", "k3", "t1", 15));
    return ids;
  }

  std::unique_ptr<PlanningWorkspace> workspace() const {
    return std::make_unique<PlanningWorkspace>(valid_project(), PlanningView{.profile_id = "p"});
  }
};

// (class, weekday) → the lesson positions its placed cards occupy, for compactness tests.
inline std::map<std::pair<QString, int>, std::set<int>> class_day_positions(const PlanningWorkspace& session) {
  std::map<std::pair<QString, int>, std::set<int>> days;
  const ProjectAggregate& project = session.project();
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(card_id);
    const ProfileGrid& grid = session.grid("p");
    const std::optional<int> row = grid.row_of_period(placement.bell_period_id);
    const int weekday = project.teaching_days.at(placement.teaching_day_id).weekday_key;
    for (int offset = 0; offset < card.duration_units; ++offset) {
      days[{card.class_id, weekday}].insert(*grid.position_of_row(*row) + offset);
    }
  }
  return days;
}

}  // namespace zorvek::testing
