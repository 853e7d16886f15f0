/*
 * Builds the program's main window, wires its parts together and takes them down again. Widgets
 * that the pages sit in come first, then the flows that do the work, then the pages, and last the
 * parts that need all of these. Requests travel one way: a page or the header emits a signal, a
 * lambda here passes it to the host's guarded call, and a flow or the command table carries it
 * out. Results come back through the session's events, which refresh the header and the shown
 * page. Many lambdas read member pointers only when they run, so the order of the construction
 * steps is what keeps those pointers valid.
 */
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
#include "ui/import/import_center_page.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/output/printing_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/controls_toggle.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/editor_side.h"
#include "ui/shell/help_and_notices.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/new_project_pages.h"
#include "ui/shell/output_flows.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/project_header.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/unavailable_page.h"
#include "ui/shell/update_flow.h"
#include "ui/shell/window_commands.h"
#include "ui/shell/window_host.h"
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

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek {

// Each step below uses what the earlier ones made, so the order is fixed: the host needs the
// service and the session, the navigator needs the page stack and the frame, the flows need the
// navigator, and the pages need the flows. The options arrive by value, so the steps may move
// single fields out of them; a field that has been moved must not be read again later.
MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      settings_(options.settings ? std::move(options.settings) : std::make_shared<QSettingsStore>()),
      dialogs_(options.dialogs ? std::move(*options.dialogs) : standard_window_dialogs()) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(program_title());
  setWindowIcon(QIcon(asset_logo_path()));
  resize(1600, 900);
  setMinimumSize(800, 450);
  setAccessibleName(program_title());

  // One repository object is shared by the default project service, its recovery store and,
  // through build_flows, the project workflow. It is made even when the options bring their own
  // service, because the workflow still takes it.
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  // The recovery directory of the options counts only on the default branch; a service passed in
  // through the options is used as it is.
  project_service_ = options.project_service
                         ? std::move(options.project_service)
                         : std::make_shared<ProjectService>(
                               repository, std::make_shared<RecoveryStore>(repository, options.recovery_directory));
  // An empty std::function throws when called, so the real clock is filled in before build_flows
  // hands this function to the workflow, the output flows and the import flows.
  if (!options.today) options.today = [] { return QDate::currentDate(); };
  session_ = std::make_unique<EditingSession>(*project_service_);
  host_ = std::make_unique<WindowHost>(*this, dialogs_, options.interactive_prompts, *project_service_,
                                       session_->grid());

  // Sets pages_, frame_ and editor_page_, which the navigator on the next line and the steps after
  // it dereference. The page stack itself enters the layout only after build_pages has filled it,
  // so it comes below the header, the toolbar and the control row.
  QVBoxLayout* root_layout = build_frame(options);
  page_navigator_ = std::make_unique<PageNavigator>(*host_, *project_service_, *pages_, *frame_);
  page_navigator_->set_current_context(host_->has_active_project() ? QStringLiteral("Órarend") : QStringLiteral("Főmenü"));
  build_flows(options, repository);
  build_pages();
  root_layout->addWidget(pages_, 1);
  // Needs the navigator's pages in place but must exist before the first apply_responsive_mode,
  // which calls it without a null check. The frame's step that restores the bars after an embedded
  // wizard uses it as well.
  controls_toggle_ = std::make_unique<ControlsToggle>(*view_controls_, *header_, *pages_, *editor_page_,
                                                     *project_service_, *host_);
  statusBar()->addPermanentWidget(header_->status_widget);

  // The handlers connected here name help_, update_flow_ and commands_, which join_parts makes
  // only on the next line. This works because they read the members when a signal arrives; nothing
  // may emit such a request between the two calls.
  connect_requests();
  join_parts(std::move(options.update_runtime));
  frame_->update_header();
  host_->show_status(QStringLiteral("Kezdőlap · Projektközpont"), 0);
  // Qt holds back the resize event of a window that is still hidden, so resizeEvent has not run
  // yet despite the resize above. Without this call the parts would have no width mode until the
  // first show.
  apply_responsive_mode();
  if (host_->has_active_project()) {
    header_->select_navigation(QStringLiteral("Órarend"));
    // Possible only after join_parts, where reach_pages gives the host its ways to the navigator,
    // the editor and the workspace pages.
    host_->show_editor();
  } else {
    header_->show_no_project();
    page_navigator_->show_start_center();
  }
}

