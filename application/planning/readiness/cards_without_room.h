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

// The title of the readiness finding that counts the cards without a room.
QString cards_without_room_title();

// What a card without a room means for planning: it is placed without one, so it is no tight
// condition that slows planning down or leaves lessons unplaced; and where rooms are given.
QString cards_without_room_meaning_text();

// "{n} órának nincs helyisége." with where a room is given to many cards at once; empty when
// every card has one.
QString cards_without_room_text(int count);

}  // namespace zorvek
