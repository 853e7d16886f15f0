#pragma once

#include "application/planning/readiness/planning_preflight.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace zorvek {

// The unplaced cards that a placement run leaves out because their relations or data are
// broken, each with the skip that explains it (in ascending card order).
struct PlacementQuarantine {
  QSet<QString> card_ids{};
  std::vector<BatchPlacementSkip> skips{};
};

// The unplaced cards of linked units with issues, and the cards the preflight blocked.
PlacementQuarantine quarantine_broken_cards(const ProjectAggregate& project, const PlanningPreflightReport& report,
                                            const QStringList& unplaced_ids);

}  // namespace zorvek
