#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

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

}  // namespace zorvek
