#include "ui/shell/main_window.h"

#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "application/updates/update_runtime.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/data/data_center_page.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/output/printing_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/new_project_pages.h"
#include "ui/shell/output_flows.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/profile_choices.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/unavailable_page.h"
#include "ui/shell/update_flow.h"
#include "ui/shell/workspace_pages.h"
#include "ui/splash.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_zoom_control.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/windows_chrome.h"

#include <QFileInfo>
#include <QIcon>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvek {

namespace {

const QString APP_TITLE = QStringLiteral("ZORVEK Ridevuz");

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      settings_(options.settings ? std::move(options.settings) : std::make_shared<QSettingsStore>()),
      repository_(std::make_shared<SQLiteProjectRepository>()),
      dialogs_(options.dialogs ? std::move(*options.dialogs) : standard_window_dialogs()),
      today_(options.today ? std::move(options.today) : [] { return QDate::currentDate(); }) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(APP_TITLE);
  setWindowIcon(QIcon(asset_logo_path()));
  resize(1600, 900);
  setMinimumSize(800, 450);
  setAccessibleName(APP_TITLE);

  project_service_ = options.project_service
                         ? std::move(options.project_service)
                         : std::make_shared<ProjectService>(
                               repository_, std::make_shared<RecoveryStore>(repository_, options.recovery_directory));
  has_active_project_ = options.active_project.value_or(project_service_->is_file_backed());
  interactive_prompts_ = options.interactive_prompts;

  session_ = std::make_unique<EditingSession>(*project_service_);

  auto* root = new QWidget(this);
  root->setObjectName(QStringLiteral("AppRoot"));
  root->setFocusPolicy(Qt::ClickFocus);
  auto* root_layout = new QVBoxLayout(root);
  root_layout->setContentsMargins(0, 0, 0, 6);
  root_layout->setSpacing(7);
  setCentralWidget(root);
  background_work_ = std::make_unique<BackgroundWork>(
      *this, BackgroundWorkSurfaces{.window_area = root,
                                    .current_page = [this] { return pages_->currentWidget(); },
                                    .progress_parent = [this]() -> QWidget* {
                                      // Over an open dialog of the window (the export wizard)
                                      // the progress dialog blocks that dialog too.
                                      if (active_dialog_ && active_dialog_->isVisible()) return active_dialog_;
                                      return this;
                                    }});
  output_flows_ = std::make_unique<OutputFlows>(
      *this, *background_work_, dialogs_, today_,
      OutputFlowsWindow{
          .snapshot = [this] { return workspace_pages_->export_snapshot(); },
          .has_project = [this] { return has_active_project_; },
          .output_directory =
              [this] {
                if (const std::optional<QString>& file = project_service_->file_path()) {
                  return QFileInfo(*file).absolutePath();
                }
                return project_workflow_->project_folders().path();
              },
          .show_start_center = [this] { page_navigator_->show_start_center(); },
          .raise_active_dialog = [this] { return raise_active_dialog(); },
          .open_dialog = [this](const std::function<QDialog*(QWidget*)>& make) { return open_dialog(make); },
          .built_output_center = [this] { return workspace_pages_->built_output_center(); },
          .output_center = [this] { return workspace_pages_->output_center(); },
          .focus_printing_center = [this] { workspace_pages_->printing_center()->setFocus(); },
          .hold_autosave = [this] { project_workflow_->hold_autosave(); },
          .release_autosave = [this] { project_workflow_->release_autosave(); }},
      options.output_opener, std::move(options.print_factories));
  install_project_workflow(std::move(options.demo_locations));
  // No input field starts with the focus.
  QTimer::singleShot(0, root, [root] { root->setFocus(); });

  header_ = new AppHeader(root);
  toolbar_ = new ZorvekActionToolbar(root);
  toolbar_->hide();
  root_layout->addWidget(header_);
  root_layout->addWidget(toolbar_);
  view_controls_ = new ViewControls(settings_.get(), root);
  // The row belongs to the timetable editor: it shows while the editor is the page.
  view_controls_->hide();
  root_layout->addWidget(view_controls_);

