#pragma once

#include "application/checks/compound_planning_graph.h"
#include "domain/project_aggregate.h"

#include <QStringList>

#include <map>
#include <vector>

namespace zorvek {

// How many lesson slots a week the chosen cards keep each class busy, in half units (week A
// and week B counted separately and added). A card touches its classes and the source classes
// of its group; cards of one ready linked unit that run in the same week share their slots,
// so parallel group lessons of a class count once. Pending cards run in neither week: a class
// that only they touch is present with 0. Ids of missing cards are ignored; the graph is
// compiled from the project when none is given.
// One class in one week ("A" or "B") under the same counting: the slots its chosen cards
// need, the profiles of those cards and the cards themselves in the order they were given.
struct ClassWeekDemand {
  QString class_id{};
  QString week{};
  int required = 0;
  QStringList profile_ids{};  // distinct, non-empty, first seen first
  QStringList card_ids{};

  bool operator==(const ClassWeekDemand&) const = default;
};

// Every class of the project that a chosen card touches, in ascending id order, week A
// before week B; the capacity check of the planning preflight reads it.
std::vector<ClassWeekDemand> class_week_demands(const ProjectAggregate& project, const QStringList& card_ids,
                                                const CompoundPlanningGraph* graph = nullptr);

std::map<QString, int> class_weekly_slot_demand(const ProjectAggregate& project, const QStringList& card_ids,
                                                const CompoundPlanningGraph* graph = nullptr);

}  // namespace zorvek
