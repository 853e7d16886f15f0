/*
 * Changes one card's placement as an undo step. Both commands copy the view's profile and teaching
 * period at construction, so a later redo works from those copies even if the view has moved on. A
 * move is worked out once and then replayed from its stored before and after records; a resolved
 * pending card is placed by the service again on each redo, with the earlier placement handed
 * back.
 */
#include "editing_session/move_commands.h"

#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"

namespace zorvek {
namespace {

QString subject_of(const SessionGrid& grid, const QString& lesson_id) {
  const LessonDisplay* display = grid.lessons().find(lesson_id);
  return display ? display->subject : QString();
}

}  // namespace

MoveLessonCommand::MoveLessonCommand(SessionCommands& session, const SessionGrid& grid, const QString& lesson_id,
                                     GridTarget target)
    : QUndoCommand(QStringLiteral("%1 áthelyezése").arg(subject_of(grid, lesson_id))),
      session_(session),
      lesson_id_(lesson_id),
      source_(grid.location_of(lesson_id)),
      target_(target),
      target_teaching_period_id_(grid.view().teaching_period_id),
      profile_id_(grid.view().schedule_profile_id) {
  // Without a record before_ stays empty, and undo then passes that empty value on as the state to
  // return to.
  if (const Placement* placement = session.project().placements.find(lesson_id)) {
    before_ = *placement;
  }
}

void MoveLessonCommand::redo() {
  session_.run_command_step([this] {
    // applied_ is set only once apply_move has returned, so a first run that throws is tried again
    // as a full move, not replayed from an unset after_.
    if (applied_) {
      session_.apply_undoable_change(
          [this] { session_.timetable_service().replace_placement_record(lesson_id_, before_, after_); });
      return;
    }
    session_.apply_move(lesson_id_, target_, target_teaching_period_id_, profile_id_);
    const Placement* placement = session_.project().placements.find(lesson_id_);
    after_ = placement ? std::optional<Placement>(*placement) : std::nullopt;
    applied_ = true;
  });
}

// The same call as a replayed redo with the two records exchanged.
void MoveLessonCommand::undo() {
  session_.run_command_step([this] {
    session_.apply_undoable_change(
        [this] { session_.timetable_service().replace_placement_record(lesson_id_, after_, before_); });
  });
}

ResolvePendingPlacementCommand::ResolvePendingPlacementCommand(SessionCommands& session, const SessionGrid& grid,
                                                               const QString& lesson_id, GridCell target,
                                                               const QString& week_mode)
    : QUndoCommand(QStringLiteral("%1 hetének kiválasztása és elhelyezése").arg(subject_of(grid, lesson_id))),
      session_(session),
      lesson_id_(lesson_id),
      target_(target),
      week_mode_(week_mode),
      profile_id_(grid.view().schedule_profile_id),
      teaching_period_id_(grid.view().teaching_period_id) {}

void ResolvePendingPlacementCommand::redo() {
  session_.run_command_step([this] {
    session_.apply_undoable_change([this] {
      // placement_ is both argument and result: empty on the first redo, afterwards the placement
      // made before the undo.
      placement_ = session_.timetable_service().resolve_pending_and_place(lesson_id_, target_, week_mode_, profile_id_,
                                                                          teaching_period_id_, placement_);
    });
  });
}

void ResolvePendingPlacementCommand::undo() {
  session_.run_command_step([this] {
    session_.apply_undoable_change([this] { session_.timetable_service().restore_pending_and_unplace(lesson_id_); });
  });
}

}  // namespace zorvek