  pages_ = new QStackedWidget(root);
  pages_->setObjectName(QStringLiteral("WorkspacePages"));
  page_navigator_ = std::make_unique<PageNavigator>(
      *this,
      PageNavigatorWindow{.pages = pages_,
                          .has_project = [this] { return has_active_project_; },
                          .build_page = [this](PageIndex index) { return workspace_pages_->build_page(index); },
                          .hide_toolbar = [this] { toolbar_->hide(); },
                          .select_navigation = [this](const QString& item) { header_->select_navigation(item); },
                          .wizard_workspace = [this] { return wizard_workspace_.data(); },
                          .refresh_start_center = [this] { refresh_start_center(); },
                          .data_center = [this] { return workspace_pages_->data_center(); },
                          .import_center = [this] { return import_flows_->import_center(); },
                          .relationships_workspace = [this] { return workspace_pages_->relationships_workspace(); },
                          .checks_page = [this] { return workspace_pages_->checks_page(); },
                          .data_center_status = [this] { return workspace_pages_->data_center_status(); },
                          .editor_shown =
                              [this] {
                                editor_page_->panel()->reset_category_filter();
                                editor_page_->drawer_panel()->reset_category_filter();
                                editor_->clear_all_timetable_selections();
                              },
                          .forget_automatic_planning = [this] { workspace_pages_->forget_planning(); },
                          .open_full_view = [this] { return editor_->open_full_timetable_view(); },
                          .refresh_output_page = [this](bool print) { workspace_pages_->refresh_output_page(print); }});
  page_navigator_->set_current_context(has_active_project_ ? QStringLiteral("Órarend") : QStringLiteral("Főmenü"));
  import_flows_ = std::make_unique<ImportFlows>(
      *this, *background_work_, dialogs_, *project_service_, *session_, today_,
      ImportFlowsWindow{
          .pages = pages_,
          .has_project = [this] { return has_active_project_; },
          .dialog_initial_folder = [this] { return project_workflow_->dialog_initial_folder(); },
          .host_import_center = [this] { page_navigator_->lazy_page(ImportCenterIndex); },
          .show_import_center = [this] { return page_navigator_->show_import_center(); },
          .show_editor = [this] { return show_editor(); },
          .show_data_center = [this] { return show_data_center(); },
          .show_lesson_card_manager = [this] { return show_lesson_card_manager(); },
          .data_center = [this] { return workspace_pages_->data_center(); },
          .built_data_center = [this] { return workspace_pages_->built_data_center(); },
          .show_other_page =
              [this](QWidget* page, const QString& context, const QString& navigation) {
                pages_->setCurrentWidget(page);
                toolbar_->hide();
                view_controls_->hide();
                page_navigator_->set_current_context(context);
                header_->select_navigation(navigation);
              },
          .hide_bars_for_embedded_wizard =
              [this] {
                toolbar_->hide();
                view_controls_->hide();
                statusBar()->hide();
              },
          .restore_bars_after_embedded_wizard =
              [this] {
                statusBar()->show();
                toolbar_->hide();
                view_controls_->setVisible(pages_->currentWidget() == editor_page_);
                sync_controls_toggle_visibility();
              },
          .sync_status_bar = [this] { sync_global_status_visibility(); },
          .update_project_header = [this] { update_project_header(); },
          .wizard_workspace = [this] { return wizard_workspace_.data(); },
          .prepare_new_project =
              [this] {
                return !project_workflow_->refuse_during_planning_run() &&
                       project_workflow_->prepare_recovery_for_new_project();
              },
          .activate_new_project =
              [this](const ProjectAggregate& built) { return project_workflow_->activate_new_project(built); },
          .write_recovery_now = [this] { project_workflow_->write_first_snapshot(); }});
  build_pages();
  root_layout->addWidget(pages_, 1);
  install_controls_toggle();
  statusBar()->addPermanentWidget(header_->status_widget);

