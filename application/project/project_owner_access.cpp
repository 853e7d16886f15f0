/*
 * Forwards reads and publications to one ProjectService held by reference, so each call sees the
 * project as it is at that moment, and lends out the live aggregate for changes in place. For
 * those, a caller changes live_project() first and then calls a mark function, which publishes the
 * change together with a way to undo it. The candidate functions hand over a changed copy instead
 * and leave the undoing to the service.
 */
#include "application/project/project_owner_access.h"

#include "application/project/project_service.h"

namespace zorvek {

// A change without old_placement means the card was not placed before, so undoing it erases the
// entry; one without old_card leaves the card record as it stands. For a card listed twice, the
// later entry's old values win.
void put_back_placement_changes(ProjectAggregate& project, const std::vector<PlacementDiff>& changes) {
  for (const PlacementDiff& change : changes) {
    if (change.old_placement) {
      project.placements.insert_or_assign(change.lesson_card_id, *change.old_placement);
    } else {
      project.placements.erase(change.lesson_card_id);
    }
    if (change.old_card) project.lesson_cards.insert_or_assign(change.lesson_card_id, *change.old_card);
  }
}

const ProjectAggregate& ProjectServiceReader::project() const { return service_.project(); }

int ProjectServiceReader::domain_revision() const { return service_.domain_revision(); }

const ProjectAggregate& ProjectServiceWriter::project() const { return service_.project(); }

int ProjectServiceWriter::domain_revision() const { return service_.domain_revision(); }

ProjectAggregate& ProjectServiceWriter::live_project() { return service_.project_; }

void ProjectServiceWriter::mark_placements_changed(const std::vector<PlacementDiff>& changes) {
  service_.publish_in_place([&] { service_.mark_placements_changed(changes); },
                            [&](ProjectAggregate& project) { put_back_placement_changes(project, changes); });
}

void ProjectServiceWriter::mark_domain_changed(const std::function<void(ProjectAggregate&)>& put_back) {
  service_.publish_in_place([this] { service_.mark_domain_changed(); }, put_back);
}

void ProjectServiceWriter::publish_candidate(ProjectAggregate candidate) {
  service_.publish_candidate(std::move(candidate));
}

void ProjectServiceWriter::publish_validated_candidate(ValidatedCandidate candidate) {
  service_.publish_validated_candidate(std::move(candidate));
}

void ProjectServiceWriter::publish_placement_candidate(ProjectAggregate candidate,
                                                       const std::vector<PlacementDiff>& changes) {
  service_.publish_placement_candidate(std::move(candidate), changes);
}

}  // namespace zorvek
