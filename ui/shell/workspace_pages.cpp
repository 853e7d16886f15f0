// The workspace pages built on first use: the page for each lazy index, the checks page and the
// planning page with their jumps wired to the editor, the planning page's part in replacing
// the project and closing, the output pages over the open project's snapshot, and the data
// center and the relationships page with the lesson-card requests and commands.
#include "ui/shell/workspace_pages.h"

#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "ui/data/classes_page.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/group_parallel_dialog.h"
#include "ui/data/groups_page.h"
#include "ui/data/relationships_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui/import/import_center_page.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/teaching_task_commands.h"
#include "ui/output/output_center_page.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/printing_center_page.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/parallel_connection_overview_dialog.h"
#include "ui/shell/export_wizard_flow.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/output_flows.h"
#include "ui/shell/print_center_output.h"
#include "ui/shell/project_workflow.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/window_feedback.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QStackedWidget>

#include <stdexcept>

namespace zorvek {

namespace {

// Builds the workspace pages when they are first needed and connects their signals to the editor,
// the navigator, the output and import flows and the lesson commands. The accessors ask the
// navigator's lazy_page first and then use the page that the builder made, while the plain page
// pointers stay null until then. Width changes, status texts and planning shutdown read those
// pointers directly and so never cause a page to be built. Slots mostly run under
// feedback_.guarded or run_guarded, so a failing action is caught at the signal that started it.
AutomaticPlanningWorkspace* built_planning_page(const QPointer<QWidget>& page) {
  return qobject_cast<AutomaticPlanningWorkspace*>(page.data());
}

}  // namespace

// The parts are moved into parts_, so everything after the initializer list reads the member and
// not the parameter. The connections come before serve_pages_from, which hands this object to the
// navigator as the source of its pages. The editor and the full view must already be in the page
// stack, since their signals are connected here and at no later point.
WorkspacePages::WorkspacePages(WindowFeedback& feedback, WorkspacePagesParts parts)
    : feedback_(feedback), parts_(std::move(parts)) {
  connect_lesson_card_requests();
  connect_lesson_commands();
  parts_.navigator.serve_pages_from(*this);
}

void WorkspacePages::refresh_start_center() { parts_.start_center.refresh(parts_.project_service.project_open()); }

ImportCenterPage* WorkspacePages::import_center() { return parts_.import_flows.import_center(); }

void WorkspacePages::editor_shown() {
  // Both card shelves, the panel and the one in the drawer, drop their category filter, so cards
  // hidden by an earlier filter are visible again when the editor comes up.
  parts_.editor_page->panel()->reset_category_filter();
  parts_.editor_page->drawer_panel()->reset_category_filter();
  parts_.editor.clear_all_timetable_selections();
}

bool WorkspacePages::open_full_view() { return parts_.editor.open_full_timetable_view(); }

// Creates the page for one lazy index. The data center, relationships and checks builders store
// their typed pointers themselves; the output, printing and planning builders only return the
// widget, so it is stored here. The import center is kept by the import flows, which is why no
// pointer to it is set. A new lazy page needs a case here as well as an index.
QWidget* WorkspacePages::build_page(PageNavigator::PageIndex index) {
  switch (index) {
    case PageNavigator::ImportCenterIndex:
      return parts_.import_flows.build_import_center();
    case PageNavigator::DataCenterIndex:
      return build_data_center();
    case PageNavigator::RelationshipsIndex:
      return build_relationships_page();
    case PageNavigator::ChecksIndex:
      return build_checks_page();
    case PageNavigator::OutputCenterIndex:
      output_center_ = build_output_center_page();
      return output_center_;
    case PageNavigator::PrintingCenterIndex:
      printing_center_ = build_printing_center_page();
      return printing_center_;
    case PageNavigator::AutomaticPlanningIndex:
      automatic_planning_workspace_ = build_automatic_planning_page();
      return automatic_planning_workspace_;
    default:
      // An index without a builder is a programming error, not a state the user can reach by a
      // choice, so it throws a logic_error instead of returning null.
      throw std::logic_error("the page is not built on first use");
  }
}

DataCenterPage* WorkspacePages::data_center() {
  // Called for its effect: on first use it leads to build_data_center, which sets data_center_.
  // Reading the member before this call would give null; reading it after gives the concrete type
  // without a cast.
  parts_.navigator.lazy_page(PageNavigator::DataCenterIndex);
  return data_center_;
}

ChecksPage* WorkspacePages::checks_page() {
  parts_.navigator.lazy_page(PageNavigator::ChecksIndex);
  return checks_page_;
}

RelationshipsWorkspace* WorkspacePages::relationships_workspace() {
  parts_.navigator.lazy_page(PageNavigator::RelationshipsIndex);
  return relationships_workspace_;
}

RelationshipsPage* WorkspacePages::relationships_page() {
  // The page in the stack is the workspace, but its builder creates this inner rules page too, so
  // asking for the one index fills both pointers.
  parts_.navigator.lazy_page(PageNavigator::RelationshipsIndex);
  return relationships_page_;
}

QWidget* WorkspacePages::automatic_planning_workspace() {
  return parts_.navigator.lazy_page(PageNavigator::AutomaticPlanningIndex);
}

void WorkspacePages::apply_width_mode(int window_width) {
  // A page not built yet takes the width when it is.
  if (data_center_) data_center_->apply_width_mode(window_width);
  if (checks_page_) checks_page_->apply_width_mode(window_width);
  if (relationships_workspace_) relationships_workspace_->apply_width_mode(window_width);
  // The two output pages are held as plain widgets, hence the casts. They hold because build_page
  // fills each pointer from the one builder that creates that page type; storing another widget
  // there would break them.
  if (output_center_) static_cast<OutputCenterPage*>(output_center_.data())->apply_width_mode(window_width);
  if (printing_center_) static_cast<PrintingCenterPage*>(printing_center_.data())->apply_width_mode(window_width);
}

ChecksPage* WorkspacePages::build_checks_page() {
  checks_page_ = new ChecksPage(parts_.session.commands().check_service(), parts_.pages);
  checks_page_->set_interactive_prompts(feedback_.interactive_prompts());
  checks_page_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(checks_page_, &ChecksPage::jumpRequested, this, [this, failure](const CheckIssue& issue) {
    // The inner body takes its own copy of the issue, so it does not depend on the signal's
    // reference while the editor changes what is shown.
    feedback_.guarded(failure, [this, issue] {
      // False means the issue has nothing the editor can show. That is an answer and not a
      // failure, so it becomes a short status text, while a thrown error is reported under the
      // title in failure.
      if (!parts_.editor.show_issue_in_editor(issue)) {
        feedback_.show_status(QStringLiteral("Ehhez a problémához nincs megjeleníthető óra vagy szabály."), 5000);
      }
    });
  });
  connect(checks_page_, &ChecksPage::travelSettingsRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.editor.show_site_travel_times(); }); });
  connect(checks_page_, &ChecksPage::teacherTimetableRequested, this, [this, failure](const CheckIssue& issue) {
    feedback_.guarded(failure, [this, issue] {
      if (!parts_.editor.show_issue_teacher_timetable(issue)) {
        feedback_.show_status(QStringLiteral("A problémához nem tartozik megnyitható tanári órarend."), 5000);
      }
    });
  });
  // An affected entity opens where it is maintained: a lesson card in the data center's
  // lesson-card section, other master data selected in its list.
  connect(checks_page_, &ChecksPage::entityRequested, this, [this, failure](const QString& entity_id) {
    feedback_.guarded(failure, [this, entity_id] {
      // Lesson cards are tested first because show_master_data_entity does not look among them and
      // would answer false for a card id.
      if (parts_.session.commands().project().lesson_cards.contains(entity_id)) {
        parts_.navigator.show_lesson_card_manager();
      } else {
        // The data center is shown before the entity is selected, and the result of the selection
        // is not used: an id found in no list still leaves the user in the data center.
        parts_.navigator.show_data_center();
        show_master_data_entity(entity_id);
      }
    });
  });
  return checks_page_;
}