  connect_requests();
  install_update_flow(std::move(options.update_runtime));
  editor_ = std::make_unique<TimetableEditorController>(
      *this, *session_, *settings_, editor_page_, view_controls_,
      TimetableEditorOptions{.decisions = std::move(options.editor_decisions),
                             .motion_enabled = options.motion_enabled.value_or(animations_enabled())});
  lesson_commands_ = std::make_unique<LessonCardCommands>(*this, *session_, *project_service_);
  workspace_pages_ = std::make_unique<WorkspacePages>(
      *this, WorkspacePagesParts{.session = *session_,
                                 .project_service = *project_service_,
                                 .pages = pages_,
                                 .navigator = *page_navigator_,
                                 .editor_page = editor_page_,
                                 .editor = *editor_,
                                 .lesson_commands = *lesson_commands_,
                                 .import_flows = *import_flows_,
                                 .output_flows = *output_flows_,
                                 .project_workflow = *project_workflow_,
                                 .window_width = [this] { return width(); },
                                 .domain_edited = [this] { domain_edited(); },
                                 .paint_status_now = [this] { statusBar()->repaint(); }});
  create_shortcuts();
  update_project_header();
  show_status(QStringLiteral("Kezdőlap · Projektközpont"), 0);
  apply_responsive_mode();
  if (has_active_project_) {
    header_->select_navigation(QStringLiteral("Órarend"));
    show_editor();
  } else {
    header_->show_no_project();
    page_navigator_->show_start_center();
  }
}

MainWindow::~MainWindow() {
  background_work_->join_import_step();
  // The pages read the services and the session: they go while those still exist.
  delete takeCentralWidget();
}

NewProjectWindow MainWindow::new_project_window() {
  return {.frame = *this,
          .pages = *pages_,
          .toolbar = toolbar_,
          .interactive_prompts = interactive_prompts_,
          .wizard_workspace = wizard_workspace_,
          .page_navigator = *page_navigator_,
          .import_flows = *import_flows_};
}

void MainWindow::build_pages() {
  start_center_ =
      new start_center::StartCenterPage(project_workflow_->recent_projects(), project_workflow_->project_summaries(),
                                        project_workflow_->project_folders(), *project_service_, pages_);
  project_required_page_ = new DataCenterNoProjectPage(pages_);
  pages_->addWidget(start_center_);
  pages_->addWidget(project_required_page_);
  // The workspaces that follow, in stack order. A lazy one holds an empty placeholder until it
  // is first read or shown: building them all would hold the first paint back by far more than
  // the start center takes.
  const struct {
    PageIndex index;
    const char* name;
  } later_pages[] = {{ImportCenterIndex, "LazyImportCenter"},
                     {DataCenterIndex, "LazyDataCenter"},
                     {RelationshipsIndex, "LazyRelationships"},
                     {ChecksIndex, "LazyChecks"},
                     {OutputCenterIndex, "LazyOutputCenter"},
                     {PrintingCenterIndex, "LazyPrintingCenter"},
                     {EditorIndex, nullptr},
                     {OverviewIndex, nullptr},
                     {AutomaticPlanningIndex, "LazyAutomaticPlanning"}};
  for (const auto& later : later_pages) {
    QWidget* page = nullptr;
    if (later.index == EditorIndex) {
      auto* editor = new TimetableEditorPage(*session_, *settings_, pages_);
      editor_page_ = editor;
      // The zoom control sits in the status bar and shows while the editor is the page.
      statusBar()->addPermanentWidget(editor->zoom_control());
      connect(pages_, &QStackedWidget::currentChanged, editor, [this, editor] {
        editor->zoom_control()->setVisible(pages_->currentWidget() == editor);
        view_controls_->setVisible(pages_->currentWidget() == editor);
      });
      page = editor;
    } else if (later.index == OverviewIndex) {
      page = new UnavailablePage(QStringLiteral("Órarendi áttekintés"), pages_);
    } else {
      page_navigator_->insert_placeholder(later.index, QString::fromLatin1(later.name));
      continue;
    }
    pages_->insertWidget(later.index, page);
  }
}

