#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zorvek {

class DataCenterPage;
class OutputCenterPage;
struct ExportSnapshot;

// What each flow of the window asks of the others, one narrow role per consumer: the project
// workflow and the page navigator play them in the program, and a flow's test plays them with a
// fake that records what was asked.

// What the import flows ask of the project workflow.
class ImportWorkflow {
 public:
  virtual ~ImportWorkflow() = default;
  // Where the file choosers start.
  virtual QString dialog_initial_folder() const = 0;
  // Whether a new project may take the open one's place now: no planning run holds it and an
  // earlier recovery snapshot is settled (false, with a message).
  virtual bool prepare_new_project() = 0;
  // The built project becomes the open one; false when it did not (with a message).
  virtual bool activate_new_project(const ProjectAggregate& candidate) = 0;
  // A project without a file gets its recovery snapshot at once.
  virtual void write_first_snapshot() = 0;
};

// What the output flows ask of the project workflow.
class OutputWorkflow {
 public:
  virtual ~OutputWorkflow() = default;
  // Where a produced file is proposed: the project file's folder, else where the file
  // choosers start (the last used project folder, else the project folder).
  virtual QString output_directory() const = 0;
  // While an output or the wizard runs, a due autosave waits.
  virtual void hold_autosave() = 0;
  virtual void release_autosave() = 0;
};

// The pages that the import flows lead to.
class ImportPages {
 public:
  virtual ~ImportPages() = default;
  // The import center's place in the page stack, built there on first use; the navigator then
  // asks the flows to build the page (ImportFlows::build_import_center).
  virtual void host_import_center() = 0;
  virtual bool show_import_center() = 0;
  virtual bool show_editor() = 0;
  virtual bool show_data_center() = 0;
  virtual bool show_lesson_card_manager() = 0;
  // The data center: built when needed, and once built (else none).
  virtual DataCenterPage* data_center() = 0;
  virtual DataCenterPage* built_data_center() const = 0;
  // The new-project page while one runs, else none.
  virtual QWidget* wizard_workspace() const = 0;
};

// The pages that the output flows read and lead to.
class OutputPages {
 public:
  virtual ~OutputPages() = default;
  // The open project as the window shows it.
  virtual ExportSnapshot export_snapshot() const = 0;
  // The start center, for a request that needs a project.
  virtual bool show_start_center() = 0;
  // The output center: once built (else none), and built when needed.
  virtual OutputCenterPage* built_output_center() const = 0;
  virtual OutputCenterPage* output_center() = 0;
  // The printing center takes the focus back after its request.
  virtual void focus_printing_center() = 0;
};

// The pages that the project workflow leads to and reads.
class WorkflowPages {
 public:
  virtual ~WorkflowPages() = default;
  virtual bool show_editor() = 0;
  // The start center reads the recent projects, the folder and the recovery snapshot again;
  // and whether it is the page shown now.
  virtual void refresh_start_center() = 0;
  virtual bool start_center_shown() const = 0;
  // The page and help context shown now; the returned step puts them back when an opening is
  // rolled back.
  virtual std::function<void()> remember_shown_page() = 0;
  // The new-project screens come back to the front when they already run (true).
  virtual bool return_to_running_wizard() = 0;
  // The data center's classes, for a repair by hand.
  virtual void show_class_data() = 0;
  // The planning page, once built: whether its run is under way, and the drop of what it
  // planned for the project it saw.
  virtual bool planning_runs() const = 0;
  virtual void forget_planning() = 0;
};

// The new-project screens, which run as pages of the window.
class NewProjectScreens {
 public:
  virtual ~NewProjectScreens() = default;
  // The wizard's project; nothing when the user cancels it.
  virtual std::optional<ProjectAggregate> project_from_wizard() = 0;
  // After the wizard's project opened: how its data will be loaded.
  virtual void follow_data_path() = 0;
};

// What the project workflow asks of the timetable editor.
class WorkflowEditor {
 public:
  virtual ~WorkflowEditor() = default;
  // The project the service has just opened: the editor takes it with its default view.
  virtual void project_opened() = 0;
  // A new project gets its first class as the editor's default view once it has one.
  virtual void project_created() = 0;
  // A save may have given the project its file: the editor's controls follow it.
  virtual void refresh_controls() = 0;
  // The project whose default view the editor shows, kept across a rolled-back opening.
  virtual QString default_view_project_id() const = 0;
  virtual void restore_default_view_project_id(const QString& project_id) = 0;
  // Whether the editor has undo history that a repair outside it would lose.
  virtual bool has_undo_history() const = 0;
};

}  // namespace zorvek
