#pragma once

namespace zorvek {

class BatchPlans;
class CardEdits;
class EditingSession;
class PlacementPreviews;
class RuleEdits;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// The parts of the editing session that the planning page works over: the events it follows,
// the editing services, the view with its projection, the card armed in the editor, the card
// edits that write the rooms of a result, the rule edits of the repairs and the automatic
// placement plans. Taken from the whole session where the window builds the page, so that the
// page and its parts see these parts only.
struct PlanningSessionParts {
  PlanningSessionParts(EditingSession& session);

  SessionEvents& events;
  SessionCommands& commands;
  const SessionGrid& grid;
  const PlacementPreviews& previews;
  CardEdits& cards;
  RuleEdits& rules;
  BatchPlans& plans;
};

}  // namespace zorvek