// Creates the widgets with Qt parents, so the raw pointers kept in the members own nothing; the
// root deletes them. The editor decisions are moved out of the options here, which is why the
// options come as a non-const reference.
QVBoxLayout* MainWindow::build_frame(MainWindowOptions& options) {
  auto* root = new QWidget(this);
  root->setObjectName(QStringLiteral("AppRoot"));
  // A click on the bare background moves the focus out of an input field, while the root stays out
  // of the Tab order.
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

  // These steps capture only the window and look up the parts when called. They may therefore name
  // commands_, page_navigator_, controls_toggle_ and import_flows_, which do not exist yet, but no
  // step may run before the parts it names are made. The optional is filled here because the
  // reference to the window and the steps must be given at construction.
  frame_.emplace(ShellFrame{
      .window = *this,
      .update_header =
          [this] { show_project_in_header(*this, *header_, *project_service_, session_->grid(), commands_.get()); },
      .hide_toolbar = [this] { toolbar_->hide(); },
      .select_navigation = [this](const QString& item) { header_->select_navigation(item); },
      .show_other_page =
          [this](QWidget* page, const QString& context, const QString& navigation) {
            // Switching to a different page emits currentChanged at once, so the status bar and
            // the control row are adjusted before the lines below run. When the page is already
            // the current one no signal comes, and the explicit hiding still puts the bars right.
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
            // The wizard may have been opened from any page, so the row returns only over the
            // editor. The toggle is synchronised afterwards, when the row's visibility is settled.
            view_controls_->setVisible(pages_->currentWidget() == editor_page_);
            controls_toggle_->sync_visibility();
          },
      .sync_status_bar =
          [this] {
            // The manual entry carries its own step line; the window's status bar would repeat
            // it. The embedded import wizard hides the bar for its whole run, and so do the
            // new-project pages.
            if (background_work_->embedded_wizard()) return;
            // The bar shows only if neither the manual entry nor a new-project page is up. With a
            // new-project page open, wizard_workspace() is a non-null pointer, its negation is
            // false, and the bar hides even though manual_journey_shown() is false.
            statusBar()->setVisible(!import_flows_->manual_journey_shown() && !page_navigator_->wizard_workspace());
          }});
  dialog_slot_ = std::make_unique<DialogSlot>(*this, *host_);
  // Both surfaces are functions, not fixed widgets, because the current page and the open dialog
  // change between tasks and must be looked up for each one.
  background_work_ = std::make_unique<BackgroundWork>(
      *host_, BackgroundWorkSurfaces{.window_area = root,
                                    .current_page = [this] { return pages_->currentWidget(); },
                                    .progress_parent = [this]() -> QWidget* {
                                      // Over an open dialog of the window (the export wizard)
                                      // the progress dialog blocks that dialog too.
                                      if (QDialog* shown = dialog_slot_->shown()) return shown;
                                      return this;
                                    }});
  // The page joins the stack in its place among the others (build_pages).
  editor_page_ = new TimetableEditorPage(*session_, *settings_, pages_);
  // Comes after the editor page and the control row, since it is given pointers to both. An
  // explicit motion_enabled in the options wins, also when it is false; only an absent value falls
  // back to animations_enabled().
  editor_ = std::make_unique<TimetableEditorController>(
      *host_,
      TimetableEditorParts{.events = session_->events(),
                           .commands = session_->commands(),
                           .grid = session_->grid(),
                           .previews = session_->previews(),
                           .placement = session_->manual_placement(),
                           .cards = session_->card_edits()},
      *settings_, editor_page_, view_controls_,
      TimetableEditorOptions{.decisions = std::move(options.editor_decisions),
                             .motion_enabled = options.motion_enabled.value_or(animations_enabled())});
  lesson_commands_ = std::make_unique<LessonCardCommands>(*host_, *session_, *project_service_);
  editor_side_ = std::make_unique<EditorSide>(*editor_, *editor_page_, session_->commands(), *project_service_,
                                              *settings_);
  return root_layout;
}

// Put together anew for each call from references to the window's parts. It dereferences the
// navigator and the import flows, so it may be called only after build_flows.
NewProjectWindow MainWindow::new_project_window() {
  return NewProjectWindow{.frame = *this,
                          .pages = *pages_,
                          .toolbar = toolbar_,
                          .interactive_prompts = host_->interactive_prompts(),
                          .page_navigator = *page_navigator_,
                          .import_flows = *import_flows_};
}

// The namespace qualifier is needed: inside the class the plain name finds this member, which
// takes no arguments, and the lookup stops before the free function. The same holds for
// follow_data_path.
std::optional<ProjectAggregate> MainWindow::project_from_wizard() {
  return zorvek::project_from_wizard(new_project_window());
}