// The new workspace is only returned here; build_page stores it afterwards. Until then
// automatic_planning_workspace_ is not set, so the hook below gets the workspace as an argument
// instead of reading the member.
QWidget* WorkspacePages::build_automatic_planning_page() {
  auto* workspace = new AutomaticPlanningWorkspace(
      parts_.session, parts_.editor_page ? parts_.editor_page->grid_model() : nullptr, parts_.pages);
  connect(workspace, &AutomaticPlanningWorkspace::returnRequested, this,
          [this] { run_guarded("MainWindow::planning_return", [this] { parts_.navigator.show_editor(); }); });
  connect(workspace, &AutomaticPlanningWorkspace::navigationRequested, this,
          [this](const QString& kind, const QString& id) {
            run_guarded("MainWindow::planning_navigation",
                        [&] { parts_.editor.open_automatic_planning_target(kind, id); });
          });
  connect(workspace, &AutomaticPlanningWorkspace::applied, this, [this](int count, const QStringList& class_ids) {
    // The count and the class ids are captured by reference, which works because the body runs
    // before the slot returns.
    run_guarded("MainWindow::planning_applied", [&] { parts_.editor.automatic_planning_applied(count, class_ids); });
  });
  hook_parallel_overview(workspace);
  workspace->apply_width_mode(parts_.pages->width());
  return workspace;
}

