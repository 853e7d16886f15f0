#pragma once

#include "application/checks/placement_preview.h"
#include "application/editing/timetable_service.h"
#include "editing_session/lesson_display.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class SessionCommands;
class SessionEvents;
class SessionGrid;
struct LessonCardDependencyReport;
struct TeachingTaskEditPlan;
struct TeachingTaskEditRequest;

// The edits of lesson cards and teaching tasks, and the creation, copying and deletion of
// cards. Each obtains a plan, passes the gate (nothing to change, a stale plan, errors of the
// checks) and pushes one undo command.
class CardEdits {
 public:
  CardEdits(SessionCommands& commands, const SessionGrid& grid, SessionEvents& events);

  CardEdits(const CardEdits&) = delete;
  CardEdits& operator=(const CardEdits&) = delete;

  // What the last edit and the last creation or deletion told the person; empty when there
  // was nothing to tell.
  QString last_lesson_edit_feedback;
  QString last_lesson_lifecycle_feedback;

  // --- Card and teaching-task edits ------------------------------------------------------
  // Each returns true when it pushed one undo command and false when there was nothing to
  // change or it refused; a refusal is in last_lesson_edit_feedback and on lessonEditBlocked,
  // a remark on lessonEditAdvisory. A planner's failure passes to the caller, nothing pushed.
  bool edit_lesson(const QString& lesson_id, const LessonCardEdit& edit);
  bool apply_lesson_edit_plan(const LessonCardEditPlan& plan);
  bool set_lesson_week_mode(const QString& lesson_id, const QString& week_mode);
  bool set_lesson_cards_locked(const QStringList& lesson_ids, bool locked);
  bool set_lesson_card_locked(const QString& lesson_id, bool locked);
  // Takes in every card of the linked units of the given cards.
  bool set_lesson_cards_planning_enabled(const QStringList& lesson_ids, bool enabled);
  bool set_lesson_card_planning_enabled(const QString& lesson_id, bool enabled);
  bool bulk_edit_lesson_cards(const QStringList& lesson_ids, const BulkLessonCardChanges& changes,
                              bool allow_room_conflicts = false);
  bool apply_bulk_lesson_edit_plan(const BulkLessonCardEditPlan& plan, bool allow_room_conflicts = false);
  bool edit_teaching_task(const QStringList& lesson_ids, const TeachingTaskEditRequest& request);
  bool add_teaching_task(const TeachingTaskEditRequest& request);
  bool create_structure_from_cards(const QStringList& lesson_ids);
  bool apply_teaching_task_edit_plan(const TeachingTaskEditPlan& plan);

  // --- Card creation, copying and deletion -----------------------------------------------
  // The display record of the new, unplaced card; the planner's refusal passes through.
  LessonDisplay add_unplaced(const LessonCardCreation& creation);
  LessonDisplay duplicate_lesson(const QString& lesson_id);
  // Refused on lessonLifecycleBlocked when removing the card would raise errors.
  bool delete_lesson(const QString& lesson_id);
  // The card with the relations that name it directly, as one undo step; refused on
  // lessonLifecycleBlocked when the project after it would hold errors.
  bool delete_lesson_with_direct_relations(const LessonCardDependencyReport& report);

 private:
  bool edit_refused(const QString& message);
  void report_edit(const PlacementPreview& preview, const std::optional<QString>& override_feedback);

  SessionCommands& commands_;
  const SessionGrid& grid_;
  SessionEvents& events_;
};

}  // namespace zorvek
