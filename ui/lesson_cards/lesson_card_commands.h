#pragma once

#include "application/editing/teaching_task_records.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class CardEdits;
class EditingSession;
class LessonCardCommandHost;
class ManualPlacement;
class ProjectService;
class SessionCommands;
class SessionGrid;
struct LessonCardDependencyReport;

// What the card commands use of the editing session: the project, the cards of the viewed
// grid, the card edits and the manual placement that takes a card back to the shelf. The whole
// session converts to it.
struct LessonCardCommandSession {
  LessonCardCommandSession(EditingSession& session);

  const SessionCommands& commands;
  const SessionGrid& grid;
  CardEdits& cards;
  ManualPlacement& placement;
};

// The lesson card and teaching task commands of the shelves, the full view and the lesson-card
// manager: each change goes through the session as one undo step; a refused or failed one
// leaves the project as it was and says why. What they need of the window goes through the
// host.
class LessonCardCommands {
 public:
  // The session and the project service outlive the commands.
  LessonCardCommands(LessonCardCommandHost& host, LessonCardCommandSession session, ProjectService& project_service);

  void create_lesson();
  void edit_lesson(const QString& lesson_id);
  bool duplicate_lesson(const QString& lesson_id);
  bool bulk_edit_lessons(const QStringList& lesson_ids);
  bool delete_lesson(const QString& lesson_id);
  // The teaching-task commands, over the cards of one task row.
  bool create_teaching_task(const QString& teacher_id = QString(),
                            const std::optional<TeachingTaskEditRequest>& prefill_request = std::nullopt);
  bool duplicate_teaching_task(const QStringList& lesson_ids);
  bool edit_teaching_task(const QStringList& lesson_ids);
  bool delete_teaching_task(const QStringList& lesson_ids, bool confirmed = false);
  bool create_structure_from_cards(const QStringList& lesson_ids);
  static QString parallel_creation_preview_text(const ProjectAggregate& project, const TeachingTaskEditPlan& plan);
  static QString destructive_teaching_task_preview_text(const ProjectAggregate& project, const TeachingTaskEditPlan& plan);

 private:
  // The ids that name a card of the project, each once, in the given order.
  static QStringList existing_once(const ProjectAggregate& project, const QStringList& ids);
  // New cards need a sound project: a failed audit offers the class repair instead.
  bool project_takes_new_cards();
  // Called while a card write's ZorvekError is being handled: a write that the project's
  // integrity refuses offers the class repair, any other failure shows under `failure_title`.
  void report_card_write_failure(const QString& failure_title);
  // The delete choice for a card that structures or rules hold; true when the project changed.
  bool delete_lesson_with_choice(const QString& lesson_id, const LessonCardDependencyReport& report);
  bool delete_lesson_confirmed(const QString& lesson_id, const LessonCardDependencyReport& report);

  LessonCardCommandHost& host_;
  const LessonCardCommandSession session_;
  ProjectService* project_service_;
};

}  // namespace zorvek
