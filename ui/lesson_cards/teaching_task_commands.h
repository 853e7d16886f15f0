#pragma once

#include "application/editing/teaching_task_records.h"
#include "domain/project_aggregate.h"
#include "ui/lesson_cards/lesson_card_command_session.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class LessonCardCommandHost;
class ProjectService;

// The commands on teaching tasks of the lesson-card manager: create, copy, edit and delete a
// task, and bind chosen cards into a lesson structure. Each plans with the teaching-task
// service after the form has closed, shows what a destructive plan will do, and hands the plan
// to the session, which applies it as one undo step or refuses it unchanged. What they need of
// the window goes through the host.
class TeachingTaskCommands {
 public:
  // The session and the project service outlive the commands.
  TeachingTaskCommands(LessonCardCommandHost& host, LessonCardCommandSession session, ProjectService& project_service);

  // The commands over the cards of one task row.
  bool create_teaching_task(const QString& teacher_id = QString(),
                            const std::optional<TeachingTaskEditRequest>& prefill_request = std::nullopt);
  bool duplicate_teaching_task(const QStringList& lesson_ids);
  bool edit_teaching_task(const QStringList& lesson_ids);
  bool delete_teaching_task(const QStringList& lesson_ids, bool confirmed = false);
  bool create_structure_from_cards(const QStringList& lesson_ids);
  static QString parallel_creation_preview_text(const ProjectAggregate& project, const TeachingTaskEditPlan& plan);
  static QString destructive_teaching_task_preview_text(const ProjectAggregate& project,
                                                        const TeachingTaskEditPlan& plan);

 private:
  LessonCardCommandHost& host_;
  const LessonCardCommandSession session_;
  ProjectService* project_service_;
};

}  // namespace zorvek
