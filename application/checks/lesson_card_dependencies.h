#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// What hangs on a lesson card, shown to the user before it is deleted.
struct LessonCardDependencyReport {
  QString card_id{};
  bool has_placement = false;
  QStringList structure_ids{};  // structures with an occurrence of the card, active or not; sorted
  QStringList rule_ids{};       // rules naming the card among their first or second cards; sorted
  bool import_owned = false;    // the card came from an import; no dependency by itself

  bool operator==(const LessonCardDependencyReport&) const = default;

  bool has_dependencies() const { return has_placement || !structure_ids.isEmpty() || !rule_ids.isEmpty(); }
};

// Raises ValidationError "Az órakártya nem található." for a card that does not exist.
LessonCardDependencyReport analyze_lesson_card_dependencies(const ProjectAggregate& project, const QString& card_id);

// A copy of the project without the card, its placement and its mentions in lesson
// relations (a relation left without first or second cards goes too). Refuses, with
// ValidationError, a card of a lesson structure (it goes only with its teaching task), a card
// or rule that changed since the report, and a rule of another type; a copy that fails
// validation raises its own ValidationError. The project is never changed.
ProjectAggregate remove_card_with_direct_relations(const ProjectAggregate& project,
                                                   const LessonCardDependencyReport& report);

}  // namespace zorvek
