#pragma once

#include "domain/rule_records.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>

#include <functional>
#include <vector>

namespace zorvek {

// A card that a finished plan still leaves without a place, in the profile it belongs to.
struct FreeCellSweepCard {
  QString lesson_id{};
  QString profile_id{};
};

struct FreeCellSweepOutcome {
  std::vector<BatchPlacementItem> items{};  // the cards that found a cell, in placing order
  bool finished = false;                    // false when the stop test ended the sweep early
};

// Tries every card once more on every free legal cell of the workspace's finished plan, best
// cell first, and keeps the first cell at which the whole plan still holds: no error of the
// full check that the baseline does not have (daily minimums judged). The search's own
// candidate order may pass a cell over, and a cell may only become legal once the rest of the
// plan stands (a lesson after its classes' day), so a card is not reported as having no
// place before this. The cells offered are legal by every rule that a single placement is
// judged by, so the whole plan is checked only for a card that a mandatory whole-plan rule
// (a daily minimum, students' empty lessons) covers. Passes repeat while a card found a
// place. Linked units are left to the search. The workspace's placements change.
FreeCellSweepOutcome place_on_free_legal_cells(PlanningWorkspace& workspace, const std::vector<FreeCellSweepCard>& cards,
                                               const std::vector<CheckIssue>& baseline_errors,
                                               const std::function<bool()>& should_stop);

}  // namespace zorvek