void MainWindow::follow_data_path() { zorvek::follow_data_path(new_project_window()); }

// The workflow is made first because the output and import flows both keep to it through their
// parts. The repository is moved into it, so the parameter is empty afterwards. Passing the window
// as new_project_screens works only from inside the class, as NewProjectScreens is a private base.
void MainWindow::build_flows(MainWindowOptions& options, std::shared_ptr<SQLiteProjectRepository> repository) {
  // The new-project screens run as pages of the window, over its parts as they stand then.
  project_workflow_ = std::make_unique<ProjectWorkflow>(
      *host_, *background_work_, dialogs_, *settings_, std::move(repository), *project_service_, options.today,
      options.demo_locations ? std::move(*options.demo_locations) : DemoSearchLocations::of_running_program(),
      ProjectWorkflowParts{.pages = *page_navigator_,
                           .editor = *editor_side_,
                           .dialog_slot = *dialog_slot_,
                           .frame = *frame_,
                           .new_project_screens = *this});
  output_flows_ = std::make_unique<OutputFlows>(*host_, *background_work_, dialogs_, options.today,
                                                OutputFlowsParts{.project_service = *project_service_,
                                                                 .workflow = *project_workflow_,
                                                                 .pages = *page_navigator_,
                                                                 .dialog_slot = *dialog_slot_},
                                                options.output_opener, std::move(options.print_factories));
  import_flows_ = std::make_unique<ImportFlows>(
      *host_, *background_work_, dialogs_, *project_service_, session_->commands(), options.today,
      ImportFlowsParts{
          .pages = pages_, .workflow = *project_workflow_, .navigation = *page_navigator_, .frame = *frame_});
}

// The import step on the worker is joined first, while all that it may use is still alive. Left to
// Qt, the central widget would be deleted by the base class destructor, after the members are
// gone. From the deletion on, header_, toolbar_, pages_, editor_page_ and the other raw pointers
// into that tree dangle, so the destructors of the parts, which run next in reverse order of
// declaration, must not touch those widgets.
MainWindow::~MainWindow() {
  background_work_->join_import_step();
  // The pages read the services and the session: they go while those still exist.
  delete takeCentralWidget();
}

// Reads the recent projects from the workflow and inserts placeholders through the navigator, so
// both must exist. The start center is appended to an empty stack and becomes page 0, and the page
// shown without a project becomes page 1; the table below continues from there.
void MainWindow::build_pages() {
  start_center_ =
      new start_center::StartCenterPage(project_workflow_->recent().recent_projects(), project_workflow_->recent().project_summaries(),
                                        project_workflow_->recent().project_folders(), *project_service_, pages_);
  pages_->addWidget(start_center_);
  pages_->addWidget(new DataCenterNoProjectPage(pages_));
  // The workspaces that follow, in stack order. A lazy one holds an empty placeholder until it
  // is first read or shown: building them all would hold the first paint back by far more than
  // the start center takes.
  const struct {
    // The rows must stay in ascending order of index. QStackedWidget appends a page whose index
    // lies beyond the current count, so a row placed too early would land in the wrong slot and
    // every lookup by PageIndex after it would be off. A null name marks the pages that the loop
    // builds itself.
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
      // The editor is the context object, so the connection ends with it. Comparing the current
      // widget, not the index, covers both entering and leaving the editor with one handler.
      connect(pages_, &QStackedWidget::currentChanged, editor, [this, editor] {
        editor->zoom_control()->setVisible(pages_->currentWidget() == editor);
        view_controls_->setVisible(pages_->currentWidget() == editor);
      });
      page = editor;
    } else if (later.index == OverviewIndex) {
      page = new UnavailablePage(QStringLiteral("Órarendi áttekintés"), pages_);
    } else {
      // The navigator puts its own placeholder into the stack, hence the continue: insertWidget
      // below would otherwise run with a null page.
      page_navigator_->insert_placeholder(later.index, QString::fromLatin1(later.name));
      continue;
    }
    pages_->insertWidget(later.index, page);
  }
}

