#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorvek {

// What a card competes for: the classes whose students it seats (a group's source classes
// included), its teachers and its rooms.
struct CoverageCardResources {
  QStringList classes{};
  QStringList teachers{};
  QStringList rooms{};
};

// The cards of one coverage solve around deferred cards: the deferred cards it tries to
// place and the placed cards it frees to make room for them. Every other placement stays
// where it is.
struct CoverageNeighbourhood {
  QStringList deferred_ids{};  // in the order they were taken
  QStringList freed_ids{};     // placed cards, in the order they were taken
  // Some competitor of a deferred card taken did not fit within the limit: a solve of this
  // neighbourhood may fail where one freeing them all would not.
  bool cut = false;

  int size() const { return static_cast<int>(deferred_ids.size() + freed_ids.size()); }
};

// Takes the deferred cards in the given order while the neighbourhood stays within `limit`
// cards: each with its linked-unit partners and with every placed card it competes with,
// those sharing a class first, then a teacher, then a room. A deferred card whose
// competitors no longer fit waits for a later neighbourhood, except the first, which is
// always taken and whose competitors are cut at the limit in that order. A linked unit is
// taken whole or not at all (`unit_of` maps a card to every card of its unit), so that the
// solve never moves part of a unit away from the rest. A neighbourhood smaller than
// `minimum` cards is filled up with further placed cards, those competing with its freed
// cards first.
CoverageNeighbourhood select_coverage_neighbourhood(
    const QStringList& deferred_ids, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const QHash<QString, QStringList>& unit_of, int limit, int minimum);

// The cards of one coverage solve around the deferred cards `own` (one card with its
// linked-unit partners) that their competitors alone cannot make room for: the placed cards
// sharing a class with them, then those sharing a teacher, then the cards sharing a teacher
// with each class competitor taken, then those sharing a class with each teacher competitor
// taken, while the neighbourhood stays within `limit` cards (what does not fit is left out and
// marks it cut); each taken with its whole unit, rooms never. A class whose week is full, or
// a teacher whose days are used up, gives way only where another teacher of that class or
// another class of that teacher moves too.
CoverageNeighbourhood select_widened_neighbourhood(
    const QStringList& own, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const QHash<QString, QStringList>& unit_of, int limit);

// The cards of one coverage solve that makes room for the deferred cards `own` (one card with
// its linked-unit partners) on given days: they and every placed card on those days that
// shares a class or a teacher with them, classes first, each with its whole unit, while the
// neighbourhood stays within `limit` cards. With whole days of its classes and teachers free
// the solve can rebuild a day around a card that needs many of them at once, and move what
// that day cannot hold any more to the other day, where competitors taken across the week and
// cut at the limit leave no common free lesson. `day_of` gives a placed card's day. Filled up
// to `minimum` cards as above; an empty neighbourhood when `own` has no competitor on those
// days.
CoverageNeighbourhood select_day_neighbourhood(const QStringList& own, const QStringList& placed_ids,
                                               const std::function<CoverageCardResources(const QString&)>& resources_of,
                                               const std::function<QString(const QString&)>& day_of,
                                               const QHash<QString, QStringList>& unit_of, const QStringList& days,
                                               int limit, int minimum);

// The day neighbourhoods of `own` in the order a repair tries them: the day with the fewest
// competitors alone (its classes have the most room), then each other day, fewest competitors
// first, together with that day, which takes what the other gives up to make room. Each is
// filled up to `minimum` cards; those that still fall short are left out.
std::vector<CoverageNeighbourhood> select_day_neighbourhoods(
    const QStringList& own, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const std::function<QString(const QString&)>& day_of, const QHash<QString, QStringList>& unit_of, int limit,
    int minimum);

}  // namespace zorvek
