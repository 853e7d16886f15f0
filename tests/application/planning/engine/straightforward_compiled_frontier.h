#pragma once

#include "application/planning/engine/compiled_frontier.h"

#include <QStringList>

#include <optional>

namespace zorvek {

class IncrementalPlacementPlanner;

// The frontier's units and starts worked out the plain way: every member's start judged by
// every card-local rule that can concern its card, in every cell, whether or not the other
// members can start there. Slow, but easy to follow; compile_frontier must give exactly these
// units and starts.
std::optional<CompiledFrontier> straightforward_compiled_frontier(IncrementalPlacementPlanner& planner,
                                                                  const QStringList& frontier_ids);

}  // namespace zorvek