// Takes the parts in order of need: help uses the update flow, and the commands use help and the
// workspace pages. A null update_runtime means default options.
void MainWindow::join_parts(std::shared_ptr<const UpdateRuntimeOptions> update_runtime) {
  update_flow_ = std::make_unique<UpdateFlow>(
      *settings_, *host_, [this] { return project_workflow_->shutdown().prepare_for_update(); },
      update_runtime ? *update_runtime : UpdateRuntimeOptions{});
  connect(update_flow_.get(), &UpdateFlow::launchSucceeded, this, [this] {
    // The prompt is suppressed before close(), because close() runs closeEvent at once and that
    // asks the shutdown to prepare again. The shutdown was already prepared by prepare_for_update,
    // through the function given to the update flow.
    project_workflow_->shutdown().suppress_close_prompt();
    close();
  });
  connect(update_flow_.get(), &UpdateFlow::launchFailed, this,
          [this] { project_workflow_->shutdown().abandon_prepared(); });
  connect(update_flow_.get(), &UpdateFlow::announcementNotice, this,
          [this](const QString& title, const QString& text, const QString& link_url) {
            host_->show_notice(title, text, link_url);
          });
  help_ = std::make_unique<HelpAndNotices>(*this, *host_, dialogs_, *settings_, *page_navigator_, *update_flow_);
  workspace_pages_ = std::make_unique<WorkspacePages>(
      *host_, WorkspacePagesParts{.session = *session_,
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
  // The host was made before these parts, since they take it in their constructors; it can only
  // learn of them now. Calls to the host that lead to a page have to wait until this point.
  host_->reach_pages({.navigator = *page_navigator_,
                       .workflow = *project_workflow_,
                       .editor = *editor_,
                       .workspace_pages = *workspace_pages_,
                       .frame = *frame_});
  // Asked in this order before the window closes: the planning page may still refuse.
  ShutdownParticipants& shutdown = project_workflow_->shutdown().participants();
  // The order of these three lines is the order of asking, so a new participant belongs where its
  // question should come, not simply at the end.
  shutdown.add(*workspace_pages_);
  shutdown.add(*update_flow_);
  shutdown.add(*editor_side_);
  commands_ = std::make_unique<WindowCommands>(WindowCommandsParts{.window = *this,
                                                                  .pages = *pages_,
                                                                  .host = *host_,
                                                                  .navigator = *page_navigator_,
                                                                  .workflow = *project_workflow_,
                                                                  .import_flows = *import_flows_,
                                                                  .workspace_pages = *workspace_pages_,
                                                                  .session_commands = session_->commands(),
                                                                  .help = *help_,
                                                                  .dialog_slot = *dialog_slot_,
                                                                  .start_center = *start_center_});
}


QDialog* MainWindow::open_dialog(const std::function<QDialog*(QWidget*)>& make) { return dialog_slot_->open(make); }

// The requests of the main window's pages and header, its events and its width handling.
void MainWindow::apply_responsive_mode() {
  // The width is read once, so all the parts switch modes on the same value. They are used without
  // null checks, which is why the first call comes after join_parts.
  const int window_width = width();
  header_->apply_width_mode(window_width);
  toolbar_->set_window_width(window_width);
  start_center_->apply_width_mode(window_width);
  view_controls_->apply_width_mode(window_width);
  controls_toggle_->apply_width_mode(window_width);
  workspace_pages_->apply_width_mode(window_width);
}

// Every handler runs its work inside host_->guarded, with the title to show if it fails. Qt does
// not support exceptions that leave a slot, so a new connection should go through guarded too.
// Needs the pages in place, because it connects to two of them directly.
void MainWindow::connect_requests() {
  // Wraps a body that needs no signal argument. Qt lets a slot take fewer arguments than the
  // signal sends, so it also fits currentChanged(int). Signals whose argument matters, such as a
  // path or a command, have their own lambdas below, which copy it into the guarded body.
  const auto request = [this](const QString& title, std::function<void()> body) {
    return [this, title, body = std::move(body)] { host_->guarded(title, body); };
  };
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(header_, &AppHeader::navigationChanged, this, [this, failure](const QString& name) {
    host_->guarded(failure, [this, name] { page_navigator_->set_primary_context(name); });
  });
  connect(header_, &AppHeader::projectCommandRequested, this,
          [this, failure](const QString& command) { host_->guarded(failure, [this, command] { commands_->run_command(command); }); });
  connect(header_, &AppHeader::aboutRequested, this, request(failure, [this] { help_->show_about_dialog(); }));
  connect(header_, &AppHeader::demoProjectsRequested, this,
          request(failure, [this] { project_workflow_->demos().choose(); }));
  connect(header_, &AppHeader::contextualHelpRequested, this, request(failure, [this] { help_->show_contextual_help(); }));
  connect(header_, &AppHeader::updateCheckRequested, this,
          request(failure, [this] { update_flow_->check_for_updates(); }));
  // The toolbar and the header send command names to the same run_command, so a command behaves
  // alike from either place.
  connect(toolbar_, &ZorvekActionToolbar::actionTriggered, this,
          [this, failure](const QString& command) { host_->guarded(failure, [this, command] { commands_->run_command(command); }); });

  using start_center::StartCenterPage;
  connect(start_center_, &StartCenterPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(start_center_, &StartCenterPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));
  connect(start_center_, &StartCenterPage::demoRequested, this,
          request(failure, [this] { project_workflow_->demos().choose(); }));
  connect(start_center_, &StartCenterPage::helpRequested, this, request(failure, [this] { help_->show_contextual_help(); }));
  connect(
      start_center_, &StartCenterPage::kretaImportRequested, this,
      request(QStringLiteral("A KRÉTA-órarend nem importálható"), [this] { import_flows_->import_kreta_timetable(); }));
  // Opens the given path directly, while openRequested above calls open_project without one.
  connect(start_center_, &StartCenterPage::recentOpenRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->open_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRemoveRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().remove_recent_project(path); });
  });
  connect(start_center_, &StartCenterPage::recentRelinkRequested, this, [this, failure](const QString& path) {
    host_->guarded(failure, [this, path] { project_workflow_->recent().relink_recent_project(path); });
  });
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
  // The cast is unchecked and relies on build_pages having put a DataCenterNoProjectPage at this
  // index. The page is built at start-up, not as a lazy placeholder, so its signals can be
  // connected here.
  auto* project_required = static_cast<DataCenterNoProjectPage*>(page_navigator_->page(ProjectRequiredIndex));
  connect(project_required, &DataCenterNoProjectPage::newRequested, this,
          request(failure, [this] { project_workflow_->new_project(); }));
  connect(project_required, &DataCenterNoProjectPage::openRequested, this,
          request(failure, [this] { project_workflow_->open_project(); }));

  connect(header_, &AppHeader::profileChanged, this, [this, failure](const QString& profile_id) {
    host_->guarded(failure, [this, profile_id] { host_->change_view_profile(profile_id); });
  });
  // The status bar follows every page change, also before the import center is built.
  connect(pages_, &QStackedWidget::currentChanged, this,
          request(QStringLiteral("Az import nem sikerült"), [this] { frame_->sync_status_bar(); }));
  connect(&session_->events(), &SessionEvents::domainEdited, this, request(failure, [this] { domain_edited(); }));
  connect(&session_->events(), &SessionEvents::projectStateChanged, this,
          request(failure, [this] { frame_->update_header(); }));
}

