#pragma once

#include "ui/timetable/editor_placement_parts.h"

namespace zorvek {

class CardEdits;
class ManualPlacement;
class PlacementPreviews;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// What the timetable editor works over of the editing session, each part by name: the events
// it shows and follows, the editing services (the project, its checks and the undo stack), the
// viewed grid it steers, the previews of a target, the manual placement and the card edits
// behind the room commands. The window that builds the editor hands them over; the session
// outlives the editor.
struct TimetableEditorParts {
  SessionEvents& events;
  SessionCommands& commands;
  SessionGrid& grid;
  PlacementPreviews& previews;
  ManualPlacement& placement;
  CardEdits& cards;

  // The parts that placing cards by hand works over.
  EditorPlacementParts placement_parts() const {
    return {.commands = commands, .grid = grid, .previews = previews, .placement = placement};
  }
};

}  // namespace zorvek
