#include "application/planning/engine/coverage_neighbourhood.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

// The resource kinds in the order a neighbourhood takes competitors: a deferred card must
// first find a free moment of its classes, and only then of its teachers and rooms.
constexpr int RESOURCE_KINDS = 3;

QStringList resource_keys(const CoverageCardResources& resources, int kind) {
  const QStringList& ids = kind == 0 ? resources.classes : kind == 1 ? resources.teachers : resources.rooms;
  QStringList keys;
  for (const QString& id : ids) keys.push_back(QString::number(kind) + u'\x1f' + id);
  return keys;
}

class NeighbourhoodBuilder {
 public:
  NeighbourhoodBuilder(const QStringList& deferred_ids, const QStringList& placed_ids,
                       const std::function<CoverageCardResources(const QString&)>& resources_of,
                       const QHash<QString, QStringList>& unit_of)
      : unit_of_(unit_of),
        deferred_(deferred_ids.begin(), deferred_ids.end()),
        placed_(placed_ids.begin(), placed_ids.end()) {
    for (const QString& id : deferred_ids + placed_ids) {
      if (!resources_.contains(id)) resources_.insert(id, resources_of(id));
    }
    for (const QString& id : placed_ids) {
      for (int kind = 0; kind < RESOURCE_KINDS; ++kind) {
        for (const QString& key : resource_keys(resources_.value(id), kind)) by_resource_[key].push_back(id);
      }
    }
  }

  // The card's unit as far as this solve may move it: its placed and deferred members.
  QStringList unit(const QString& id) const {
    const auto found = unit_of_.constFind(id);
    if (found == unit_of_.constEnd()) return {id};
    QStringList members;
    for (const QString& member : *found) {
      if (member == id || deferred_.contains(member) || placed_.contains(member)) members.push_back(member);
    }
    if (!members.contains(id)) members.push_front(id);
    return members;
  }

  // The placed units not yet taken that share a resource with the cards, by resource kind.
  std::vector<QStringList> competitor_units(const QStringList& cards, const QSet<QString>& excluded) const {
    std::vector<QStringList> units;
    QSet<QString> seen = excluded;
    for (int kind = 0; kind < RESOURCE_KINDS; ++kind) {
      for (const QString& card : cards) {
        for (const QString& key : resource_keys(resources_.value(card), kind)) {
          for (const QString& other : by_resource_.value(key)) {
            if (seen.contains(other)) continue;
            const QStringList members = unit(other);
            for (const QString& member : members) seen.insert(member);
            units.push_back(members);
          }
        }
      }
    }
    return units;
  }

  bool is_deferred(const QString& id) const { return deferred_.contains(id); }

 private:
  const QHash<QString, QStringList>& unit_of_;
  QSet<QString> deferred_;
  QSet<QString> placed_;
  QHash<QString, CoverageCardResources> resources_;
  QHash<QString, QStringList> by_resource_;
};

}  // namespace

CoverageNeighbourhood select_coverage_neighbourhood(
    const QStringList& deferred_ids, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const QHash<QString, QStringList>& unit_of, int limit, int minimum) {
  const NeighbourhoodBuilder builder(deferred_ids, placed_ids, resources_of, unit_of);
  CoverageNeighbourhood neighbourhood;
  QSet<QString> taken;
  const auto take = [&](const QStringList& members) {
    for (const QString& member : members) {
      if (taken.contains(member)) continue;
      taken.insert(member);
      (builder.is_deferred(member) ? neighbourhood.deferred_ids : neighbourhood.freed_ids).push_back(member);
    }
  };
  const auto new_count = [&](const QStringList& members) {
    return static_cast<int>(std::count_if(members.begin(), members.end(),
                                          [&](const QString& member) { return !taken.contains(member); }));
  };

  for (const QString& id : deferred_ids) {
    if (taken.contains(id)) continue;
    const QStringList own = builder.unit(id);
    QSet<QString> excluded = taken;
    for (const QString& member : own) excluded.insert(member);
    const std::vector<QStringList> competitors = builder.competitor_units(own, excluded);
    int needed = new_count(own);
    for (const QStringList& members : competitors) needed += static_cast<int>(members.size());
    const bool first = neighbourhood.size() == 0;
    if (!first && neighbourhood.size() + needed > limit) continue;
    take(own);
    for (const QStringList& members : competitors) {
      if (neighbourhood.size() + new_count(members) > limit) continue;
      take(members);
    }
  }

  if (neighbourhood.size() < minimum) {
    std::vector<QStringList> fillers =
        builder.competitor_units(neighbourhood.freed_ids + neighbourhood.deferred_ids, taken);
    for (const QString& id : placed_ids) fillers.push_back(builder.unit(id));
    for (const QStringList& members : fillers) {
      if (neighbourhood.size() >= minimum) break;
      take(members);
    }
  }
  return neighbourhood;
}

}  // namespace zorvek
