#pragma once

#include <concepts>

namespace zorvek {

class BatchPlans;
class CardEdits;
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
  template <typename Session>
    requires std::derived_from<Session, SessionEvents> && std::derived_from<Session, SessionCommands> &&
             std::derived_from<Session, SessionGrid> && std::derived_from<Session, PlacementPreviews> &&
             std::derived_from<Session, CardEdits> && std::derived_from<Session, RuleEdits> &&
             std::derived_from<Session, BatchPlans>
  PlanningSessionParts(Session& session)
      : events(session),
        commands(session),
        grid(session),
        previews(session),
        cards(session),
        rules(session),
        plans(session) {}

  SessionEvents& events;
  SessionCommands& commands;
  const SessionGrid& grid;
  const PlacementPreviews& previews;
  CardEdits& cards;
  RuleEdits& rules;
  BatchPlans& plans;
};

}  // namespace zorvek
