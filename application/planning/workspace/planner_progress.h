#pragma once

#include <QString>

#include <functional>

namespace zorvek {

// How a planning run reports how far it got: cards done of the total, and the stage it is in.
// The run options of the services and of the planning child name it without reading the
// engine's headers, which cost a second of every step that includes them.
using PlannerProgress = std::function<void(int done, int total, const QString& stage)>;

}  // namespace zorvek
