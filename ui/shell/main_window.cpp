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
#include "ui/shell/dialog_slot.h"
#include "ui/shell/editor_side.h"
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
  interactive_prompts_ = options.interactive_prompts;
  session_ = std::make_unique<EditingSession>(*project_service_);

  QVBoxLayout* root_layout = build_frame();
  page_navigator_ = std::make_unique<PageNavigator>(*this, *project_service_, *pages_, *frame_);
  page_navigator_->set_current_context(has_active_project() ? QStringLiteral("Órarend") : QStringLiteral("Főmenü"));
  build_editor(std::move(options.editor_decisions), options.motion_enabled);
  build_flows(options);
  build_pages();
  root_layout->addWidget(pages_, 1);
  install_controls_toggle();
  statusBar()->addPermanentWidget(header_->status_widget);

  connect_requests();
  install_update_flow(std::move(options.update_runtime));
  workspace_pages_ = std::make_unique<WorkspacePages>(
      *this, WorkspacePagesParts{.session = *session_,
                                 .project_service = *project_service_,
                                 .pages = pages_,
                                 .start_center = *start_center_,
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
  // Asked in this order before the window closes: the planning page may still refuse.
  ShutdownParticipants& shutdown = project_workflow_->shutdown_participants();
  shutdown.add(*workspace_pages_);
  shutdown.add(*update_flow_);
  shutdown.add(*editor_side_);
  create_shortcuts();
  update_project_header();
  show_status(QStringLiteral("Kezdőlap · Projektközpont"), 0);
  apply_responsive_mode();
  if (has_active_project()) {
    header_->select_navigation(QStringLiteral("Órarend"));
    show_editor();
  } else {
    header_->show_no_project();
    page_navigator_->show_start_center();
  }
}

QVBoxLayout* MainWindow::build_frame() {
  auto* root = new QWidget(this);
  root->setObjectName(QStringLiteral("AppRoot"));
  root->setFocusPolicy(Qt::ClickFocus);
  auto* root_layout = new QVBoxLayout(root);
  root_layout->setContentsMargins(0, 0, 0, 6);
  root_layout->setSpacing(7);
  setCentralWidget(root);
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

  frame_.emplace(ShellFrame{
      .window = *this,
      .update_header = [this] { update_project_header(); },
      .hide_toolbar = [this] { toolbar_->hide(); },
      .select_navigation = [this](const QString& item) { header_->select_navigation(item); },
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
      .sync_status_bar = [this] { sync_global_status_visibility(); }});
  dialog_slot_ = std::make_unique<DialogSlot>(*this, *this);
  background_work_ = std::make_unique<BackgroundWork>(
      *this, BackgroundWorkSurfaces{.window_area = root,
                                    .current_page = [this] { return pages_->currentWidget(); },
                                    .progress_parent = [this]() -> QWidget* {
                                      // Over an open dialog of the window (the export wizard)
                                      // the progress dialog blocks that dialog too.
                                      if (QDialog* shown = dialog_slot_->shown()) return shown;
                                      return this;
                                    }});
  return root_layout;
}

void MainWindow::build_editor(std::optional<EditorDecisionProvider> decisions, std::optional<bool> motion_enabled) {
  // The page joins the stack in its place among the others (build_pages).
  editor_page_ = new TimetableEditorPage(*session_, *settings_, pages_);
  editor_ = std::make_unique<TimetableEditorController>(
      *this, *session_, *settings_, editor_page_, view_controls_,
      TimetableEditorOptions{.decisions = std::move(decisions),
                             .motion_enabled = motion_enabled.value_or(animations_enabled())});
  lesson_commands_ = std::make_unique<LessonCardCommands>(*this, *session_, *project_service_);
  editor_side_ = std::make_unique<EditorSide>(*editor_, *editor_page_, *session_, *project_service_, *settings_);
}

void MainWindow::build_flows(MainWindowOptions& options) {
  project_workflow_ = std::make_unique<ProjectWorkflow>(
      *this, *background_work_, dialogs_, *settings_, repository_, *project_service_, today_,
      options.demo_locations ? std::move(*options.demo_locations) : DemoSearchLocations::of_running_program(),
      ProjectWorkflowParts{.pages = *page_navigator_,
                           .editor = *editor_side_,
                           .dialog_slot = *dialog_slot_,
                           .frame = *frame_,
                           .project_from_wizard = [this] { return project_from_wizard(new_project_window()); },
                           .follow_data_path = [this] { follow_data_path(new_project_window()); }});
  output_flows_ = std::make_unique<OutputFlows>(*this, *background_work_, dialogs_, today_,
                                                OutputFlowsParts{.project_service = *project_service_,
                                                                 .workflow = *project_workflow_,
                                                                 .pages = *page_navigator_,
                                                                 .dialog_slot = *dialog_slot_},
                                                options.output_opener, std::move(options.print_factories));
  import_flows_ = std::make_unique<ImportFlows>(*this, *background_work_, dialogs_, *project_service_, *session_,
                                                today_,
                                                ImportFlowsParts{.pages = pages_,
                                                                 .workflow = *project_workflow_,
                                                                 .navigation = *page_navigator_,
                                                                 .frame = *frame_});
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
      TimetableEditorPage* editor = editor_page_;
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

bool MainWindow::has_active_project() const { return project_service_->project_open(); }

void MainWindow::update_project_header() {
  if (!has_active_project()) {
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
