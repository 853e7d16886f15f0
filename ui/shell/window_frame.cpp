// The requests of the main window's pages and header, its events and its width handling.
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/controls_toggle.h"
#include "ui/shell/help_and_notices.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/update_flow.h"
#include "ui/shell/window_commands.h"
#include "ui/shell/window_host.h"
#include "ui/shell/workspace_pages.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/windows_chrome.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>


namespace zorvek {

// Reads the width once and hands the same number to all six parts, so they choose their layouts
// from one value within a resize.
void MainWindow::apply_responsive_mode() {
  const int window_width = width();
  header_->apply_width_mode(window_width);
  toolbar_->set_window_width(window_width);
  start_center_->apply_width_mode(window_width);
  view_controls_->apply_width_mode(window_width);
  controls_toggle_->apply_width_mode(window_width);
  workspace_pages_->apply_width_mode(window_width);
}

// Ties the signals of the header, toolbar, pages and session to the window's flows. The senders
// must exist when this runs, because connect() dereferences them; the flows behind `this` are only
// reached when a signal fires. Every handler goes through guarded(), since Qt does not support an
// exception leaving a slot.
void MainWindow::connect_requests() {
  // Wraps a handler that needs no signal argument. The returned lambda keeps its own copies of
  // title and body, because it lives on in the connection after this function has returned.
  // Handlers that need the argument call guarded() directly.
  const auto request = [this](const QString& title, std::function<void()> body) {
    return [this, title, body = std::move(body)] { host_->guarded(title, body); };
  };
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(header_, &AppHeader::navigationChanged, this, [this, failure](const QString& name) {
    host_->guarded(failure, [this, name] { page_navigator_->set_primary_context(name); });
  });
  // The header's project commands and the toolbar's actions both end in run_command(), so a
  // command name means the same from either place.
  connect(header_, &AppHeader::projectCommandRequested, this,
          [this, failure](const QString& command) { host_->guarded(failure, [this, command] { commands_->run_command(command); }); });
  connect(header_, &AppHeader::aboutRequested, this, request(failure, [this] { help_->show_about_dialog(); }));
  connect(header_, &AppHeader::demoProjectsRequested, this,
          request(failure, [this] { project_workflow_->demos().choose(); }));
  connect(header_, &AppHeader::contextualHelpRequested, this, request(failure, [this] { help_->show_contextual_help(); }));
  connect(header_, &AppHeader::updateCheckRequested, this,
          request(failure, [this] { update_flow_->check_for_updates(); }));
  connect(toolbar_, &ZorvekActionToolbar::actionTriggered, this,
          [this, failure](const QString& command) { host_->guarded(failure, [this, command] { commands_->run_command(command); }); });

  using start_center::StartCenterPage;
  // Several start center requests lead to the same flows as the header: the demo chooser and the
  // contextual help are shared, so a change in those flows shows in both places.
  connect(start_center_, &StartCenterPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(start_center_, &StartCenterPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));
  connect(start_center_, &StartCenterPage::demoRequested, this,
          request(failure, [this] { project_workflow_->demos().choose(); }));
  connect(start_center_, &StartCenterPage::helpRequested, this, request(failure, [this] { help_->show_contextual_help(); }));
  // Has a title of its own, so a failed import is reported as such and not as a general failed
  // operation.
  connect(
      start_center_, &StartCenterPage::kretaImportRequested, this,
      request(QStringLiteral("A KRÉTA-órarend nem importálható"), [this] { import_flows_->import_kreta_timetable(); }));
  // The path comes from the recent entry and goes straight to open_project(); openRequested above
  // calls it without a path.
  connect(start_center_, &StartCenterPage::recentOpenRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->open_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRemoveRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().remove_recent_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRelinkRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().relink_recent_project(path); });
  });
  // This signal carries a folder, while the neighbouring recent-project signals carry a project
  // path.
  connect(start_center_, &StartCenterPage::folderOpenRequested, this, [this, failure](const QString& folder) {
    host_->guarded(failure, [this, folder] { project_workflow_->recent().open_os_folder(folder); });
  });
  connect(start_center_, &StartCenterPage::folderChangeRequested, this,
          request(failure, [this] { project_workflow_->recent().change_project_folder(); }));
  connect(start_center_, &StartCenterPage::copyPathRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().copy_project_path(path); });
  });
  connect(start_center_, &StartCenterPage::restoreRequested, this,
          request(failure, [this] { project_workflow_->recovery().restore(); }));
  connect(start_center_, &StartCenterPage::discardRecoveryRequested, this,
          request(failure, [this] { project_workflow_->recovery().discard(); }));
  connect(start_center_, &StartCenterPage::detailsRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().show_project_details(path); });
  });
  // The static_cast is not checked at run time: the page at ProjectRequiredIndex must be a
  // DataCenterNoProjectPage and must already be in place. Putting another type of page at that
  // index would make the calls below undefined.
  auto* project_required = static_cast<DataCenterNoProjectPage*>(page_navigator_->page(ProjectRequiredIndex));
  connect(project_required, &DataCenterNoProjectPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(project_required, &DataCenterNoProjectPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));

  // The host updates the header only if the session takes the profile. Its bool result is not used
  // here, so a refused profile brings no message.
  connect(header_, &AppHeader::profileChanged, this, [this, failure](const QString& profile_id) {
    host_->guarded(failure, [this, profile_id] { host_->change_view_profile(profile_id); });
  });
  // The status bar follows every page change, also before the import center is built.
  connect(pages_, &QStackedWidget::currentChanged, this,
          request(QStringLiteral("Az import nem sikerült"), [this] { frame_->sync_status_bar(); }));
  // An edit of the data runs the wider refresh of domain_edited(), while a change of the project's
  // state touches only the header.
  connect(&session_->events(), &SessionEvents::domainEdited, this, request(failure, [this] { domain_edited(); }));
  connect(&session_->events(), &SessionEvents::projectStateChanged, this,
          request(failure, [this] { frame_->update_header(); }));
}

// Brings the window up to date after an edit. The issue highlight is dropped because it was set
// for the data before the edit.
void MainWindow::domain_edited() {
  editor_->clear_issue_highlight();
  frame_->update_header();
  // The start center is rebuilt only while it is the shown page, so edits made in the editor do
  // not pay for it.
  if (page_navigator_->start_center_shown()) page_navigator_->refresh_start_center();
  workspace_pages_->refresh_shown_output_center();
}

// Lets the window close only when the shutdown agrees. may_close starts as false, so if prepare()
// throws, the error is shown and the window stays open with the project.
void MainWindow::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  host_->guarded(QStringLiteral("A program bezárása nem sikerült"), [this, &may_close] {
    may_close = project_workflow_->shutdown().prepare(false);
    // finish() runs only after prepare() has agreed. may_close is already true by then, so a
    // failure in finish() is reported but does not stop the closing.
    if (may_close) project_workflow_->shutdown().finish();
  });
  if (may_close) {
    // The event must be answered on both paths: accept() lets Qt close the window, ignore() keeps
    // it open.
    event->accept();
  } else {
    event->ignore();
  }
}

// The base class handles the event first. The layout step is guarded because an exception must not
// leave an event handler into Qt's event loop.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  host_->guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_responsive_mode(); });
}

// Runs at each show event, not just the first, so the title bar call and start() are repeated when
// the window is hidden and shown again.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Guarded on its own, so a failure with the title bar is reported and update_flow_->start()
  // below is still reached.
  host_->guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_native_title_bar(this); });
  update_flow_->start();
}

}  // namespace zorvek
