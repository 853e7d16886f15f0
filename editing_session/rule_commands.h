#pragma once

#include "application/editing/conflict_group_service.h"
#include "application/editing/constraint_plans.h"
#include "application/project/site_travel_time_edit.h"
#include "domain/project_aggregate.h"
#include "editing_session/card_commands.h"

#include <QList>
#include <QString>

namespace zorvek {

// The undo entries of rule, constraint, travel-time and whole-project edits; the same
// protocol as the card commands.

class EditTeacherConstraintsCommand final : public SessionCommand {
 public:
  EditTeacherConstraintsCommand(SessionCommands& session, const TeacherConstraintsPlan& plan);
  void redo() override;
  void undo() override;

 private:
  TeacherConstraintsPlan plan_;
};

class EditEntityConstraintsCommand final : public SessionCommand {
 public:
  EditEntityConstraintsCommand(SessionCommands& session, const EntityConstraintsPlan& plan);
  void redo() override;
  void undo() override;

 private:
  EntityConstraintsPlan plan_;
};

// Both tabs of the group scheduling editor as one entry.
class EditGroupSchedulingConstraintsCommand final : public SessionCommand {
 public:
  EditGroupSchedulingConstraintsCommand(SessionCommands& session, const QList<EntityConstraintsPlan>& plans);
  void redo() override;
  void undo() override;

 private:
  QList<EntityConstraintsPlan> plans_;
};

class SiteTravelEditCommand final : public SessionCommand {
 public:
  SiteTravelEditCommand(SessionCommands& session, const SiteTravelEditPlan& plan);
  void redo() override;
  void undo() override;

 private:
  SiteTravelEditPlan plan_;
};

class EditConflictGroupCommand final : public SessionCommand {
 public:
  EditConflictGroupCommand(SessionCommands& session, const ConflictGroupPlan& plan);
  void redo() override;
  void undo() override;

 private:
  ConflictGroupPlan plan_;
};

// Replaces the whole rule map through the rule service's commit; everything else in the
// project stays as it currently is.
class EditTimetableRulesCommand final : public SessionCommand {
 public:
  EditTimetableRulesCommand(SessionCommands& session, const OrderedMap<QString, TimetableRule>& before,
                            const OrderedMap<QString, TimetableRule>& after, const QString& text);
  void redo() override;
  void undo() override;

 private:
  OrderedMap<QString, TimetableRule> before_;
  OrderedMap<QString, TimetableRule> after_;
};

// Puts the parts of the project that a whole-project edit changed back to one of its two
// sides (project_step_replay.h): what the edit did not touch, such as a check finding hidden
// in between, stays as it is now. A step whose parts were changed in between is refused,
// since putting it back would wipe that change without a trace.
class EditProjectSnapshotCommand final : public SessionCommand {
 public:
  EditProjectSnapshotCommand(SessionCommands& session, const ProjectAggregate& before, const ProjectAggregate& after,
                             const QString& text);
  void redo() override;
  void undo() override;

 private:
  void put_in_place(const ProjectAggregate& expected, const ProjectAggregate& replacement);

  ProjectAggregate before_;
  ProjectAggregate after_;
};

// "Az órarend közben megváltozott; a lépés nem vonható vissza és nem ismételhető meg."
extern const QString STALE_PROJECT_SNAPSHOT_MESSAGE;

}  // namespace zorvek
