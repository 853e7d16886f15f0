#pragma once

#include "application/checks/placement_fact.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

namespace zorvek {

// Facts collected by card: a card keeps the place where it was first met, and its entry is
// the last fact met for it.
class FactsByCard {
 public:
  void add(const PlacementFact* fact) {
    const QString id = fact->card ? fact->card->id : QString();
    const auto found = position_.constFind(id);
    if (found == position_.constEnd()) {
      position_.insert(id, facts_.size());
      facts_.push_back(fact);
    } else {
      facts_[*found] = fact;
    }
  }
  void add_all(const std::vector<const PlacementFact*>& facts) {
    for (const PlacementFact* fact : facts) add(fact);
  }
  std::vector<const PlacementFact*> take() { return std::move(facts_); }

 private:
  QHash<QString, std::size_t> position_;
  std::vector<const PlacementFact*> facts_;
};

}  // namespace zorvek
