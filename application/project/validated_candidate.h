#pragma once

#include "domain/project_aggregate.h"

#include <utility>

namespace zorvek {

// A changed copy of the project that has passed the project's validation exactly as it is
// held: it is made only by validating, and nothing can change it afterwards, so publishing it
// needs no second validation of the same project.
class ValidatedCandidate {
 public:
  // Raises ValidationError, as ProjectAggregate::validate does, for an invalid candidate.
  explicit ValidatedCandidate(ProjectAggregate candidate) : candidate_(std::move(candidate)) { candidate_.validate(); }

  const ProjectAggregate& project() const noexcept { return candidate_; }
  ProjectAggregate release() && { return std::move(candidate_); }

 private:
  ProjectAggregate candidate_;
};

}  // namespace zorvek
