#pragma once

#include "application/project/project_change_listeners.h"
#include "application/project/validated_candidate.h"
#include "domain/project_aggregate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;

// What reading services need of the object that owns a project: the current project and its
// revision. The open project's ProjectService offers it through ProjectServiceReader; a
// detached owner over a copy of a project offers it where no change may be published.
class ProjectReader {
 public:
  virtual ~ProjectReader() = default;

  virtual const ProjectAggregate& project() const = 0;
  virtual int domain_revision() const = 0;
  // A count that moves on with every change of the project's placements, from an owner that
  // keeps one; none from an owner that cannot tell. What is derived from the placements may
  // be kept while it holds.
  virtual std::optional<std::uint64_t> placements_generation() const { return std::nullopt; }
};

// Reads through a ProjectService, so that a replaced or edited project is seen at once.
class ProjectServiceReader final : public ProjectReader {
 public:
  explicit ProjectServiceReader(const ProjectService& service) : service_(service) {}

  const ProjectAggregate& project() const override;
  int domain_revision() const override;

 private:
  const ProjectService& service_;
};

// What the services that change placements in place need of the owner: the live project to
// change and the one call that publishes the change as a placement batch.
class ProjectWriter : public ProjectReader {
 public:
  virtual ProjectAggregate& live_project() = 0;
  // Publishes a change already made to live_project(). When a listener fails, the owner puts
  // the records of `changes` back (put_back_placement_changes) with its dirty flag, tells
  // its listeners of the restored project, and the failure propagates.
  virtual void mark_placements_changed(const std::vector<PlacementDiff>& changes) = 0;
  // The last steps of the edit protocol for a changed copy of project(): validate it, swap it
  // in and publish it as a domain change, or with `changes` as a placement batch. A failed
  // validation changes nothing; when a listener fails, the previous project and dirty flag
  // come back and the failure propagates.
  virtual void publish_candidate(ProjectAggregate candidate) = 0;
  // The same for a candidate validated already; an owner that cannot tell validates it again.
  virtual void publish_validated_candidate(ValidatedCandidate candidate) {
    publish_candidate(std::move(candidate).release());
  }
  virtual void publish_placement_candidate(ProjectAggregate candidate,
                                           const std::vector<PlacementDiff>& changes) = 0;
};

// Puts each card's placement and, where the change carried one, the card itself back as
// they were before the changes.
void put_back_placement_changes(ProjectAggregate& project, const std::vector<PlacementDiff>& changes);

// Writes through the open project's ProjectService.
class ProjectServiceWriter final : public ProjectWriter {
 public:
  explicit ProjectServiceWriter(ProjectService& service) : service_(service) {}

  const ProjectAggregate& project() const override;
  int domain_revision() const override;
  ProjectAggregate& live_project() override;
  void mark_placements_changed(const std::vector<PlacementDiff>& changes) override;
  // Publishes a domain change already made to live_project(); when a listener fails,
  // `put_back` restores the changed records and the rest goes as for a placement change.
  void mark_domain_changed(const std::function<void(ProjectAggregate&)>& put_back);
  void publish_candidate(ProjectAggregate candidate) override;
  void publish_validated_candidate(ValidatedCandidate candidate) override;
  void publish_placement_candidate(ProjectAggregate candidate, const std::vector<PlacementDiff>& changes) override;

 private:
  ProjectService& service_;
};

}  // namespace zorvek
