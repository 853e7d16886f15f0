#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/planning/services/feasibility_result.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

// A contradiction that no timetable can meet, proven before any search.
struct ProvenContradiction {
  BottleneckEvidence evidence{};
  QString message_hu{};  // names the mandatory rules of the contradiction
};

// The late-start room check, then the exact resource core test over the cards a run is about
// to place, the placed cards of the project held where they stand: when a mandatory
// late-start limit leaves a class or group too few periods, or the mandatory time rules and
// the shared teachers, rooms, classes and groups leave the cards too few slots, the
// contradiction with its rules.
// The solve is short, so a run learns in a moment what its search could only exhaust; an
// undecided or feasible model, a solver that cannot run and data the model cannot read give
// none. Raises
// BatchPlanningCancelled when the test answers true while the solver works.
std::optional<ProvenContradiction> proven_resource_contradiction(const ProjectAggregate& project,
                                                                 const QStringList& card_ids,
                                                                 const CompoundPlanningGraph& graph,
                                                                 const std::function<bool()>& is_cancelled);

}  // namespace zorvek
