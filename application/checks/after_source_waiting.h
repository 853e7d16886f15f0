#pragma once

// How long a group under an "after the source classes" policy would wait for its classes.

#include "application/timetable/grid_cell.h"

#include <QString>

#include <optional>

namespace zorvek {
struct PrincipleIndexes;
}  // namespace zorvek

namespace zorvek::principles {

// How many lesson slots later than the first permitted one the card's group would start at the
// target of the profile (the card's own when none is given): the first permitted slot is the
// first that starts once every source class has ended its latest lesson of the weekday, plus
// the policy's buffer. 0 when nothing is measured (no such policy, no source class lesson).
int after_source_waiting_slots(const PrincipleIndexes& indexes, const QString& card_id, GridCell target,
                               const std::optional<QString>& profile_id);

}  // namespace zorvek::principles
