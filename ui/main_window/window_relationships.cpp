// The "Kapcsolatok" page of the main window, and the parallel overview of the planning page
// whose rule jumps land on it.
#include "models/editing_session.h"
#include "ui/data/relationships_page.h"
#include "ui/main_window/main_window.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/parallel_connection_overview_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QStackedWidget>

namespace zorvek {

QWidget* MainWindow::build_relationships_page() {
  // The page is built on references into the session and the project service, so both must exist
  // before this runs. The page stack is its parent.
  relationships_page_ = new RelationshipsPage(session_->rule_service(), *project_service_, &session_->check_service(),
                                              session_.get(), interactive_prompts_, pages_);
  return relationships_page_;
}

void MainWindow::show_rule(const QString& rule_id) {
  // When the page cannot be shown the jump ends here, and the rule is not looked up.
  if (!show_relationships()) return;
  relationships_page_->refresh(rule_id);
}

void MainWindow::hook_parallel_overview(AutomaticPlanningWorkspace* workspace) {
  workspace->parallel_overview_button->show();
  connect(workspace->parallel_overview_button, &QPushButton::clicked, this, [this, workspace] {
    guarded(QStringLiteral("A párhuzamos kapcsolatok nem nyithatók meg"), [this, workspace] {
      // The dialog lives on the stack and exec() blocks until it closes, so the connection below
      // ends with it.
      ParallelConnectionOverviewDialog dialog(*session_, workspace);
      connect(&dialog, &ParallelConnectionOverviewDialog::navigationRequested, this,
              [this](const QString& kind, const QString& id) {
                // This slot runs inside the dialog's event loop, and an exception must not travel
                // through Qt's event handling; hence a guard of its own. Kinds other than "rule"
                // are ignored.
                run_guarded("MainWindow::parallel_overview_rule", [&] {
                  if (kind == u"rule") show_rule(id);
                });
              });
      dialog.exec();
    });
  });
}

}  // namespace zorvek
