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

  // The placed units not yet taken that share a resource of the kinds from `first_kind` up to
  // `kinds` with the cards, by resource kind.
  std::vector<QStringList> competitor_units(const QStringList& cards, const QSet<QString>& excluded,
                                            int kinds = RESOURCE_KINDS, int first_kind = 0) const {
    std::vector<QStringList> units;
    QSet<QString> seen = excluded;
    for (int kind = first_kind; kind < kinds; ++kind) {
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

// A neighbourhood as it grows: the cards taken so far, each once, deferred or freed.
class NeighbourhoodGrowth {
 public:
  explicit NeighbourhoodGrowth(const NeighbourhoodBuilder& builder) : builder_(builder) {}

  void take(const QStringList& members) {
    for (const QString& member : members) {
      if (taken_.contains(member)) continue;
      taken_.insert(member);
      (builder_.is_deferred(member) ? neighbourhood_.deferred_ids : neighbourhood_.freed_ids).push_back(member);
    }
  }

  int new_count(const QStringList& members) const {
    return static_cast<int>(
        std::count_if(members.begin(), members.end(), [&](const QString& member) { return !taken_.contains(member); }));
  }

  // A neighbourhood smaller than `minimum` cards is filled up with further placed cards,
  // those competing with its cards first.
  void fill_up(const QStringList& placed_ids, int minimum) {
    if (size() >= minimum) return;
    std::vector<QStringList> fillers =
        builder_.competitor_units(neighbourhood_.freed_ids + neighbourhood_.deferred_ids, taken_);
    for (const QString& id : placed_ids) fillers.push_back(builder_.unit(id));
    for (const QStringList& members : fillers) {
      if (size() >= minimum) break;
      take(members);
    }
  }

  void mark_cut() { neighbourhood_.cut = true; }
  int size() const { return neighbourhood_.size(); }
  const QSet<QString>& taken() const { return taken_; }
  const CoverageNeighbourhood& neighbourhood() const { return neighbourhood_; }

 private:
  const NeighbourhoodBuilder& builder_;
  CoverageNeighbourhood neighbourhood_;
  QSet<QString> taken_;
};

// The day neighbourhood over a builder made once for the card's unit and the placed cards.
CoverageNeighbourhood day_neighbourhood(const NeighbourhoodBuilder& builder, const QStringList& own,
                                        const QStringList& placed_ids,
                                        const std::function<QString(const QString&)>& day_of, const QStringList& days,
                                        int limit, int minimum) {
  NeighbourhoodGrowth growth(builder);
  growth.take(own);
  // Rooms stay out: a room is seldom what a whole day lacks, and its other users would
  // crowd out the classes' and teachers' cards.
  bool any = false;
  for (const QStringList& members : builder.competitor_units(own, growth.taken(), /*kinds=*/2)) {
    const bool on_day = std::any_of(members.begin(), members.end(),
                                    [&](const QString& member) { return days.contains(day_of(member)); });
    if (!on_day) continue;
    if (growth.size() + growth.new_count(members) > limit) {
      growth.mark_cut();
      continue;
    }
    growth.take(members);
    any = true;
  }
  if (!any) return {};
  growth.fill_up(placed_ids, minimum);
  return growth.neighbourhood();
}

}  // namespace

CoverageNeighbourhood select_widened_neighbourhood(
    const QStringList& own, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const QHash<QString, QStringList>& unit_of, int limit) {
  const NeighbourhoodBuilder builder(own, placed_ids, resources_of, unit_of);
  NeighbourhoodGrowth growth(builder);
  growth.take(own);
  const auto take_within_limit = [&](const std::vector<QStringList>& units) {
    for (const QStringList& members : units) {
      if (growth.size() + growth.new_count(members) > limit) {
        growth.mark_cut();
        continue;
      }
      growth.take(members);
    }
  };
  // Rooms stay out: what a full class week or a teacher's few days lack is a lesson of
  // another teacher or class, and a room's other users would crowd those out.
  const std::vector<QStringList> by_class = builder.competitor_units(own, growth.taken(), /*kinds=*/1);
  take_within_limit(by_class);
  const std::vector<QStringList> by_teacher =
      builder.competitor_units(own, growth.taken(), /*kinds=*/2, /*first_kind=*/1);
  take_within_limit(by_teacher);
  // The class's other lessons move only where their teachers' other lessons move, the
  // teacher's other lessons only where their classes' other lessons move.
  for (const QStringList& members : by_class) {
    if (!growth.taken().contains(members.front())) continue;
    take_within_limit(builder.competitor_units(members, growth.taken(), /*kinds=*/2, /*first_kind=*/1));
  }
  for (const QStringList& members : by_teacher) {
    if (!growth.taken().contains(members.front())) continue;
    take_within_limit(builder.competitor_units(members, growth.taken(), /*kinds=*/1));
  }
  return growth.neighbourhood();
}

CoverageNeighbourhood select_coverage_neighbourhood(
    const QStringList& deferred_ids, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const QHash<QString, QStringList>& unit_of, int limit, int minimum) {
  const NeighbourhoodBuilder builder(deferred_ids, placed_ids, resources_of, unit_of);
  NeighbourhoodGrowth growth(builder);
  for (const QString& id : deferred_ids) {
    if (growth.taken().contains(id)) continue;
    const QStringList own = builder.unit(id);
    QSet<QString> excluded = growth.taken();
    for (const QString& member : own) excluded.insert(member);
    const std::vector<QStringList> competitors = builder.competitor_units(own, excluded);
    int needed = growth.new_count(own);
    for (const QStringList& members : competitors) needed += static_cast<int>(members.size());
    const bool first = growth.size() == 0;
    if (!first && growth.size() + needed > limit) continue;
    growth.take(own);
    for (const QStringList& members : competitors) {
      if (growth.size() + growth.new_count(members) > limit) {
        growth.mark_cut();
        continue;
      }
      growth.take(members);
    }
  }
  growth.fill_up(placed_ids, minimum);
  return growth.neighbourhood();
}

CoverageNeighbourhood select_day_neighbourhood(const QStringList& own, const QStringList& placed_ids,
                                               const std::function<CoverageCardResources(const QString&)>& resources_of,
                                               const std::function<QString(const QString&)>& day_of,
                                               const QHash<QString, QStringList>& unit_of, const QStringList& days,
                                               int limit, int minimum) {
  const NeighbourhoodBuilder builder(own, placed_ids, resources_of, unit_of);
  return day_neighbourhood(builder, own, placed_ids, day_of, days, limit, minimum);
}

std::vector<CoverageNeighbourhood> select_day_neighbourhoods(
    const QStringList& own, const QStringList& placed_ids,
    const std::function<CoverageCardResources(const QString&)>& resources_of,
    const std::function<QString(const QString&)>& day_of, const QHash<QString, QStringList>& unit_of, int limit,
    int minimum) {
  QStringList days;
  for (const QString& id : placed_ids) {
    const QString day = day_of(id);
    if (!days.contains(day)) days.push_back(day);
  }
  const NeighbourhoodBuilder builder(own, placed_ids, resources_of, unit_of);
  std::vector<std::pair<qsizetype, QString>> by_competitors;
  for (const QString& day : days) {
    const CoverageNeighbourhood alone = day_neighbourhood(builder, own, placed_ids, day_of, {day}, limit, 0);
    by_competitors.emplace_back(alone.freed_ids.size(), day);
  }
  std::stable_sort(by_competitors.begin(), by_competitors.end(),
                   [](const auto& first, const auto& second) { return first.first < second.first; });
  std::vector<CoverageNeighbourhood> neighbourhoods;
  for (std::size_t index = 0; index < by_competitors.size(); ++index) {
    QStringList around{by_competitors.front().second};
    if (index > 0) around.push_front(by_competitors[index].second);
    CoverageNeighbourhood neighbourhood = day_neighbourhood(builder, own, placed_ids, day_of, around, limit, minimum);
    if (neighbourhood.size() >= minimum && !neighbourhood.freed_ids.isEmpty()) {
      neighbourhoods.push_back(std::move(neighbourhood));
    }
  }
  return neighbourhoods;
}

}  // namespace zorvek