void WorkspacePages::hook_parallel_overview(AutomaticPlanningWorkspace* workspace) {
  workspace->header().parallel_overview_button->show();
  connect(workspace->header().parallel_overview_button, &QPushButton::clicked, this, [this, workspace] {
    feedback_.guarded(QStringLiteral("A párhuzamos kapcsolatok nem nyithatók meg"), [this, workspace] {
      // The dialog lives on the stack for the length of exec, with the planning workspace as its
      // parent, so its connection ends with it and nothing has to be deleted.
      ParallelConnectionOverviewDialog dialog(parts_.session, workspace);
      connect(&dialog, &ParallelConnectionOverviewDialog::navigationRequested, this,
              [this](const QString& kind, const QString& id) {
                // Navigation arrives while exec is still running its own event loop. The guard
                // keeps an exception from travelling through that loop; the outer guarded would
                // only see it on the far side. Kinds other than "rule" do nothing.
                run_guarded("MainWindow::parallel_overview_rule", [&] {
                  if (kind == u"rule") show_rule(id);
                });
              });
      dialog.exec();
    });
  });
}

// Before the page is built the cast of the null pointer gives null again, and the answer is false
// without building anything.
bool WorkspacePages::planning_runs() const {
  const AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_);
  return planning && planning->has_active_workers();
}

void WorkspacePages::forget_planning() {
  if (AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_)) {
    planning->cancel_and_forget();
  }
}

// Returns true when nothing holds up the closing: the page was never built, or its workers have
// stopped. False means that they are still stopping; the page stays as it is, and the caller is
// expected to give up this attempt and may try again later.
bool WorkspacePages::shut_down_planning() {
  AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_);
  if (!planning) return true;
  const bool running = planning->has_active_workers();
  if (running) {
    // Stopping a run holds the window for a moment: the planner is told why it has not gone,
    // painted now, as the wait keeps the event loop from doing it.
    feedback_.show_status(QStringLiteral("Az automatikus tervezés leállítása…"), 0);
    parts_.paint_status_now();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // running keeps the state from before the stop. Asking the page again at the end would find no
  // workers after a successful stop, and the wait cursor would stay on. The scope guard covers
  // both returns and an exception from shutdown_workers.
  const auto restore_cursor = qScopeGuard([running] {
    if (running) QGuiApplication::restoreOverrideCursor();
  });
  if (planning->shutdown_workers()) return true;
  feedback_.show_status(QStringLiteral("Az automatikus tervezés leállítása még tart. Próbáld újra a bezárást."), 6000);
  return false;
}

