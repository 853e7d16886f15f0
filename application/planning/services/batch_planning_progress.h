#pragma once

#include <QString>

#include <functional>

namespace zorvek {

// How a batch placement run reports its progress: cards done of the total, and its stage.
// A header of its own, so that a caller that only passes it on need not read the planner's.
using BatchPlanningProgress = std::function<void(int done, int total, const QString& stage)>;

}  // namespace zorvek
