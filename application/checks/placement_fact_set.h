#pragma once

#include "application/checks/placement_fact.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/project_change_listeners.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace zorvek {

// The facts of every placement of a project and the feasibility index over them, kept
// current card by card after a placement batch instead of being built anew for each move.
// The index is built from the facts when it is first asked for: the conflict marks of a
// freshly opened school read only the facts, and most opens are followed by no preview.
class PlacementFactSet {
 public:
  // Every fact anew at the revision; the index follows when first asked for.
  void rebuild(const ProjectAggregate& project, int revision);
  // The changed cards' facts made anew from the project (a card without a placement loses
  // its fact) and an index already built updated in place at the revision. Cards whose
  // records changed are the caller's to rebuild: a fact points into the project's cards,
  // days and slots.
  void patch(const ProjectAggregate& project, int revision, const std::vector<PlacementDiff>& changes);

  // Whether the facts describe a project (rebuild has run).
  bool holds_facts() const noexcept { return project_ != nullptr; }
  const std::vector<PlacementFact>& facts() const noexcept { return facts_; }
  // The index over the facts at their revision; null before the first rebuild.
  PlacementFeasibilityIndex* index() const;

 private:
  void replace_fact(const QString& card_id, const std::optional<PlacementFact>& fact);

  std::vector<PlacementFact> facts_;
  QHash<QString, std::size_t> positions_;
  const ProjectAggregate* project_ = nullptr;
  int revision_ = 0;
  mutable std::unique_ptr<PlacementFeasibilityIndex> index_;
};

}  // namespace zorvek
