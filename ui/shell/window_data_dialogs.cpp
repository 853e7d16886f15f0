// The master-data dialogs that the window's commands open: the basic settings and the teacher
// list, both over the session's master data service.
#include "editing_session/editing_session.h"
#include "ui/data/settings_dialog.h"
#include "ui/data/teachers_dialog.h"
#include "ui/shell/main_window.h"

namespace zorvek {

QDialog* MainWindow::open_settings_dialog() {
  if (!has_active_project_) {
    page_navigator_->show_start_center();
    return nullptr;
  }
  return open_dialog([this](QWidget* parent) {
    auto* dialog = new SettingsDialog(parent, session_->master_data_service());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->set_interactive_prompts(interactive_prompts_);
    return dialog;
  });
}

QDialog* MainWindow::open_teachers_dialog() {
  if (!has_active_project_) {
    page_navigator_->show_start_center();
    return nullptr;
  }
  return open_dialog([this](QWidget* parent) {
    auto* dialog = new TeachersDialog(parent, session_->master_data_service());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->set_interactive_prompts(interactive_prompts_);
    return dialog;
  });
}

}  // namespace zorvek
