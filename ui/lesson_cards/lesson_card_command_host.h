#pragma once

#include "application/project/project_integrity.h"
#include "domain/records/placement.h"
#include "ui/lesson_cards/lesson_command_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QString>

#include <vector>

namespace zorvek {

// What the lesson card and teaching task commands ask of the window around them: the window's
// feedback (the parent of their forms; without prompts no question opens and a command that
// needs an answer goes ahead as asked), the class repair offer, and the ways to the pages
// that show what a command touched.
class LessonCardCommandHost : public virtual WindowFeedback {
 public:
  // How the command forms run, the delete choice and the repair offer show; tests script them.
  virtual const LessonCommandDialogs& lesson_command_dialogs() const = 0;

  // Offers the class repair that a failed audit names; true when a repair changed the project.
  virtual bool offer_project_repair(const ProjectIntegrityReport& report) = 0;
  virtual bool show_relationships() = 0;
  virtual bool show_lesson_card_manager() = 0;
  // Shows placed lessons in the timetable editor with the message in its banner.
  virtual void show_placed_lessons(const std::vector<Placement>& placements, const QString& message) = 0;
  // The lesson-card manager reads the changed teaching tasks anew.
  virtual void lesson_cards_changed() = 0;
};

}  // namespace zorvek
