#pragma once

namespace zorvek {

class ManualPlacement;
class PlacementPreviews;
class SessionCommands;
class SessionGrid;

// The parts of the session that placing cards by hand works over: the open project, the
// viewed grid, the previews of a target and the moves with their questions. The session
// converts to each of them; it outlives every holder.
struct EditorPlacementParts {
  const SessionCommands& commands;
  const SessionGrid& grid;
  PlacementPreviews& previews;
  ManualPlacement& placement;
};

}  // namespace zorvek
