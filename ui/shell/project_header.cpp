/*
 * Brings the header, the save command and the window title in line with the project service in one
 * pass. It keeps no state of its own, so it has to be called again after each change that these
 * should show.
 */
#include "ui/shell/project_header.h"

#include "application/project/project_service.h"
#include "editing_session/session_grid.h"
#include "ui/shell/profile_choices.h"
#include "ui/shell/window_commands.h"
#include "ui_system/components/app_header.h"
#include "ui_system/windows_chrome.h"

#include <QAction>
#include <QMainWindow>

namespace zorvek {

QString program_title() { return QStringLiteral("ZORVEK Ridevuz"); }

void show_project_in_header(QMainWindow& window, AppHeader& header, const ProjectService& project_service,
                            const SessionGrid& grid, WindowCommands* commands) {
  // Returns before project() is read, as there is no project to describe.
  if (!project_service.project_open()) {
    header.show_no_project();
    // The commands may not exist yet while the window is being built, hence the null test.
    if (commands) commands->enable_save(false);
    window.setWindowTitle(program_title());
    apply_native_title_bar(&window);
    return;
  }
  const ProjectMetadata& metadata = project_service.project().metadata;
  const bool file_backed = project_service.is_file_backed();
  header.update_project(metadata.school_year, metadata.display_name, project_service.status_text(), !file_backed);
  if (header.save_as_action) header.save_as_action->setEnabled(true);
  // Restoring a backup is offered only for a project that has a file.
  if (header.restore_backup_action) header.restore_backup_action->setEnabled(file_backed);
  if (commands) commands->enable_save(true);
  header.configure_profiles(ordered_profile_choices(project_service.project()), grid.view().schedule_profile_id);
  window.setWindowTitle(QStringLiteral("%1 — %2").arg(program_title(), metadata.display_name));
  apply_native_title_bar(&window);
}

}  // namespace zorvek
