/*
 * Holds a project's facts in a gapless vector with a map from card id to position, and builds the
 * feasibility index over them on demand. A rebuild has to come first, since it sets the project
 * that the index needs; patches then update single cards in the facts and in an index that already
 * exists.
 */
#include "application/checks/placement_fact_set.h"

#include <utility>

namespace zorvek {

void PlacementFactSet::rebuild(const ProjectAggregate& project, int revision) {
  index_.reset();
  facts_ = placement_facts(project);
  positions_.clear();
  for (std::size_t position = 0; position < facts_.size(); ++position) {
    positions_.insert(facts_[position].placement.lesson_card_id, position);
  }
  project_ = &project;
  revision_ = revision;
}

PlacementFeasibilityIndex* PlacementFactSet::index() const {
  // Built from the facts and revision of the moment, so patches made before the first request are
  // already in it.
  if (!index_ && project_ != nullptr) index_ = std::make_unique<PlacementFeasibilityIndex>(revision_, facts_, project_);
  return index_.get();
}

void PlacementFactSet::patch(const ProjectAggregate& project, int revision, const std::vector<PlacementDiff>& changes) {
  for (const PlacementDiff& change : changes) {
    const QString& card_id = change.lesson_card_id;
    std::optional<PlacementFact> fact;
    if (const Placement* placement = project.placements.find(card_id)) fact = placement_fact(project, card_id, *placement);
    replace_fact(card_id, fact);
    if (index_) index_->replace(card_id, fact);
  }
  revision_ = revision;
  if (index_) index_->set_revision(revision);
}

void PlacementFactSet::replace_fact(const QString& card_id, const std::optional<PlacementFact>& fact) {
  const auto found = positions_.constFind(card_id);
  if (found == positions_.constEnd()) {
    if (fact) {
      positions_.insert(card_id, facts_.size());
      facts_.push_back(*fact);
    }
    return;
  }
  const std::size_t position = *found;
  if (fact) {
    facts_[position] = *fact;
    return;
  }
  // Keep the vector dense: the last fact takes the freed place.
  positions_.remove(card_id);
  // Removing a from a, b, c gives c, b with c now at 0. When the removed fact is itself the last,
  // this step is skipped; otherwise its id would be entered in the map again.
  if (position + 1 != facts_.size()) {
    facts_[position] = std::move(facts_.back());
    positions_.insert(facts_[position].placement.lesson_card_id, position);
  }
  facts_.pop_back();
}

}  // namespace zorvek