// The output pages among the workspace pages: built over the open project's snapshot, wired to
// the output flows, and shown with a fresh snapshot.
ExportSnapshot WorkspacePages::export_snapshot() const {
  // Without a timetable selection there is no context, and the view type falls back to "class";
  // with one, the first value of the pair is the type. The snapshot is put together anew at each
  // call, so the profile and the dirty flag are those of this moment.
  const std::optional<std::pair<QString, QString>> context = parts_.editor.timetable_selection_context();
  return build_export_snapshot(parts_.project_service.project(),
                               {.selected_profile_id = parts_.session.grid().view().schedule_profile_id,
                                .dirty = parts_.project_service.dirty(),
                                .current_view_type = context ? context->first : QStringLiteral("class")});
}

// Gives the page only if it already exists and null otherwise, unlike output_center below, which
// builds it on demand. Callers have to check the result.
OutputCenterPage* WorkspacePages::built_output_center() const {
  return static_cast<OutputCenterPage*>(output_center_.data());
}

OutputCenterPage* WorkspacePages::output_center() {
  return static_cast<OutputCenterPage*>(parts_.navigator.lazy_page(PageNavigator::OutputCenterIndex));
}

PrintingCenterPage* WorkspacePages::printing_center() {
  return static_cast<PrintingCenterPage*>(parts_.navigator.lazy_page(PageNavigator::PrintingCenterIndex));
}

void WorkspacePages::focus_printing_center() { printing_center()->setFocus(); }

QWidget* WorkspacePages::build_output_center_page() {
  // The providers are functions and not values: the page calls them when it needs an answer, so it
  // reads the project as it is then and not as it was when the page was built. They hold this
  // object, which therefore has to outlive the page's use of them.
  auto* page = new OutputCenterPage(
      OutputCenterProviders{.snapshot = [this] { return export_snapshot(); },
                            .preflight =
                                [this](const QDate& start, const QDate& end, const QString& profile_id) {
                                  return parts_.output_flows.output_center_preflight(start, end, profile_id);
                                },
                            .check_state = [this]() -> std::optional<ProjectCheckState> {
                              return parts_.session.commands().check_service().check_state();
                            }},
      parts_.pages);
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // A refused request is shown on the page itself, which stays usable.
  connect(page, &OutputCenterPage::exportRequested, this,
          [this](const QDate& start, const QDate& end, bool override_blockers, const QString& profile_id) {
            parts_.output_flows.start_kreta_export(start, end, override_blockers, profile_id);
          });
  connect(page, &OutputCenterPage::problemsRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_checks(); }); });
  connect(page, &OutputCenterPage::affectedLessonsRequested, this,
          [this, failure](const QStringList& card_ids, const QString& message) {
            // The body refers to the signal's arguments by reference, as do the output slots
            // below. This rests on guarded running the body before it returns; a guard that put
            // the work off would leave these references dangling.
            feedback_.guarded(failure, [&] { parts_.editor.show_export_issue_lessons(card_ids, message); });
          });
  connect(page, &OutputCenterPage::openOutputRequested, this, [this, failure](const QString& path) {
    feedback_.guarded(failure, [&] { parts_.output_flows.open_export_result(path); });
  });
  connect(page, &OutputCenterPage::openOutputFolderRequested, this, [this, failure](const QString& path) {
    feedback_.guarded(failure, [&] { parts_.output_flows.open_export_result_folder(path); });
  });
  connect(page, &OutputCenterPage::wizardRequested, this, [this, failure](ExportKind kind) {
    feedback_.guarded(failure, [&] { parts_.output_flows.export_wizard().open(kind); });
  });
  page->apply_width_mode(parts_.window_width());
  return page;
}

QWidget* WorkspacePages::build_printing_center_page() {
  // The page starts without options. refresh_output_page supplies those of the current project, so
  // the printing page is usable once it has gone through there.
  auto* page = new PrintingCenterPage({}, {}, parts_.pages);
  // A refused request is shown on the page itself, which stays usable.
  connect(page, &PrintingCenterPage::outputRequested, this, [this](ExportKind kind, const PrintCenterRequest& request) {
    parts_.output_flows.print_center().execute(kind, request);
  });
  page->apply_width_mode(parts_.window_width());
  return page;
}