// Reached from the session's domainEdited event and from the callback given to the workspace
// pages. The start center is refreshed only while shown, to spare the work on edits made
// elsewhere.
void MainWindow::domain_edited() {
  editor_->clear_issue_highlight();
  frame_->update_header();
  if (page_navigator_->start_center_shown()) page_navigator_->refresh_start_center();
  workspace_pages_->refresh_shown_output_center();
}

// The import wizard is asked first; if it stays, the new-project screen is not asked at all.
// QWidget::close() returns false when the screen ignores its close event, and that refusal becomes
// the result. With nothing embedded, no screen is found and the answer is true.
bool MainWindow::end_embedded_pages() {
  if (!import_flows_->end_embedded_wizard()) return false;
  QWidget* new_project_screen = page_navigator_->wizard_workspace();
  return new_project_screen == nullptr || new_project_screen->close();
}

// The answer starts as false and turns true only after every question is passed, so a refusal or a
// failure on the way leaves the window open. The early return leaves only the guarded body; the
// event is still answered at the end.
void MainWindow::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  host_->guarded(QStringLiteral("A program bezárása nem sikerült"), [this, &may_close] {
    // A page that runs as a dialog of the window (the import wizard, the new-project screens)
    // ends first, asking what it would ask at its own close; then the window asks about the
    // project's unsaved changes.
    if (!end_embedded_pages()) return;
    // Runs finish() only after a yes, since a refusal must leave the project in use. The answer is
    // stored before finish(), so it stands whatever happens there.
    may_close = project_workflow_->shutdown().prepare(false);
    if (may_close) project_workflow_->shutdown().finish();
  });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Comes with each change of size while the window is shown, long after the constructor has made
// the parts that the width handling uses.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  host_->guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_responsive_mode(); });
}

// Runs at each show, not just the first, so both calls below can be repeated in the life of one
// window. The title bar is set here because the native window exists by the time it is shown.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  host_->guarded(QStringLiteral("A művelet nem sikerült"), [this] { apply_native_title_bar(this); });
  update_flow_->start();
}

}  // namespace zorvek
