#pragma once

#include "application/checks/placement_preview.h"
#include "application/timetable/grid_cell.h"
#include "editing_session/lesson_display.h"

#include <QString>

#include <functional>

namespace zorvek {

// The questions that a manual placement asks the person. The main window installs dialogs
// behind them; a session without one (a detached session, or prompts switched off) takes
// the missing answer as a refusal.

// The A/B week of a pending card dropped on the grid: "A" or "B"; any other answer cancels.
using PendingWeekSelector = std::function<QString(const LessonDisplay&)>;
// How to go on with a target that collides with other lessons: "swap", "return_conflicts",
// "ignore_placement_overlap" or "force_manual"; any other answer cancels.
using PlacementConflictResolutionSelector =
    std::function<QString(const QString& lesson_id, GridCell target, const PlacementPreview& preview)>;
// Whether to place despite the errors of the preview (an overlap, a room conflict).
using PlacementOverrideSelector = std::function<bool(const QString& lesson_id, const PlacementPreview& preview)>;
// Whether to keep a placement whose preview holds only the warnings that need approval.
using PlacementWarningAcceptanceSelector =
    std::function<bool(const QString& lesson_id, const PlacementPreview& warnings)>;

}  // namespace zorvek
