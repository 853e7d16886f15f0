#pragma once

#include "ui/planning/planning_mode_dialog.h"

#include <QList>

namespace zorvek {

class SessionCommands;
class SessionGrid;

// The cards that the "selected" scope kind offers: every planning-enabled lesson card without
// a placement, as (label, id). The label joins the subject, group and teacher of the editor's
// display with " · ", leaving out empty values and "—"; a card without a display keeps its id.
// Sorted by the case-folded label, the label, then the id.
QList<PlanningChoice> planning_selectable_cards(const SessionCommands& commands, const SessionGrid& grid);

}  // namespace zorvek
