#pragma once

#include "application/planning/workspace/planning_records.h"

#include <QString>

namespace zorvek {

// One phase of a run's timeline as the developers' tools print it, one line a phase: its
// name, when it began and how long it took, the cards placed when it ended and the gaps then
// ("-" where the run did not judge them).
QString phase_timeline_line(const PhaseRun& run);

}  // namespace zorvek
