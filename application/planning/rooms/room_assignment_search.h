#pragma once

#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// One room a card may take, best first in its list.
struct RoomCandidate {
  QString room_id{};
  QString reason{};
};

// Placement facts keyed by card id.
using RoomAssignmentFacts = std::map<QString, PlacementFact>;

// The room chosen for each card of a search, keyed by card id.
using RoomChoice = std::map<QString, RoomCandidate>;

// Whether two placed cards cannot share a room: same weekday, meeting weeks, strictly
// overlapping clock times and overlapping periods.
bool room_time_conflicts(const PlacementFact& first, const PlacementFact& second);

// The two exact searches of the room assignment. Both read the project only; the same input
// gives the same answer.

// A room for every card of one group of time-overlapping cards (neighbours: the cards each
// one overlaps), none of two neighbours in the same room, each card's candidates tried best
// first; none when there is no such choice or the search took more than `step_budget` steps
// (it is exponential in the size of the group).
std::optional<RoomChoice> search_component_rooms(const QStringList& component,
                                                 const QHash<QString, QStringList>& neighbours,
                                                 const QHash<QString, std::vector<RoomCandidate>>& candidates,
                                                 int step_budget);

// The active weekly room minimum rules whose whole scope the request settles: every card they
// match is placed and either has its room already or is one of the targets. Ascending by id.
std::vector<const TimetableRule*> complete_weekly_minimum_rules(const ProjectAggregate& project,
                                                                const QStringList& target_ids,
                                                                const RoomAssignmentFacts& facts);

// The CP-SAT model of the weekly room minimums over the cards that decide them: one candidate
// each, no two overlapping cards in one room, the mandatory minimums met and the shortfall of
// the recommended ones as small as their priorities ask, then the better-ranked rooms. None
// when the solver finds no solution within the time limit.
std::optional<RoomChoice> solve_weekly_room_minimums(const ProjectAggregate& project, const QStringList& card_ids,
                                                     const QHash<QString, std::vector<RoomCandidate>>& candidates,
                                                     const RoomAssignmentFacts& facts,
                                                     const std::vector<const TimetableRule*>& rules,
                                                     double time_limit_seconds);

}  // namespace zorvek
