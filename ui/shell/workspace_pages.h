#pragma once

#include "ui/shell/page_navigator.h"
#include "ui/shell/shutdown_participants.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QStackedWidget;
class QWidget;

namespace zorvek {

class AutomaticPlanningWorkspace;
class ChecksPage;
class DataCenterPage;
class EditingSession;
class ImportFlows;
class LessonCardCommands;
class LessonCardManagerPage;
class OutputCenterPage;
class OutputFlows;
class PrintingCenterPage;
class ProjectService;
class ProjectWorkflow;
class RelationshipsPage;
class RelationshipsWorkspace;
class TimetableEditorController;
class TimetableEditorPage;
class WindowFeedback;
struct ExportSnapshot;

namespace start_center {
class StartCenterPage;
}

// What the workspace pages are built over: the window's services and page stack, the editor,
// and the flows that carry out the pages' requests.
struct WorkspacePagesParts {
  EditingSession& session;
  ProjectService& project_service;
  QStackedWidget* pages;
  start_center::StartCenterPage& start_center;
  PageNavigator& navigator;
  TimetableEditorPage* editor_page;
  TimetableEditorController& editor;
  LessonCardCommands& lesson_commands;
  ImportFlows& import_flows;
  OutputFlows& output_flows;
  ProjectWorkflow& project_workflow;
  // The window's width, which a page takes when it is built.
  std::function<int()> window_width;
  // A change made on the relationships page counts as any other edit of the project.
  std::function<void()> domain_edited;
  // The status line painted at once, while a wait keeps the event loop from doing it.
  std::function<void()> paint_status_now;
};

// The window's workspace pages: each lazy page is built here on first use with its requests
// wired to the editor, the flows and the navigator; the pages not built yet are left alone by
// every refresh. The card shelves of the editor and the full view get their lesson commands
// when this is made. Once made, they serve the navigator's pages, and the planning page has its
// say in the shutdown.
class WorkspacePages : public QObject, public NavigatorPages, public ShutdownParticipant {
  Q_OBJECT

 public:
  WorkspacePages(WindowFeedback& feedback, WorkspacePagesParts parts);

  // Builds the page of a lazy index (std::logic_error for another index).
  QWidget* build_page(PageNavigator::PageIndex index) override;
  void refresh_start_center() override;

  // The typed pages, built on first read.
  DataCenterPage* data_center() override;
  ChecksPage* checks_page() override;
  RelationshipsPage* relationships_page();
  RelationshipsWorkspace* relationships_workspace() override;
  ImportCenterPage* import_center() override;
  OutputCenterPage* output_center() override;
  PrintingCenterPage* printing_center();
  QWidget* automatic_planning_workspace();
  // The same pages when they are built, else none.
  DataCenterPage* built_data_center() const override { return data_center_; }
  OutputCenterPage* built_output_center() const override;
  QWidget* built_printing_center() const { return printing_center_; }
  void focus_printing_center() override;

  // The editor shown again starts without filters and selections; its full view.
  void editor_shown() override;
  bool open_full_view() override;

  // The status line of the data center's section shown.
  QString data_center_status() const override;
  // The New command on the data center or the relationships page creates in the section shown;
  // false when neither of them is shown or the section shown has no create operation.
  bool create_in_shown_section();
  // A data center not built yet shows the cards as they are when it is.
  void refresh_lesson_cards();

  // The open project as the output flows and pages read it.
  ExportSnapshot export_snapshot() const override;
  // The output or printing center shows the open project as it is now.
  void refresh_output_page(bool print) override;
  // After an edit, while the output center is the current page.
  void refresh_shown_output_center();

  // The built pages follow the window's width.
  void apply_width_mode(int window_width);

  // The planning page, when built: whether its run is under way, the drop of its run, results
  // and variants of the project it saw, and its stop for closing (false when it did not stop
  // in time).
  bool planning_runs() const override;
  void forget_planning() override;
  bool shut_down_planning();
  bool agree_to_shut_down() override { return shut_down_planning(); }
  void shut_down() override {}

 private:
  ChecksPage* build_checks_page();
  QWidget* build_automatic_planning_page();
  void hook_parallel_overview(AutomaticPlanningWorkspace* workspace);
  // The data center with the lesson-card manager embedded.
  DataCenterPage* build_data_center();
  QWidget* build_relationships_page();
  void show_rule(const QString& rule_id);
  // The data center's list of the teacher, class, group, subject or room with it selected;
  // false for an id of none of them.
  bool show_master_data_entity(const QString& entity_id);
  // The card shelves' way into the lesson-card manager, the manager's own requests and the
  // lesson commands of the shelves, the week grid, the full view and the manager.
  void connect_lesson_card_requests();
  void connect_lesson_card_manager(LessonCardManagerPage* manager);
  void connect_lesson_commands();
  void connect_manager_lesson_commands(LessonCardManagerPage* manager);
  QWidget* build_output_center_page();
  QWidget* build_printing_center_page();

  WindowFeedback& feedback_;
  WorkspacePagesParts parts_;
  DataCenterPage* data_center_ = nullptr;
  ChecksPage* checks_page_ = nullptr;
  RelationshipsPage* relationships_page_ = nullptr;
  RelationshipsWorkspace* relationships_workspace_ = nullptr;
  QPointer<QWidget> output_center_;
  QPointer<QWidget> printing_center_;
  QPointer<QWidget> automatic_planning_workspace_;
};

}  // namespace zorvek
