#pragma once

#include "domain/project_aggregate.h"

#include <QStringList>

namespace zorvek {

// Takes back to the shelf every placed lesson that `after` puts under another schedule profile
// than `before` did: its class moved to a branch of another profile, or its branch follows
// another profile now. Its placement names days and slots (and a teaching period) of the old
// profile, which the grid of the new one does not show, so it would stay placed where nobody
// can see or move it. Locked lessons go too, since their slot is gone either way. Answers the
// ids of the shelved lessons in the order of the placements.
QStringList shelve_lessons_leaving_their_profile(const ProjectAggregate& before, ProjectAggregate& after);

}  // namespace zorvek
