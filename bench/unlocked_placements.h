#pragma once

#include "domain/project_aggregate.h"

#include <QStringList>

namespace zorvek {

// Takes every placement of an unlocked card off, so that a planning benchmark starts from the
// locked part of the timetable alone, as a planning run that clears the timetable does.
inline void remove_unlocked_placements(ProjectAggregate& project) {
  QStringList unlocked;
  for (const auto& [id, placement] : project.placements) {
    if (!project.lesson_cards.at(id).is_locked) unlocked.push_back(id);
  }
  for (const QString& id : unlocked) project.placements.erase(id);
}

}  // namespace zorvek
