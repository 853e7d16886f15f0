// The commands, shortcuts and requests of the main window, its events and its width handling,
// and the control row's collapse button in the header: the row itself folds away to nothing,
// so the button that opens it again stands where it stays visible.
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "persistence/current_schema_version.h"
#include "program_version.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/update_flow.h"
#include "ui/shell/workspace_pages.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/windows_chrome.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>

#include <stdexcept>

namespace zorvek {

namespace {

// Below this window width the header has no room for the label of the control row's button.
constexpr int CONTROLS_TOGGLE_TEXT_WIDTH = 1040;
constexpr int CONTROLS_TOGGLE_ICON_ONLY_WIDTH = 36;
constexpr int CONTROLS_TOGGLE_WITH_TEXT_WIDTH = 132;
constexpr int CONTROLS_TOGGLE_HEIGHT = 32;

}  // namespace

void MainWindow::run_command(const QString& command) {
  using Operation = void (*)(MainWindow&);
  static const QHash<QString, Operation> operations{
      {QStringLiteral("new"), [](MainWindow& w) { w.project_workflow().new_project(); }},
      {QStringLiteral("open"), [](MainWindow& w) { w.project_workflow().open_project(); }},
      {QStringLiteral("import"), [](MainWindow& w) { w.page_navigator().show_import_center(); }},
      {QStringLiteral("save"), [](MainWindow& w) { w.project_workflow().save_project(); }},
      {QStringLiteral("save_as"), [](MainWindow& w) { w.project_workflow().save_as_project(); }},
      {QStringLiteral("restore_backup"), [](MainWindow& w) { w.project_workflow().restore_project_backup(); }},
      {QStringLiteral("print"), [](MainWindow& w) { w.page_navigator().show_output_center(QStringLiteral("print")); }},
      {QStringLiteral("export"),
       [](MainWindow& w) { w.page_navigator().show_output_center(QStringLiteral("export")); }},
      {QStringLiteral("validate"), [](MainWindow& w) { w.page_navigator().show_checks_and_run(); }},
      {QStringLiteral("settings"), [](MainWindow& w) { w.open_settings_dialog(); }},
      {QStringLiteral("teachers"), [](MainWindow& w) { w.open_teachers_dialog(); }},
      {QStringLiteral("relationships"), [](MainWindow& w) { w.show_relationships(); }},
      {QStringLiteral("not_implemented"),
       [](MainWindow& w) {
         w.info_notice(QStringLiteral("Későbbi fejlesztés"),
                       QStringLiteral("Ez az adatnézet ebben a fejlesztési körben még nem szerkeszthető."));
       }},
      {QStringLiteral("editor"), [](MainWindow& w) { w.show_editor(); }},
      {QStringLiteral("overview"), [](MainWindow& w) { w.page_navigator().show_overview(); }},
      {QStringLiteral("home"), [](MainWindow& w) { w.page_navigator().show_start_center(); }},
      {QStringLiteral("about"),
       [](MainWindow& w) {
         w.info_notice(QStringLiteral("ZORVEK Ridevuz"), QStringLiteral("Verzió: %1\nProjektformátum: %2")
                                                             .arg(QString::fromLatin1(PROGRAM_VERSION),
                                                                  QString::number(CURRENT_SCHEMA_VERSION)));
       }},
  };
  const auto found = operations.find(command);
  if (found == operations.end()) {
    throw std::out_of_range("unknown window command: " + command.toStdString());
  }
  found.value()(*this);
}

void MainWindow::focus_recent_projects() {
  page_navigator_->show_start_center();
  start_center_->focus_recent_list();
}

void MainWindow::apply_responsive_mode() {
  const int window_width = width();
  header_->apply_width_mode(window_width);
  toolbar_->set_window_width(window_width);
  start_center_->apply_width_mode(window_width);
  view_controls_->apply_width_mode(window_width);
  apply_controls_toggle_width_mode(window_width);
  workspace_pages_->apply_width_mode(window_width);
}

void MainWindow::install_controls_toggle() {
  controls_toggle_ = view_controls_->collapse_button;
  controls_toggle_->setText(QStringLiteral("Nézetvezérlők"));
  controls_toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The icon after the text.
  controls_toggle_->setLayoutDirection(Qt::RightToLeft);
  controls_toggle_->setFixedHeight(CONTROLS_TOGGLE_HEIGHT);
  header_->insert_before_help(controls_toggle_);
  controls_toggle_->hide();
  connect(pages_, &QStackedWidget::currentChanged, controls_toggle_, [this] {
    guarded(QStringLiteral("A nézetvezérlők gombja nem frissíthető"), [this] { sync_controls_toggle_visibility(); });
  });
}

void MainWindow::sync_controls_toggle_visibility() {
  controls_toggle_->setVisible(has_active_project() && pages_->currentWidget() == editor_page_);
}

void MainWindow::apply_controls_toggle_width_mode(int window_width) {
  const bool with_text = window_width >= CONTROLS_TOGGLE_TEXT_WIDTH;
  controls_toggle_->setToolButtonStyle(with_text ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  controls_toggle_->setFixedSize(with_text ? CONTROLS_TOGGLE_WITH_TEXT_WIDTH : CONTROLS_TOGGLE_ICON_ONLY_WIDTH,
                                 CONTROLS_TOGGLE_HEIGHT);
}

void MainWindow::run_new_command() {
  if (has_active_project() && workspace_pages_->create_in_shown_section()) return;
  project_workflow_->new_project();
}

void MainWindow::sync_print_action() {
  QWidget* printing = workspace_pages_->built_printing_center();
  action_print_->setEnabled(!printing || pages_->currentWidget() != printing);
}

void MainWindow::toggle_fullscreen() {
  if (isFullScreen()) {
    showNormal();
  } else {
    showFullScreen();
  }
}

void MainWindow::create_shortcuts() {
  const auto add_action = [this](const QString& text, const QKeySequence& keys, const QString& title,
                                 std::function<void()> body) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, title, body = std::move(body)] { guarded(title, body); });
    addAction(action);
    return action;
  };
  const QString failure = QStringLiteral("A művelet nem sikerült");
  add_action(QStringLiteral("Segítség ezen az oldalon"), QKeySequence(Qt::Key_F1), failure,
             [this] { show_contextual_help(); });
  add_action(QStringLiteral("Kilépés"), QKeySequence::Quit, failure, [this] { close(); });
  action_save_ =
      add_action(QStringLiteral("Mentés"), QKeySequence::Save, failure, [this] { project_workflow_->save_project(); });
  // On the import center the open key picks a workbook to import rather than a project.
  add_action(QStringLiteral("Megnyitás"), QKeySequence::Open, failure, [this] {
    if (pages_->currentWidget() == import_flows_->built_import_center()) {
      import_flows_->open_import_file();
    } else {
      project_workflow_->open_project();
    }
  });
  add_action(QStringLiteral("Új"), QKeySequence::New, failure, [this] { run_new_command(); });
  action_print_ = add_action(QStringLiteral("Nyomtatási előnézet"), QKeySequence::Print, failure,
                             [this] { page_navigator_->show_output_center(QStringLiteral("print")); });
  action_print_->setToolTip(QStringLiteral("Natív órarendi nyomtatási előnézet"));
  connect(pages_, &QStackedWidget::currentChanged, action_print_, [this] { sync_print_action(); });
  QAction* export_action = add_action(QStringLiteral("Export"), QKeySequence(QStringLiteral("Ctrl+E")), failure,
                                      [this] { page_navigator_->show_output_center(QStringLiteral("export")); });
  export_action->setToolTip(QStringLiteral("Export munkaterület megnyitása"));

  QAction* undo = session_->undo_stack().createUndoAction(this, QStringLiteral("Visszavonás"));
  undo->setShortcut(QKeySequence::Undo);
  addAction(undo);
  QAction* redo = session_->undo_stack().createRedoAction(this, QStringLiteral("Ismét"));
  redo->setShortcuts({QKeySequence(QKeySequence::Redo), QKeySequence(QStringLiteral("Ctrl+Y"))});
  addAction(redo);

  auto* recent = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), this);
  recent->setObjectName(QStringLiteral("FocusRecentProjectsShortcut"));
  connect(recent, &QShortcut::activated, this,
          [this, failure] { guarded(failure, [this] { focus_recent_projects(); }); });
  auto* fullscreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
  fullscreen->setObjectName(QStringLiteral("FullscreenShortcut"));
  connect(fullscreen, &QShortcut::activated, this,
          [this, failure] { guarded(failure, [this] { toggle_fullscreen(); }); });
}

