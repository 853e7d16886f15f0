#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorvek {

// One week in which the fixed periods of a group placement policy cannot hold the group's
// lessons of one schedule profile.
struct GroupPlacementCapacityGap {
  QString profile_id{};    // empty when the cards' class has no profile
  QString profile_name{};  // "ismeretlen órarendi profil" for a profile that does not exist
  QString week_mode{};     // the concrete week, "A" or "B"
  int required_units = 0;
  int available_units = 0;

  bool operator==(const GroupPlacementCapacityGap&) const = default;
};

// A plain count of the lesson units that the group's scheduled cards need in each week
// against the periods that the weekdays and periods offer, per profile in id order. Teacher,
// room and class conflicts can make the usable capacity smaller still.
std::vector<GroupPlacementCapacityGap> group_placement_capacity_gaps(const ProjectAggregate& project,
                                                                     const QString& group_id,
                                                                     const QStringList& allowed_period_ids,
                                                                     const QList<int>& weekdays,
                                                                     const QString& week_mode);

// The Hungarian explanation of a gap under a policy of the given week mode.
QString group_placement_capacity_message(const GroupPlacementCapacityGap& gap, const QString& configured_week_mode);

// Whether the project counts a card as placed (a previewed card at its target included).
using PlacedCardTest = std::function<bool(const QString& card_id)>;

// The findings of a group placement policy rule over the complete facts (the source classes'
// lessons) and the facts selected by the rule's targets.
std::vector<CheckIssue> group_placement_policy_issues(const ProjectAggregate& project,
                                                      const std::vector<const PlacementFact*>& complete,
                                                      const std::vector<const PlacementFact*>& selected,
                                                      const TimetableRule& rule, const QString& severity,
                                                      const PlacedCardTest& places_card);

}  // namespace zorvek
