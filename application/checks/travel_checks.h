#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <optional>
#include <vector>

namespace zorvek {

// Unresolvable lesson sites and too short or unrecorded trips between two sites. Without
// occurrences they are built from the placements of the facts.
std::vector<CheckIssue> travel_issues(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                      const std::optional<std::vector<TeacherOccurrence>>& occurrences = std::nullopt);
std::vector<CheckIssue> travel_issues(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts,
                                      const std::optional<std::vector<TeacherOccurrence>>& occurrences = std::nullopt);
// The teacher occurrences of the facts' placements (those of untimed profiles left out).
std::vector<TeacherOccurrence> teacher_occurrences(const ProjectAggregate& project,
                                                   const std::vector<const PlacementFact*>& facts);

}  // namespace zorvek
