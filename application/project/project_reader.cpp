/*
 * Passes reads and publications on to the ProjectService behind the reader and the writer. A
 * caller changes live_project() before it marks placements changed, and when that mark throws, the
 * dirty flag is put back here; candidates go to the service whole, which swaps them in itself.
 */
#include "application/project/project_reader.h"

#include "application/project/project_service.h"

namespace zorvek {

const ProjectAggregate& ProjectServiceReader::project() const { return service_.project(); }

int ProjectServiceReader::domain_revision() const { return service_.domain_revision(); }

const ProjectAggregate& ProjectServiceWriter::project() const { return service_.project(); }

int ProjectServiceWriter::domain_revision() const { return service_.domain_revision(); }

ProjectAggregate& ProjectServiceWriter::live_project() { return service_.project_; }

void ProjectServiceWriter::mark_placements_changed(const std::vector<PlacementDiff>& changes) {
  // Taken before the call, because the service sets the flag before it tells the listeners, whose
  // exception would otherwise leave it raised.
  const bool previous_dirty = service_.dirty_;
  try {
    service_.mark_placements_changed(changes);
  } catch (...) {
    service_.dirty_ = previous_dirty;
    throw;
  }
}

void ProjectServiceWriter::publish_candidate(ProjectAggregate candidate) {
  service_.publish_candidate(std::move(candidate));
}

void ProjectServiceWriter::publish_placement_candidate(ProjectAggregate candidate,
                                                       const std::vector<PlacementDiff>& changes) {
  service_.publish_placement_candidate(std::move(candidate), changes);
}

}  // namespace zorvek
