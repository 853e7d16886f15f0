// The import center page in the window: its build and wiring, and the way back to where a
// teaching-assignment import started.
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/event_guard.h"
#include "ui/timetable/view_controls.h"

#include <QStackedWidget>
#include <QStatusBar>

namespace zorvek {

// The page gets the window's page stack as its parent and is kept in import_center_, which the
// methods below compare with the stack's current widget.
QWidget* MainWindow::build_import_center() {
  import_center_ = new ImportCenterPage(pages_);
  // Every request is one guarded call: a failure ends that request and is shown, never more.
  const auto request = [this](auto body) {
    // The body is copied into the returned slot because the connections outlive this call. The
    // slot passes on every argument the signal gives, so a body must accept all of them, used or
    // not.
    return [this, body](auto&&... arguments) {
      guarded(QStringLiteral("Az import nem sikerült"), [&] { body(arguments...); });
    };
  };
  ImportCenterPage* page = import_center_;
  connect(page, &ImportCenterPage::fileRequested, this,
          request([this](const SourceContractId& contract) { open_import_center_file(contract); }));
  connect(page, &ImportCenterPage::clipboardRequested, this,
          request([this] { open_import_clipboard(); }));
  connect(page, &ImportCenterPage::masterFileRequested, this,
          request([this] { open_master_import_file(); }));
  connect(page, &ImportCenterPage::guidedFileRequested, this,
          request([this](const SourceContractId& contract) { open_guided_manual_file(contract); }));
  connect(page, &ImportCenterPage::guidedClipboardRequested, this,
          request([this](const SourceContractId& contract) { open_guided_manual_clipboard(contract); }));
  connect(page, &ImportCenterPage::guidedCreateRequested, this,
          request([this](const SourceContractId& contract) { create_guided_manual_entry(contract); }));
  connect(page, &ImportCenterPage::guidedEditRequested, this,
          request([this](const SourceContractId& contract, const QString& id) {
            edit_guided_manual_entry(contract, id);
          }));
  connect(page, &ImportCenterPage::guidedDeleteRequested, this,
          request([this](const SourceContractId& contract, const QString& id) {
            delete_guided_manual_entry(contract, id);
          }));
  connect(page, &ImportCenterPage::guidedEntriesRequested, this,
          request([this](const SourceContractId& contract) { refresh_guided_manual_entries(contract); }));
  connect(page->manual_journey, &ManualImportJourney::stepChanged, this,
          request([this](int step, const QString& title) { show_manual_step_status(step, title); }));
  connect(page, &ImportCenterPage::manualFinished, this,
          request([this] { show_teaching_task_manager(); }));
  connect(page, &ImportCenterPage::mappingsRequested, this,
          request([this] { show_saved_mappings(); }));
  // Moving within the import center leaves pages_ unchanged, so the inner stack has to report its
  // changes too; otherwise the status bar would keep the state that suited the previous inner
  // page. The index goes unused, but the wrapper passes it on and the body must take it.
  connect(page->content_stack, &QStackedWidget::currentChanged, this,
          request([this](int) { sync_global_status_visibility(); }));
  return page;
}

void MainWindow::sync_global_status_visibility() {
  // The manual entry carries its own step line; the window's status bar would repeat it. The
  // embedded import wizard hides the bar for its whole run, and so do the new-project pages.
  if (background_work_->embedded_wizard()) return;
  // Both stacks have to agree. The inner one can keep the manual journey current while the window
  // shows another page, and testing it alone would hide the bar there. With the journey current
  // inside but pages_ elsewhere, journey_shown is false and the bar depends on wizard_workspace_
  // alone.
  const bool journey_shown =
      pages_->currentWidget() == import_center_ && import_center_->content_stack->currentWidget() == import_center_->manual_journey;
  statusBar()->setVisible(!journey_shown && !wizard_workspace_);
}

// Goes back to the new-project page only if it still exists and is still in the stack. The cast
// yields null for a missing page or one of another type, and indexOf gives -1 for a page already
// taken out; either way the user lands in the import center at its start path.
void MainWindow::restore_ttf_import_origin() {
  auto* start = qobject_cast<NewProjectStartWorkspace*>(ttf_import_return_page_.data());
  if (start && pages_->indexOf(start) >= 0) {
    start->show();
    pages_->setCurrentWidget(start);
    // Switching the stack changes only the page, so the toolbar, view controls, context text and
    // header selection are set by hand to match it.
    toolbar_->hide();
    view_controls_->hide();
    current_context_ = QStringLiteral("Új projekt · Adatbetöltés");
    header_->select_navigation(QStringLiteral("Kezdőlap"));
    show_status(QStringLiteral("Projektalap létrehozva · Válassz adatbetöltési módot."), 0);
    return;
  }
  show_import_center();
  import_center()->show_start_path(QStringLiteral("start"));
}

}  // namespace zorvek
