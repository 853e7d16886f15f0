#pragma once

#include "editing_session/grid_model_session.h"

namespace zorvek {

class CardEdits;
class EditingSession;
class ManualPlacement;
class PlacementPreviews;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// What the timetable grid views, their pages, input and menus use of the editing session: its
// events, the editing services (the project and its checks), the viewed grid, the drag
// previews, the manual placement through which a dropped card moves and the card edits behind
// the lock and planning switches of the menus. The whole session converts to it where the
// window builds the editor, so that the views see these parts only.
struct TimetableViewParts {
  TimetableViewParts(EditingSession& session);

  SessionEvents& events;
  SessionCommands& commands;
  const SessionGrid& grid;
  PlacementPreviews& previews;
  ManualPlacement& placement;
  CardEdits& cards;

  // The parts that the grid and shelf models over the session use.
  GridModelSession grid_models() const { return {events, commands, grid, previews, placement}; }
};

}  // namespace zorvek
