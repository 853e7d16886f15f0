#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// What a saved rule or constraint change does to the lessons already placed.
struct RuleChangeImpact {
  QStringList affected_card_ids{};  // sorted: placed cards that a new error names
  QStringList linked_card_ids{};    // sorted: every card of the linked units of those cards
  int linked_unit_count = 0;
  QStringList issue_descriptions{};  // distinct, in first-seen order

  bool operator==(const RuleChangeImpact&) const = default;

  int affected_count() const { return static_cast<int>(affected_card_ids.size()); }
  // The Hungarian summary, its lines joined by line breaks.
  QString message_hu() const;
};

// The impact of a change on the candidate project that holds it, from the issues that the
// change introduces; none when no new error names a placed card.
std::optional<RuleChangeImpact> analyze_rule_change_impact(const ProjectAggregate& candidate,
                                                           const std::vector<CheckIssue>& introduced_issues);

}  // namespace zorvek
