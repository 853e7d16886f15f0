#pragma once

#include "ui/lesson_cards/lesson_command_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QString>

namespace zorvek {

// What the timetable editor asks of the window around it: the window's feedback (the parent
// of the editor's decision boxes; without prompts each question answers "cancel" or false at
// once), and the ways to the other pages. The editor never reaches the window otherwise, so
// it can be built and tested on its own.
class TimetableEditorHost : public virtual WindowFeedback {
 public:
  virtual bool has_active_project() const = 0;
  // Whether the open project has a file; a project opened from a file keeps its saved view.
  virtual bool project_is_file_backed() const = 0;

  // The editor page itself; false when no project is open.
  virtual bool show_editor() = 0;
  // The schedule profile that the views show, taken by the session and the window header.
  virtual bool change_view_profile(const QString& profile_id) = 0;
  virtual bool show_checks() = 0;
  virtual bool show_data_center() = 0;
  // The travel times between the sites, where they are maintained; a host without them shows
  // the data center.
  virtual bool show_site_travel_times() { return show_data_center(); }
  // The groups section of the data center, filtered to the class's groups, where two groups
  // are linked as parallel ("Összekapcsolás").
  virtual bool show_groups_for_class(const QString& class_id) = 0;
  virtual bool show_relationships() = 0;
  // The automatic planning page in the mode of the given key (planning_mode_key).
  virtual void show_automatic_planning(const QString& mode) = 0;

  // How the editor's command forms run and what the room dialog recommends; tests script them.
  virtual const LessonCommandDialogs& lesson_command_dialogs() const = 0;
};

}  // namespace zorvek