void WorkspacePages::refresh_output_page(bool print) {
  // One snapshot serves the whole refresh, so the export options and the print contexts describe
  // the same state of the project.
  const ExportSnapshot snapshot = export_snapshot();
  if (print) {
    // The accessor builds the page if this is its first use, so the refresh does not depend on the
    // page having been shown before.
    PrintingCenterPage* printing = printing_center();
    printing->refresh(export_options(snapshot).first, print_context_options(snapshot), true);
    // Comes after refresh, since a default can only be chosen from the options that were just
    // handed over.
    printing->ensure_default_selection();
  } else {
    parts_.output_flows.refresh_output_center(snapshot);
  }
}

void WorkspacePages::refresh_shown_output_center() {
  // The pointer is tested first so that a page not built yet stays unbuilt. A built page that is
  // not the current one is skipped too, which saves making a snapshot that nobody sees.
  if (output_center_ && parts_.pages->currentWidget() == output_center_) {
    parts_.output_flows.refresh_output_center(export_snapshot());
  }
}

// The data side of the workspace pages: the data center with the lesson-card manager embedded,
// the status line of its sections and the New command in the section shown, the "Kapcsolatok"
// page of rules and conflict groups, and the lesson commands of the card shelves, the week
// grid, the full view and the manager.
namespace {

// A slot that runs one lesson command of `commands` on the id (QString) or ids (QStringList)
// it is given, under `guard`, which reports a failure under `title`.
template <class Argument, class Guard, class Commands, class Command>
auto command_slot(Guard guard, Commands* commands, const QString& title, Command command) {
  // Guard, commands pointer, title and command are copied into the slot because it is called long
  // after this function has returned; the object behind commands must live as long as the
  // connection. Only Argument is named by the caller, the rest is deduced. For example,
  // command_slot<QString> with &LessonCardCommands::edit_lesson, given an id, runs
  // commands->edit_lesson(id) under the guard.
  return [guard, commands, title, command](const Argument& ids) {
    // The cast to void drops the command's result, so commands with different return types fit the
    // same slot.
    guard(title, [&] { (void)(commands->*command)(ids); });
  };
}

}  // namespace

DataCenterPage* WorkspacePages::build_data_center() {
  data_center_ = new DataCenterPage(parts_.project_service, parts_.session.commands().master_data_service(),
                                    &parts_.session, feedback_.interactive_prompts(), parts_.pages);
  // The manager page has to be set before the next line, which reaches it through
  // data_center_->lesson_cards to connect its signals.
  data_center_->set_lesson_cards_page(new LessonCardManagerPage(parts_.session));
  connect_lesson_card_manager(data_center_->lesson_cards);
  data_center_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(data_center_, &DataCenterPage::newProjectRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.project_workflow.new_project(); }); });
  connect(data_center_, &DataCenterPage::openProjectRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.project_workflow.open_project(); }); });
  connect(data_center_, &DataCenterPage::sectionChanged, this, [this, failure] {
    feedback_.guarded(failure, [this] {
      // The section can also change while another page is in front, for instance when a jump
      // prepares the data center. The status line then belongs to that other page and is left
      // alone.
      if (parts_.pages->currentWidget() == data_center_) feedback_.show_status(data_center_status(), 0);
    });
  });
  connect(data_center_, &DataCenterPage::masterImportRequested, this, [this](const MasterDataSourceContract& contract) {
    // Only the contract's id is copied into the body; the rest of the contract is not needed to
    // open the import.
    feedback_.guarded(QStringLiteral("Az import nem sikerült"), [this, id = contract.contract_id] {
      parts_.import_flows.open_import_file(id, std::nullopt, false);
    });
  });
  connect(data_center_, &DataCenterPage::ttfImportRequested, this, [this] {
    feedback_.guarded(QStringLiteral("Az import nem sikerült"),
                      [this] { parts_.import_flows.open_teaching_assignments_import(); });
  });
  connect(data_center_, &DataCenterPage::importCenterRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_import_center(); }); });
  return data_center_;
}

