// The window's side of the update flow: the flow over the window's feedback and the project
// workflow's shutdown gate, and what only the window does for it (closing for the installer, the notice with a link).
#include "application/updates/update_runtime.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/update_flow.h"

namespace zorvek {

void MainWindow::install_update_flow(std::shared_ptr<const UpdateRuntimeOptions> options) {
  update_flow_ = std::make_unique<UpdateFlow>(
      *settings_, *this, [this] { return project_workflow_->prepare_shutdown_for_update(); },
      options ? *options : UpdateRuntimeOptions{});
  connect(update_flow_.get(), &UpdateFlow::launchSucceeded, this, [this] {
    project_workflow_->suppress_close_prompt();
    close();
  });
  connect(update_flow_.get(), &UpdateFlow::launchFailed, this,
          [this] { project_workflow_->abandon_prepared_shutdown(); });
  connect(update_flow_.get(), &UpdateFlow::announcementNotice, this,
          [this](const QString& title, const QString& text, const QString& link_url) {
            show_notice(title, text, link_url);
          });
}

}  // namespace zorvek
