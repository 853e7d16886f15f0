/*
 * Undo and redo are one operation with its arguments swapped: both go through apply, which names
 * the set of placements the project should hold now and the set to put in its place.
 */
#include "editing_session/placement_snapshot_command.h"

#include "editing_session/session_commands.h"

#include <utility>

namespace zorvek {

PlacementSnapshotCommand::PlacementSnapshotCommand(SessionCommands& session, const QString& text,
                                                   std::vector<Placement> before, std::vector<Placement> after)
    : QUndoCommand(text), session_(session), before_(std::move(before)), after_(std::move(after)) {}

void PlacementSnapshotCommand::redo() { apply(before_, after_); }

void PlacementSnapshotCommand::undo() { apply(after_, before_); }

void PlacementSnapshotCommand::apply(const std::vector<Placement>& expected, const std::vector<Placement>& desired) {
  session_.run_command_step([&] {
    session_.apply_undoable_change([&] { session_.timetable_service().apply_placement_snapshot(expected, desired); });
  });
}

// Both sets are taken by value and moved on into the command, so a caller that hands over
// temporaries pays for no copy.
bool push_placement_snapshot(SessionCommands& commands, const QString& title, std::vector<Placement> before,
                             std::vector<Placement> after) {
  return commands.push_command(new PlacementSnapshotCommand(commands, title, std::move(before), std::move(after)));
}

}  // namespace zorvek
