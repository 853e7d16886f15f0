// The "Kapcsolatok" page of the main window, and the parallel overview of the planning page
// whose rule jumps land on it.
#include "editing_session/editing_session.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/relationships_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/parallel_connection_overview_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QStackedWidget>

namespace zorvek {

// Builds the "Kapcsolatok" page and routes what it and the planning page's parallel overview ask
// for. The inner rules page is made first because the workspace takes it as its first argument,
// and the workspace is what goes back as the page. Edits end in domain_edited, lesson requests in
// the editor and check requests on the checks page. A rule picked in the overview dialog passes
// through show_rule, which opens this page and refreshes it on that rule. Failures are caught
// around each slot body.
QWidget* MainWindow::build_relationships_page() {
  relationships_page_ = new RelationshipsPage(session_->rule_service(), *project_service_, &session_->check_service(),
                                              session_.get(), interactive_prompts_);
  relationships_workspace_ =
      new RelationshipsWorkspace(relationships_page_, session_->conflict_group_service(), *project_service_,
                                 &session_->check_service(), session_.get(), interactive_prompts_, pages_);
  relationships_workspace_->apply_width_mode(width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(relationships_workspace_, &RelationshipsWorkspace::changed, this,
          [this, failure] { guarded(failure, [this] { domain_edited(); }); });
  connect(relationships_workspace_, &RelationshipsWorkspace::lessonsRequested, this,
          [this, failure](const QStringList& card_ids) {
            guarded(failure, [this, &card_ids] {
              // A false result means there was no card to show in the editor; that is a normal
              // outcome, so it gets a five second status text and no error.
              if (!editor_->show_lesson_cards_in_editor(card_ids,
                                                        QStringLiteral("A konfliktuscsoport érintett órakártyái."))) {
                show_status(QStringLiteral("A konfliktuscsoport érintett órakártyái közül egy sincs elhelyezve."), 5000);
              }
            });
          });
  connect(relationships_workspace_, &RelationshipsWorkspace::checksRequested, this,
          [this, failure](const QString& rule_id) {
            guarded(failure, [this, &rule_id] {
              const TimetableRule* group = session_->project().timetable_rules.find(rule_id);
              // show_checks is evaluated first, so the checks page opens even when the id matches
              // no rule; only the search text is then left as it was.
              if (!show_checks() || group == nullptr) return;
              checks_page()->search->setText(group->name);
            });
          });
  return relationships_workspace_;
}

void MainWindow::show_rule(const QString& rule_id) {
  // A refused page change ends the jump here, before the page is refreshed.
  if (!show_relationships()) return;
  relationships_workspace()->refresh(rule_id);
}

void MainWindow::hook_parallel_overview(AutomaticPlanningWorkspace* workspace) {
  workspace->parallel_overview_button->show();
  connect(workspace->parallel_overview_button, &QPushButton::clicked, this, [this, workspace] {
    guarded(QStringLiteral("A párhuzamos kapcsolatok nem nyithatók meg"), [this, workspace] {
      ParallelConnectionOverviewDialog dialog(*session_, workspace);
      connect(&dialog, &ParallelConnectionOverviewDialog::navigationRequested, this,
              [this](const QString& kind, const QString& id) {
                // This slot runs inside the event loop of dialog.exec, which an exception must not
                // cross, so it has its own guard besides the outer one. Kinds other than "rule"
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