void MainWindow::connect_requests() {
  const auto request = [this](const QString& title, std::function<void()> body) {
    return [this, title, body = std::move(body)] { guarded(title, body); };
  };
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(header_, &AppHeader::navigationChanged, this, [this, failure](const QString& name) {
    guarded(failure, [this, name] { page_navigator_->set_primary_context(name); });
  });
  connect(header_, &AppHeader::projectCommandRequested, this,
          [this, failure](const QString& command) { guarded(failure, [this, command] { run_command(command); }); });
  connect(header_, &AppHeader::aboutRequested, this, request(failure, [this] { show_about_dialog(); }));
  connect(header_, &AppHeader::demoProjectsRequested, this,
          request(failure, [this] { project_workflow_->show_demo_projects(); }));
  connect(header_, &AppHeader::contextualHelpRequested, this, request(failure, [this] { show_contextual_help(); }));
  connect(header_, &AppHeader::updateCheckRequested, this,
          request(failure, [this] { update_flow_->check_for_updates(); }));
  connect(toolbar_, &ZorvekActionToolbar::actionTriggered, this,
          [this, failure](const QString& command) { guarded(failure, [this, command] { run_command(command); }); });

  using start_center::StartCenterPage;
  connect(start_center_, &StartCenterPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(start_center_, &StartCenterPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));
  connect(start_center_, &StartCenterPage::demoRequested, this,
          request(failure, [this] { project_workflow_->show_demo_projects(); }));
  connect(start_center_, &StartCenterPage::helpRequested, this, request(failure, [this] { show_contextual_help(); }));
  connect(
      start_center_, &StartCenterPage::kretaImportRequested, this,
      request(QStringLiteral("A KRÉTA-órarend nem importálható"), [this] { import_flows_->import_kreta_timetable(); }));
  connect(start_center_, &StartCenterPage::recentOpenRequested, this, [this, failure](const QString& path) {
    guarded(failure, [this, path] { project_workflow_->open_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRemoveRequested, this, [this, failure](const QString& path) {
    guarded(failure, [this, path] { project_workflow_->remove_recent_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRelinkRequested, this, [this, failure](const QString& path) {
    guarded(failure, [this, path] { project_workflow_->relink_recent_project(path); });
  });
  connect(start_center_, &StartCenterPage::folderOpenRequested, this, [this, failure](const QString& folder) {
    guarded(failure, [this, folder] { project_workflow_->open_os_folder(folder); });
  });
  connect(start_center_, &StartCenterPage::folderChangeRequested, this,
          request(failure, [this] { project_workflow_->change_project_folder(); }));
  connect(start_center_, &StartCenterPage::copyPathRequested, this, [this, failure](const QString& path) {
    guarded(failure, [this, path] { project_workflow_->copy_project_path(path); });
  });
  connect(start_center_, &StartCenterPage::restoreRequested, this,
          request(failure, [this] { project_workflow_->restore_recovery(); }));
  connect(start_center_, &StartCenterPage::discardRecoveryRequested, this,
          request(failure, [this] { project_workflow_->discard_recovery(); }));
  connect(start_center_, &StartCenterPage::detailsRequested, this, [this, failure](const QString& path) {
    guarded(failure, [this, path] { project_workflow_->show_project_details(path); });
  });
  connect(project_required_page_, &DataCenterNoProjectPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(project_required_page_, &DataCenterNoProjectPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));

  connect(header_, &AppHeader::profileChanged, this, [this, failure](const QString& profile_id) {
    guarded(failure, [this, profile_id] { change_view_profile(profile_id); });
  });
  // The status bar follows every page change, also before the import center is built.
  connect(pages_, &QStackedWidget::currentChanged, this,
          request(QStringLiteral("Az import nem sikerült"), [this] { sync_global_status_visibility(); }));
  connect(session_.get(), &EditingSession::domainEdited, this, request(failure, [this] { domain_edited(); }));
  connect(session_.get(), &EditingSession::projectStateChanged, this,
          request(failure, [this] { update_project_header(); }));
}

void MainWindow::domain_edited() {
  editor_->clear_issue_highlight();
  project_workflow_->schedule_autosave();
  update_project_header();
  if (page_navigator_->start_center_shown()) page_navigator_->refresh_start_center();
  workspace_pages_->refresh_shown_output_center();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  guarded(QStringLiteral("A program bezárása nem sikerült"), [this, &may_close] {
    may_close = project_workflow_->prepare_shutdown(false);
    if (may_close) project_workflow_->finish_shutdown();
  });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::sync_global_status_visibility() {
  // The manual entry carries its own step line; the window's status bar would repeat it. The
  // embedded import wizard hides the bar for its whole run, and so do the new-project pages.
  if (background_work_->embedded_wizard()) return;
  statusBar()->setVisible(!import_flows_->manual_journey_shown() && !page_navigator_->wizard_workspace());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_responsive_mode(); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_native_title_bar(this); });
  if (!first_show_done_) {
    first_show_done_ = true;
    update_flow_->start();
  }
}

}  // namespace zorvek
