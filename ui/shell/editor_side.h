#pragma once

#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shutdown_participants.h"

namespace zorvek {

class ProjectService;
class SessionCommands;
class SettingsStore;
class TimetableEditorController;
class TimetableEditorPage;

// The timetable editor as the project workflow and the shutdown see it: it follows the project
// that was opened, created or saved, and its view settings are stored when the program stops.
class EditorSide : public WorkflowEditor, public ShutdownParticipant {
 public:
  EditorSide(TimetableEditorController& editor, TimetableEditorPage& page, SessionCommands& commands,
             const ProjectService& project_service, SettingsStore& settings);

  void project_opened() override;
  void project_created() override;
  void refresh_controls() override;
  QString default_view_project_id() const override;
  void restore_default_view_project_id(const QString& project_id) override;
  bool has_undo_history() const override;

  bool agree_to_shut_down() override { return true; }
  void shut_down() override;

 private:
  TimetableEditorController& editor_;
  TimetableEditorPage& page_;
  SessionCommands& commands_;
  const ProjectService& project_service_;
  SettingsStore& settings_;
};

}  // namespace zorvek
