#pragma once

#include "application/checks/held_collection.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <optional>

namespace zorvek {

// Whether each card counts towards its classes' daily limits (counts_towards_class_daily_max),
// kept while the project holds the same rules, cards, groups and subjects. The answer reads
// every rule of the school for a group's card and the words of the card's texts for any card,
// and a check of the whole timetable asks it for every lesson under each of its classes' rules:
// answered afresh, the check grew with the square of the school. A project that shares those
// collections with the one of the kept answers (a copy that differs only in placements) reads
// them; any other starts them again.
class DailyCountingCards {
 public:
  bool counts(const ProjectAggregate& project, const LessonCard& card);

 private:
  struct Key {
    HeldCollection<OrderedMap<QString, TimetableRule>> rules;
    HeldCollection<OrderedMap<QString, LessonCard>> cards;
    HeldCollection<OrderedMap<QString, Group>> groups;
    HeldCollection<OrderedMap<QString, NamedEntity>> subjects;

    bool same_as(const ProjectAggregate& project) const;
  };

  std::optional<Key> key_{};
  QHash<QString, bool> by_card_{};
};

}  // namespace zorvek
