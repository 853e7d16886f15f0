#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>

namespace zorvek {

class ManualPlacement;
class SessionEvents;
struct ProjectAggregate;

// Whether the project holds the card and lets it move: a locked card is neither dragged nor
// dropped.
bool is_movable_card(const ProjectAggregate& project, const QString& lesson_id);

// Moves a dropped card through the session. Never lets a failure of the move escape into the
// view: it is reported on the session's placementBlocked and the drop counts as refused.
bool move_dropped_lesson(ManualPlacement& placement, SessionEvents& events, const QString& lesson_id,
                         GridTarget target);

}  // namespace zorvek
