#pragma once

#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QUndoCommand>

#include <optional>

namespace zorvek {

class SessionCommands;
class SessionGrid;

// Moves one card to a cell of the viewed grid or to the shelf, and back on undo. It keeps
// the source and target locations, both teaching periods and the profile as they were when
// it was made, so an undo after a profile switch still restores the source.
class MoveLessonCommand final : public QUndoCommand {
 public:
  // Reads the card's current location, placement period and the view from the grid.
  MoveLessonCommand(SessionCommands& session, const SessionGrid& grid, const QString& lesson_id, GridTarget target);

  void redo() override;
  void undo() override;

  const QString& lesson_id() const noexcept { return lesson_id_; }
  const GridTarget& source() const noexcept { return source_; }
  const GridTarget& target() const noexcept { return target_; }

 private:
  SessionCommands& session_;
  QString lesson_id_;
  GridTarget source_;
  GridTarget target_;
  QString target_teaching_period_id_;
  QString profile_id_;
  // The card's placement record before the move and after its first redo: undo and every
  // later redo put these back whole.
  std::optional<Placement> before_;
  std::optional<Placement> after_;
  bool applied_ = false;
};

// Chooses the A/B week of a pending card and places it; undo makes it pending and unplaced
// again. Every redo after the first gives the card back the same placement id and creation
// time.
class ResolvePendingPlacementCommand final : public QUndoCommand {
 public:
  ResolvePendingPlacementCommand(SessionCommands& session, const SessionGrid& grid, const QString& lesson_id,
                                 GridCell target, const QString& week_mode);

  void redo() override;
  void undo() override;

  const std::optional<Placement>& placement() const noexcept { return placement_; }

 private:
  SessionCommands& session_;
  QString lesson_id_;
  GridCell target_;
  QString week_mode_;
  QString profile_id_;
  QString teaching_period_id_;
  std::optional<Placement> placement_;
};

}  // namespace zorvek