// Finds the list that holds the id and selects the entry there. The result is true only if the
// section opened and the entry could be selected, so false covers an unknown id, a refused section
// and a failed selection alike. A room id, for example, fails the four tests before it, then opens
// "rooms" and calls select_room.
bool WorkspacePages::show_master_data_entity(const QString& entity_id) {
  // Called so that the page exists; the code below uses data_center_ directly.
  data_center();
  const ProjectAggregate& project = parts_.session.commands().project();
  const auto select = [this](const char* section, auto select_in_page) {
    // The order matters: the && opens the section first and leaves the selection out if that is
    // refused.
    return data_center_->show_section(QString::fromLatin1(section)) && select_in_page();
  };
  if (project.teachers.contains(entity_id)) {
    return select("teachers", [&] { return data_center_->teachers_page->select_teacher(entity_id); });
  }
  // Classes do not go through the helper: show_class gets the id and its answer is returned as it
  // is.
  if (project.classes.contains(entity_id)) return data_center_->show_class(entity_id);
  if (project.groups.contains(entity_id)) {
    return select("groups", [&] { return data_center_->groups_page->select_group(entity_id); });
  }
  if (project.subjects.contains(entity_id)) {
    return select("subjects", [&] { return data_center_->subjects_page->select_subject(entity_id); });
  }
  if (project.rooms.contains(entity_id)) {
    return select("rooms", [&] { return data_center_->rooms_page->select_room(entity_id); });
  }
  return false;
}

QString WorkspacePages::data_center_status() const {
  // A page not built yet and a page without a current section both give an empty string, and both
  // are reported as no open project.
  const QString section = data_center_ ? data_center_->current_section() : QString();
  if (section.isEmpty()) return QStringLiteral("Adatok · Nincs megnyitott projekt");
  // Handled before the general lookup, which would give only the section's label and not the
  // editing hint.
  if (section == u"lesson_cards") {
    return QStringLiteral("Adatok · Órakártyák · Enter vagy dupla kattintás: szerkesztés");
  }
  // The label comes from the navigation's own items, so the status and the menu use the same
  // words. A key that is not listed there falls through to the general text at the end.
  for (const DataNavItem& item : DataSecondaryNavigation::items()) {
    if (item.key == section) return QStringLiteral("Adatok · %1").arg(item.label);
  }
  return QStringLiteral("Adatok · Törzsadatok");
}

bool WorkspacePages::create_in_shown_section() {
  // An empty stack has a null current widget, which would equal the null pointer of an unbuilt
  // page. The pointer tests before each comparison rule that match out.
  QWidget* shown = parts_.pages->currentWidget();
  // The data center answers with an optional: an empty one means that nothing came of the command
  // in this section, and the caller gets false. The relationships page below reports true whatever
  // create_rule leads to.
  if (data_center_ && shown == data_center_) return data_center_->create_in_current_section().has_value();
  if (relationships_workspace_ && shown == relationships_workspace_) {
    relationships_workspace_->create_rule();
    return true;
  }
  // Any other page has no entry to create here; the caller learns that from false and can decide
  // what the New command does instead.
  return false;
}

void WorkspacePages::refresh_lesson_cards() {
  // Before the data center is built there is no manager to refresh; building it just for this
  // would be wasted work.
  if (data_center_) data_center_->lesson_cards->refresh();
}

