#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>

#include <vector>

namespace zorvek {

// The cards that a weekly distribution rule spreads over the week, placed or not: the active
// occurrences of its lesson structures when it names some, else every card in its scope on
// whatever day the card stands (a card's profile is known only once it is placed, so the rule's
// profiles do not narrow it). Only cards that automatic planning places count: a card kept out
// of planning can mend nothing.
std::vector<const LessonCard*> weekly_distribution_cards(const ProjectAggregate& project, const TimetableRule& rule);

// The active cards of the rule's lesson structures; none: it spreads the cards of its scope, as
// the check reads it.
QSet<QString> distribution_structure_cards(const ProjectAggregate& project, const TimetableRule& rule);

// Whether the fact's lesson is one the rule spreads: one of its structures' cards (the rule's
// `distribution_structure_cards`), else a lesson in its scope.
bool counts_for_distribution(const ProjectAggregate& project, const TimetableRule& rule,
                             const QSet<QString>& structure_cards, const PlacementFact& fact);

// Whether the card, once placed, lessons in the distribution's week ("A" or "B") and teaching
// period, so that it may still add a day there.
bool lessons_in_distribution_bucket(const LessonCard& card, const QString& week, const QString& teaching_period_id);

}  // namespace zorvek
