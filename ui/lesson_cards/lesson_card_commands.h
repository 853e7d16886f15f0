#pragma once

#include "ui/lesson_cards/lesson_card_command_session.h"
#include "ui/lesson_cards/teaching_task_commands.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class LessonCardCommandHost;
class ProjectService;
struct LessonCardDependencyReport;

// The lesson card commands of the shelves, the full view and the lesson-card manager, with the
// manager's teaching-task commands beside them: each change goes through the session as one
// undo step; a refused or failed one leaves the project as it was and says why. What they need
// of the window goes through the host.
class LessonCardCommands {
 public:
  // The session and the project service outlive the commands.
  LessonCardCommands(LessonCardCommandHost& host, LessonCardCommandSession session, ProjectService& project_service);

  void create_lesson();
  void edit_lesson(const QString& lesson_id);
  bool duplicate_lesson(const QString& lesson_id);
  bool bulk_edit_lessons(const QStringList& lesson_ids);
  bool delete_lesson(const QString& lesson_id);
  // The teaching-task commands of the manager's task rows.
  TeachingTaskCommands& teaching_tasks() { return teaching_tasks_; }

 private:
  // The delete choice for a card that structures or rules hold; true when the project changed.
  bool delete_lesson_with_choice(const QString& lesson_id, const LessonCardDependencyReport& report);
  bool delete_lesson_confirmed(const QString& lesson_id, const LessonCardDependencyReport& report);

  LessonCardCommandHost& host_;
  const LessonCardCommandSession session_;
  ProjectService* project_service_;
  TeachingTaskCommands teaching_tasks_;
};

}  // namespace zorvek
