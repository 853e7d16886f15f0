#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QUndoCommand>

#include <vector>

namespace zorvek {

class SessionCommands;

// Replaces the placements of several cards at once, as one undo step: the complete placement
// sets before and after the change, each ordered by card id. Redo and undo each check that
// the project still holds the side they replace; a stale side is refused and the project
// stays as it was.
class PlacementSnapshotCommand final : public QUndoCommand {
 public:
  PlacementSnapshotCommand(SessionCommands& session, const QString& text, std::vector<Placement> before,
                           std::vector<Placement> after);

  void redo() override;
  void undo() override;

  const std::vector<Placement>& before() const noexcept { return before_; }
  const std::vector<Placement>& after() const noexcept { return after_; }

 private:
  void apply(const std::vector<Placement>& expected, const std::vector<Placement>& desired);

  SessionCommands& session_;
  std::vector<Placement> before_;
  std::vector<Placement> after_;
};

// Pushes a PlacementSnapshotCommand and answers whether its first redo went through.
[[nodiscard]] bool push_placement_snapshot(SessionCommands& commands, const QString& title,
                                           std::vector<Placement> before, std::vector<Placement> after);

}  // namespace zorvek
