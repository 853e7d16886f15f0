#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_fact.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <optional>
#include <vector>

namespace zorvek {

class CheckDerivationCache;
class PlacementFeasibilityIndex;

// The checks that hold for every project whatever its rules: overlaps of teachers, rooms,
// classes and groups, broken references, slots and profiles, and the end-of-day activities.
// Lessons paired by a mandatory parallel rule may share their audience, so the checks read
// the owner's cached parallel pairs.
class BuiltinChecks {
 public:
  BuiltinChecks(const ProjectReader& owner, CheckDerivationCache& derivations)
      : owner_(owner), derivations_(derivations) {}

  BuiltinChecks(const BuiltinChecks&) = delete;
  BuiltinChecks& operator=(const BuiltinChecks&) = delete;

  // Overlaps of teachers, rooms, classes and groups, broken references, slots and profiles,
  // followed by the terminal-activity findings.
  std::vector<CheckIssue> builtins(const ProjectAggregate& project, const std::vector<PlacementFact>& facts);
  std::vector<CheckIssue> builtins(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts);
  enum class OverlapKind { Teacher, Room, Audience };
  // The finding of two colliding facts over one teacher, room or audience ("class:"/"group:" key).
  static CheckIssue overlap_issue(OverlapKind kind, const PlacementFact& first, const PlacementFact& second,
                                  const QString& resource);
  // The missing-reference, slot, master-data and profile findings of one fact; only the
  // missing reference when its card, day or slot is missing.
  static std::vector<CheckIssue> placement_record_issues(const ProjectAggregate& project, const PlacementFact& fact);
  // Study halls that do not come last in their classes' day, or come before any lesson.
  std::vector<CheckIssue> terminal_activity_issues(const ProjectAggregate& project,
                                                   const std::vector<const PlacementFact*>& facts);
  // The terminal-activity findings that name one moving card, judged against its class
  // neighbours only (the index's overlap candidates when an index is given).
  std::vector<CheckIssue> terminal_activity_issues_for_moving_fact(const ProjectAggregate& project,
                                                                   const PlacementFact& moving,
                                                                   const std::vector<const PlacementFact*>& baseline,
                                                                   const PlacementFeasibilityIndex* index = nullptr);

  // Whether the fact of a card (unplaced, or placed elsewhere) shares a teacher, room, class
  // or group with another card's indexed fact at the same time outside a declared parallel
  // unit. The built-in checks then report an unsuppressed error that names the card, in
  // the single-placement and the added-placement previews alike, so a caller that refuses
  // every error can skip the preview. False says nothing, and so does an index of another
  // revision.
  bool surely_overlaps_placed_card(const PlacementFact& fact, PlacementFeasibilityIndex* index);
  // The same, with the owner's parallel pairs read into `live_pairs` on the first collision
  // that needs them: a caller that asks about many facts against one unchanged timetable
  // keeps it between the calls and refreshes the pairs once.
  bool surely_overlaps_placed_card(const PlacementFact& fact, PlacementFeasibilityIndex* index,
                                   std::optional<CardPairSet>& live_pairs);

 private:
  const ProjectReader& owner_;
  CheckDerivationCache& derivations_;
};

}  // namespace zorvek