QWidget* WorkspacePages::build_relationships_page() {
  EditingSession& session = parts_.session;
  SessionCommands& commands = session.commands();
  // Made before the workspace, which takes it as its first argument. Both get the same rule
  // service state, check service and rule edits of the session, so edits made in either work on
  // one set of data.
  relationships_page_ = new RelationshipsPage(commands.rule_service(), parts_.project_service,
                                              &commands.check_service(), &session.rule_edits(),
                                              feedback_.interactive_prompts());
  relationships_workspace_ = new RelationshipsWorkspace(relationships_page_, commands.conflict_group_service(),
                                                        parts_.project_service, &commands.check_service(),
                                                        &session.rule_edits(), feedback_.interactive_prompts(),
                                                        parts_.pages);
  relationships_workspace_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(relationships_workspace_, &RelationshipsWorkspace::changed, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.domain_edited(); }); });
  connect(relationships_workspace_, &RelationshipsWorkspace::lessonsRequested, this,
          [this, failure](const QStringList& card_ids) {
            feedback_.guarded(failure, [this, &card_ids] {
              // False means none of the group's cards could be shown in the timetable, and the
              // user gets a status text in place of a jump that seems to do nothing.
              if (!parts_.editor.show_lesson_cards_in_editor(
                      card_ids, QStringLiteral("A konfliktuscsoport érintett órakártyái."))) {
                feedback_.show_status(
                    QStringLiteral("A konfliktuscsoport érintett órakártyái közül egy sincs elhelyezve."), 5000);
              }
            });
          });
  connect(relationships_workspace_, &RelationshipsWorkspace::checksRequested, this,
          [this, failure](const QString& rule_id) {
            feedback_.guarded(failure, [this, &rule_id] {
              const TimetableRule* group = parts_.session.commands().project().timetable_rules.find(rule_id);
              // show_checks stands first in the condition, so the page opens even for a rule id
              // that is not found. The search text is set only when the page did open and the rule
              // exists, because the filter is the rule's name.
              if (!parts_.navigator.show_checks() || group == nullptr) return;
              checks_page()->search->setText(group->name);
            });
          });
  return relationships_workspace_;
}

void WorkspacePages::show_rule(const QString& rule_id) {
  // If the navigator refuses the change of page, the relationships page is not refreshed either,
  // so its state does not move behind the page the user is still on.
  if (!parts_.navigator.show_relationships()) return;
  relationships_workspace()->refresh(rule_id);
}

void WorkspacePages::connect_lesson_card_requests() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // The cast doubles as a test: with no editor page at this index it gives null and the request
  // stays unconnected.
  if (auto* editor = qobject_cast<TimetableEditorPage*>(parts_.pages->widget(PageNavigator::EditorIndex))) {
    connect(editor->panel(), &LessonCardPanel::manageRequested, this,
            [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_lesson_card_manager(); }); });
  }
}

void WorkspacePages::connect_lesson_card_manager(LessonCardManagerPage* manager) {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(manager, &LessonCardManagerPage::backRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_editor(); }); });
  // The manager has already caught the error and passes it on as an exception_ptr, so it is shown
  // directly and needs no guard around it.
  connect(manager, &LessonCardManagerPage::actionFailed, this,
          [this](const QString& title, std::exception_ptr error) { feedback_.show_error(title, error); });
  // The group settings of a task selection that is no A/B bundle: the dialog saves itself.
  manager->open_group_parallel_settings = [this](const QString& group_id, const QStringList& partner_ids,
                                                 QWidget* parent) {
    // This is a callback and not a signal because the manager needs an answer: true tells it that
    // the dialog was accepted. The dialog is modal over the given parent and is gone when the call
    // returns.
    GroupParallelDialog dialog(parts_.session, group_id, parent, partner_ids);
    return dialog.exec() == QDialog::Accepted;
  };
  connect_manager_lesson_commands(manager);
}

