#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// The cards among `card_ids` that have no room at all, in the order given.
QStringList card_ids_without_room(const ProjectAggregate& project, const QStringList& card_ids);
int cards_without_room(const ProjectAggregate& project, const QStringList& card_ids);

// Where a room is given to many cards at once.
QString where_rooms_are_given_text();

// "{n} órának nincs helyisége." with where a room is given to many cards at once; empty when
// every card has one.
QString cards_without_room_text(int count);

}  // namespace zorvek
