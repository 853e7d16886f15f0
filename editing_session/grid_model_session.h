#pragma once

namespace zorvek {

class EditingSession;
class ManualPlacement;
class PlacementPreviews;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// What the models of the timetable grids and the card shelf use of the editing session: its
// events, the project, the viewed grid, the drag previews and the manual placement through
// which a dropped card moves. The whole session converts to it.
struct GridModelSession {
  GridModelSession(EditingSession& session);
  GridModelSession(SessionEvents& session_events, const SessionCommands& session_commands,
                   const SessionGrid& session_grid, PlacementPreviews& session_previews,
                   ManualPlacement& session_placement)
      : events(session_events),
        commands(session_commands),
        grid(session_grid),
        previews(session_previews),
        placement(session_placement) {}

  SessionEvents& events;
  const SessionCommands& commands;
  const SessionGrid& grid;
  PlacementPreviews& previews;
  ManualPlacement& placement;
};

}  // namespace zorvek