void WorkspacePages::connect_lesson_commands() {
  // A pointer, so that the slots can copy it; the commands object belongs to the parts and is
  // shared with the manager's slots, so both places run the same commands.
  LessonCardCommands* commands = &parts_.lesson_commands;
  const auto guard = [this](const QString& title, const std::function<void()>& body) {
    feedback_.guarded(title, body);
  };
  // Creating takes no id, so it cannot use command_slot, which always passes one argument on.
  const auto create = [this, commands] {
    feedback_.guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  };
  const auto edit = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem módosítható"),
                                          &LessonCardCommands::edit_lesson);
  const auto duplicate = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem másolható"),
                                               &LessonCardCommands::duplicate_lesson);
  const auto remove = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem törölhető"),
                                            &LessonCardCommands::delete_lesson);

  // Collects the shelves of the editor and the full view, so the four shelf commands are connected
  // in one loop and cannot differ between the two. The grids offer only editing and are connected
  // on their own.
  std::vector<LessonCardPanel*> panels;
  if (auto* editor = qobject_cast<TimetableEditorPage*>(parts_.pages->widget(PageNavigator::EditorIndex))) {
    panels.push_back(editor->panel());
    connect(editor->view(), &TimetableView::editRequested, this, edit);
  }
  // As with the editor, a page missing at its index is left out, and its signals remain
  // unconnected.
  if (auto* full_view = qobject_cast<FullViewPage*>(parts_.pages->widget(PageNavigator::OverviewIndex))) {
    panels.push_back(full_view->panel());
    connect(full_view->view(), &AggregateTimetableView::editRequested, this, edit);
  }
  for (LessonCardPanel* panel : panels) {
    connect(panel, &LessonCardPanel::createRequested, this, create);
    connect(panel, &LessonCardPanel::editRequested, this, edit);
    connect(panel, &LessonCardPanel::duplicateRequested, this, duplicate);
    connect(panel, &LessonCardPanel::deleteRequested, this, remove);
  }
}

// Kept apart from connect_lesson_commands because the manager comes into being with the data
// center, after the constructor has run. Single cards pass a QString and selections a QStringList,
// and the template argument of each slot has to match its signal.
void WorkspacePages::connect_manager_lesson_commands(LessonCardManagerPage* manager) {
  LessonCardCommands* commands = &parts_.lesson_commands;
  const auto guard = [this](const QString& title, const std::function<void()>& body) {
    feedback_.guarded(title, body);
  };
  connect(manager, &LessonCardManagerPage::createRequested, this, [this, commands] {
    feedback_.guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  });
  connect(manager, &LessonCardManagerPage::editRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem módosítható"),
                                &LessonCardCommands::edit_lesson));
  connect(manager, &LessonCardManagerPage::duplicateRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem másolható"),
                                &LessonCardCommands::duplicate_lesson));
  connect(manager, &LessonCardManagerPage::deleteRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem törölhető"),
                                &LessonCardCommands::delete_lesson));
  connect(manager, &LessonCardManagerPage::bulkEditRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("Az órakártyák nem módosíthatók"),
                                    &LessonCardCommands::bulk_edit_lessons));
  // The slots keep this pointer, so the task commands have to live as long as the manager's
  // connections.
  TeachingTaskCommands* tasks = &commands->teaching_tasks();
  connect(manager, &LessonCardManagerPage::createTaskRequested, this, [this, tasks](const QString& teacher_id) {
    feedback_.guarded(QStringLiteral("A tanítási feladat nem hozható létre"),
                      [&] { tasks->create_teaching_task(teacher_id); });
  });
  // Duplicating ends in a new task, so its failure is reported under the same title as a failed
  // creation.
  connect(manager, &LessonCardManagerPage::duplicateTaskRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("A tanítási feladat nem hozható létre"),
                                    &TeachingTaskCommands::duplicate_teaching_task));
  connect(manager, &LessonCardManagerPage::taskEditRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("A tanítási feladat nem módosítható"),
                                    &TeachingTaskCommands::edit_teaching_task));
  connect(manager, &LessonCardManagerPage::deleteTaskRequested, this, [this, tasks](const QStringList& ids) {
    feedback_.guarded(QStringLiteral("A tanítási feladat nem törölhető"), [&] { tasks->delete_teaching_task(ids); });
  });
  connect(manager, &LessonCardManagerPage::createStructureRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("Az órastruktúra nem hozható létre"),
                                    &TeachingTaskCommands::create_structure_from_cards));
}

}  // namespace zorvek
