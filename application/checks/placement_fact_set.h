#pragma once

#include "application/checks/placement_fact.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/project_service.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace zorvek {

// The facts of every placement of a project and the feasibility index over them, kept
// current card by card after a placement batch instead of being built anew for each move.
class PlacementFactSet {
 public:
  // Every fact anew and a new index at the revision.
  void rebuild(const ProjectAggregate& project, int revision);
  // The changed cards' facts made anew from the project (a card without a placement loses
  // its fact) and the index updated in place at the revision. Cards whose records changed
  // are the caller's to rebuild: a fact points into the project's cards, days and slots.
  void patch(const ProjectAggregate& project, int revision, const std::vector<PlacementDiff>& changes);

  const std::vector<PlacementFact>& facts() const noexcept { return facts_; }
  PlacementFeasibilityIndex* index() const noexcept { return index_.get(); }

 private:
  void replace_fact(const QString& card_id, const std::optional<PlacementFact>& fact);

  std::vector<PlacementFact> facts_;
  QHash<QString, std::size_t> positions_;
  std::unique_ptr<PlacementFeasibilityIndex> index_;
};

}  // namespace zorvek
