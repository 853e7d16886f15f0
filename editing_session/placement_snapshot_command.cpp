#include "editing_session/placement_snapshot_command.h"

#include "editing_session/editing_session.h"

#include <utility>

namespace zorvek {

PlacementSnapshotCommand::PlacementSnapshotCommand(EditingSession& session, const QString& text,
                                                   std::vector<Placement> before, std::vector<Placement> after)
    : QUndoCommand(text), session_(session), before_(std::move(before)), after_(std::move(after)) {}

void PlacementSnapshotCommand::redo() { apply(before_, after_); }

void PlacementSnapshotCommand::undo() { apply(after_, before_); }

void PlacementSnapshotCommand::apply(const std::vector<Placement>& expected, const std::vector<Placement>& desired) {
  session_.run_command_step([&] {
    session_.apply_undoable_change([&] { session_.timetable_service().apply_placement_snapshot(expected, desired); });
  });
}

}  // namespace zorvek
