#pragma once

#include "application/editing/conflict_group_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "application/project/project_owner_access.h"
#include "application/project/project_service.h"
#include "application/project/site_travel_time_edit.h"
#include "application/timetable/grid_cell.h"

#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zorvek {

class CheckService;
class SessionEvents;

// The editing services over the open project and the undo stack through which every user
// edit passes. An undo command runs each of its steps through run_command_step, so that no
// failure crosses into Qt, and writes the project inside apply_undoable_change, so that the
// history invalidation of its own write does not empty the stack it runs on.
class SessionCommands {
 public:
  // Over the given owner, which must outlive the commands; refusals are told on events.
  SessionCommands(ProjectService& projects, SessionEvents& events);
  // Out of line with the check service it owns: the header names that service only, so that
  // the many files that read the session's header without checking anything do not parse the
  // check engine's headers.
  ~SessionCommands();

  SessionCommands(const SessionCommands&) = delete;
  SessionCommands& operator=(const SessionCommands&) = delete;

  ProjectService& projects() const noexcept { return projects_; }
  const ProjectAggregate& project() const { return projects_.project(); }
  TimetableService& timetable_service() noexcept { return timetable_service_; }
  MasterDataService& master_data_service() noexcept { return master_data_service_; }
  RuleService& rule_service() noexcept { return *rule_service_; }
  ConflictGroupService& conflict_group_service() noexcept { return conflict_group_service_; }
  CheckService& check_service() noexcept { return *check_service_; }
  SiteTravelTimeEditService& site_travel_edit_service() noexcept { return site_travel_edit_service_; }
  QUndoStack& undo_stack() noexcept { return undo_stack_; }
  // The session's one writer of the project, for the services an edit builds for itself.
  ProjectServiceWriter& writer() noexcept { return writer_; }

  // Runs one step of an undo command: inside it, the project's history invalidations do not
  // empty the undo stack. The depth is restored on every exit.
  void apply_undoable_change(const std::function<void()>& change);
  // Moves the card to the cell (or the shelf) in the given profile and teaching period and
  // publishes one placement batch; raises the timetable service's ValidationError on refusal.
  void apply_move(const QString& lesson_id, GridTarget target, const std::optional<QString>& teaching_period_id,
                  const QString& profile_id);
  // Runs an undo or redo step of a command so that no failure crosses into Qt: a refusal is
  // reported through placementBlocked and, since the stack no longer matches the project,
  // the whole stack is emptied as soon as the running step has returned.
  void run_command_step(const std::function<void()>& step);
  // Pushes a command whose redo runs through run_command_step and answers whether that first
  // redo went through, so a refused write is never followed by a success message.
  [[nodiscard]] bool push_command(QUndoCommand* command);
  // Raises the refusal of the last failed command step as a ValidationError, for the edits
  // that answer with the record they made instead of a flag.
  [[noreturn]] void throw_refused_command() const;

  // --- Kept in step by the owning session ----------------------------------------------
  // A change made outside an undo command leaves the stack behind the project: empty it.
  void drop_history_outside_commands();

 private:
  ProjectService& projects_;
  SessionEvents& events_;
  ProjectServiceWriter writer_;
  TimetableService timetable_service_;
  MasterDataService master_data_service_;
  std::shared_ptr<RuleService> rule_service_;
  ConflictGroupService conflict_group_service_;
  std::unique_ptr<CheckService> check_service_;
  SiteTravelTimeEditService site_travel_edit_service_;
  QUndoStack undo_stack_;
  std::uint64_t failed_command_steps_ = 0;  // counted by run_command_step; read by push_command
  QString last_command_step_failure_;        // the refusal of the last failed step
  int undo_command_depth_ = 0;
};

}  // namespace zorvek
