#pragma once

// Placing one lesson card at one target: asked for every cell while a card is dragged, so it
// looks only at the card's neighbours and, with an index, keeps the card's baselines.

#include "application/checks/check_families.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// What a single-placement preview may be given besides the card and its target.
struct SinglePlacementContext {
  // The A/B week to assume for the card instead of its own (a "pending" card's chosen week).
  std::optional<QString> week_mode{};
  // The facts of every placement of the owner's project, at most one per card.
  const std::vector<PlacementFact>* existing_facts = nullptr;
  // The card's scoped baseline rule findings, exactly as the preview would compute them.
  const std::vector<CheckIssue>* existing_issues = nullptr;
  // The index of the owner's project state; it keeps the card's baselines between calls.
  PlacementFeasibilityIndex* index = nullptr;
};

// The cheapest preview, of one card at one target. Without effective rules and terminal
// activities only the built-in and travel checks of the card's neighbours run; with an index
// the rules are judged over the card's neighbourhood and the card's baselines are kept in the
// index.
class SinglePlacementPreviews {
 public:
  explicit SinglePlacementPreviews(CheckFamilies checks) : checks_(checks) {}

  PlacementPreview preview_placement(const QString& card_id, const Placement& candidate,
                                     const SinglePlacementContext& context);

 private:
  using Facts = std::vector<const PlacementFact*>;
  std::vector<CheckIssue> scoped_rule_issues(const ProjectAggregate& project, const Facts& facts,
                                             const QString& card_id, PlacementFeasibilityIndex* index,
                                             const PlacementFact& scope, const PlacementFact* moving);
  PlacementPreview builtin_placement_preview(const QString& card_id, const Placement& placement,
                                             const SinglePlacementContext& context);
  std::vector<CheckIssue> introduced_or_worsened(const std::vector<CheckIssue>& baseline,
                                                 const std::vector<CheckIssue>& candidate) const;

  CheckFamilies checks_;
};

}  // namespace zorvek
