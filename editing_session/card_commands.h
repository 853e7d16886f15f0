#pragma once

#include "application/editing/lesson_card_plans.h"
#include "application/editing/teaching_task_records.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>
#include <utility>
#include <vector>

namespace zorvek {

class SessionCommands;
class SessionGrid;

// The undo entries of card edits. A command decides nothing: the session operation that
// pushes it has planned and checked the change, and the command replays the plan's after
// side on redo and its before side on undo, each inside the session's undoable change, so
// that the change's own history invalidation leaves the stack alone. A refused step is
// reported through the session and empties the stack (SessionCommands::run_command_step).
class SessionCommand : public QUndoCommand {
 protected:
  SessionCommand(SessionCommands& session, const QString& text) : QUndoCommand(text), session_(session) {}
  // Runs one change of a redo or undo step.
  void step(const std::function<void()>& change);

  SessionCommands& session_;
};

// Sets one flag of cards (the lock, or the inclusion in automatic planning) by writing it
// straight into the live project.
class SetLessonCardsFlagCommand final : public SessionCommand {
 public:
  // Every card must exist: the flags are read here. The undo text is the number of cards and
  // `action` ("zárolása").
  SetLessonCardsFlagCommand(SessionCommands& session, const QString& action, const QStringList& lesson_ids,
                            bool LessonCard::* flag, bool value);
  void redo() override;
  void undo() override;

 private:
  bool LessonCard::* flag_;
  std::vector<std::pair<QString, bool>> target_;
  std::vector<std::pair<QString, bool>> before_;
};

// Replaces the placements of an automatic plan.
class BatchPlacementCommand final : public SessionCommand {
 public:
  BatchPlacementCommand(SessionCommands& session, const BatchPlacementPlan& plan);
  void redo() override;
  void undo() override;

  const BatchPlacementPlan& plan() const noexcept { return plan_; }

 private:
  BatchPlacementPlan plan_;
};

class EditLessonCommand final : public SessionCommand {
 public:
  EditLessonCommand(SessionCommands& session, const SessionGrid& grid, const LessonCardEditPlan& plan);
  void redo() override;
  void undo() override;

 private:
  LessonCard before_;
  LessonCard after_;
};

class ReorderStackCommand final : public SessionCommand {
 public:
  ReorderStackCommand(SessionCommands& session, const SessionGrid& grid, const StackOrderPlan& plan);
  void redo() override;
  void undo() override;

 private:
  StackOrderPlan plan_;
};

class BulkEditLessonCommand final : public SessionCommand {
 public:
  BulkEditLessonCommand(SessionCommands& session, const BulkLessonCardEditPlan& plan);
  void redo() override;
  void undo() override;

 private:
  BulkLessonCardEditPlan plan_;
};

class EditTeachingTaskCommand final : public SessionCommand {
 public:
  EditTeachingTaskCommand(SessionCommands& session, const TeachingTaskEditPlan& plan);
  void redo() override;
  void undo() override;

 private:
  TeachingTaskEditPlan plan_;
};

// Adds a new or copied card; the text is the pusher's.
class AddLessonCommand final : public SessionCommand {
 public:
  AddLessonCommand(SessionCommands& session, const LessonCardLifecyclePlan& plan, const QString& text);
  void redo() override;
  void undo() override;

 private:
  LessonCardLifecyclePlan plan_;
};

// Removes a card with its placement; undo brings both back.
class DeleteLessonCommand final : public SessionCommand {
 public:
  DeleteLessonCommand(SessionCommands& session, const SessionGrid& grid, const LessonCardLifecyclePlan& plan);
  void redo() override;
  void undo() override;

 private:
  LessonCardLifecyclePlan plan_;
};

}  // namespace zorvek