void MainWindow::install_project_workflow(std::optional<DemoSearchLocations> demo_locations) {
  project_workflow_ = std::make_unique<ProjectWorkflow>(
      *this, *background_work_, dialogs_, *settings_, repository_, *project_service_, today_,
      demo_locations ? std::move(*demo_locations) : DemoSearchLocations::of_running_program(),
      ProjectWorkflowWindow{
          .has_project = [this] { return has_active_project_; },
          .set_has_project = [this](bool active) { has_active_project_ = active; },
          .publish_opened =
              [this] {
                has_active_project_ = true;
                editor_->project_opened(project_service_->project().metadata.id);
                show_editor();
                update_project_header();
              },
          .remember_shown = [this]() -> std::function<void()> {
            return [this, previous_active = has_active_project_, previous_page = pages_->currentIndex(),
                    previous_title = windowTitle(), previous_context = page_navigator_->current_context(),
                    previous_default_view_project = editor_->default_view_project_id()] {
              has_active_project_ = previous_active;
              // The project that stays open keeps the default view it already had.
              editor_->restore_default_view_project_id(previous_default_view_project);
              if (previous_page >= 0) pages_->setCurrentIndex(previous_page);
              page_navigator_->set_current_context(previous_context);
              update_project_header();
              setWindowTitle(previous_title);
            };
          },
          .editor_project_created = [this] { editor_->project_created(project_service_->project().metadata.id); },
          .refresh_editor_controls = [this] { editor_->refresh_timetable_controls(); },
          .update_header = [this] { update_project_header(); },
          .show_editor = [this] { show_editor(); },
          .refresh_start_center = [this] { refresh_start_center(); },
          .start_center_shown = [this] { return pages_->currentIndex() == StartCenterIndex; },
          .planning_runs = [this] { return workspace_pages_->planning_runs(); },
          .forget_planning = [this] { workspace_pages_->forget_planning(); },
          .shut_down_planning = [this] { return workspace_pages_->shut_down_planning(); },
          .raise_active_dialog = [this] { return raise_active_dialog(); },
          .open_dialog = [this](const std::function<QDialog*(QWidget*)>& make) { return open_dialog(make); },
          .return_to_running_wizard =
              [this] {
                if (!wizard_workspace_) return false;
                pages_->setCurrentWidget(wizard_workspace_);
                return true;
              },
          .project_from_wizard = [this] { return project_from_wizard(new_project_window()); },
          .follow_data_path = [this] { follow_data_path(new_project_window()); },
          .has_undo_history = [this] { return session_->undo_stack().count() > 0; },
          .show_class_data =
              [this] {
                show_data_center();
                workspace_pages_->data_center()->show_section(QStringLiteral("classes"));
              },
          .stop_updates = [this] { update_flow_->stop(); },
          .store_view_settings =
              [this] {
                editor_page_->store_settings();
                store_card_shelf_height(*settings_, *editor_page_->drawer());
              }});
}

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

bool MainWindow::offer_project_repair(const ProjectIntegrityReport& report) {
  return project_workflow_->offer_project_repair(report);
}

void MainWindow::guarded(const QString& title, const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    show_error(title, std::current_exception());
  }
}

void MainWindow::show_status(const QString& text, int timeout_ms) {
  statusBar()->showMessage(text, timeout_ms);
}

void MainWindow::refresh_start_center() { start_center_->refresh(has_active_project_); }

void MainWindow::update_project_header() {
  if (!has_active_project_) {
    header_->show_no_project();
    if (action_save_) action_save_->setEnabled(false);
    setWindowTitle(APP_TITLE);
    apply_native_title_bar(this);
    return;
  }
  const ProjectMetadata& metadata = project_service_->project().metadata;
  const bool file_backed = project_service_->is_file_backed();
  header_->update_project(metadata.school_year, metadata.display_name, project_service_->status_text(), !file_backed);
  if (header_->save_as_action) header_->save_as_action->setEnabled(true);
  if (header_->restore_backup_action) header_->restore_backup_action->setEnabled(file_backed);
  if (action_save_) action_save_->setEnabled(true);
  header_->configure_profiles(ordered_profile_choices(project_service_->project()), session_->view().schedule_profile_id);
  setWindowTitle(QStringLiteral("%1 — %2").arg(APP_TITLE, metadata.display_name));
  apply_native_title_bar(this);
}

void MainWindow::lesson_cards_changed() { workspace_pages_->refresh_lesson_cards(); }

void MainWindow::show_placed_lessons(const std::vector<Placement>& placements, const QString& message) {
  timetable_editor().show_placements_in_editor(placements, message);
}

bool MainWindow::project_is_file_backed() const { return project_service_->is_file_backed(); }

bool MainWindow::change_view_profile(const QString& profile_id) {
  if (!session_->set_view_profile(profile_id)) return false;
  update_project_header();
  return true;
}

}  // namespace zorvek
