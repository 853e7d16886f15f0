// The workspace pages built on first use: the page for each lazy index, the checks page and the
// planning page with their jumps wired to the editor, and the planning page's part in replacing
// the project and closing.
#include "ui/shell/workspace_pages.h"

#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "ui/data/data_center_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/output/output_center_page.h"
#include "ui/output/printing_center_page.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/parallel_connection_overview_dialog.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/import_flows.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/window_feedback.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QStackedWidget>

#include <stdexcept>

namespace zorvek {

namespace {

AutomaticPlanningWorkspace* built_planning_page(const QPointer<QWidget>& page) {
  return qobject_cast<AutomaticPlanningWorkspace*>(page.data());
}

}  // namespace

WorkspacePages::WorkspacePages(WindowFeedback& feedback, WorkspacePagesParts parts)
    : feedback_(feedback), parts_(std::move(parts)) {
  connect_lesson_card_requests();
  connect_lesson_commands();
  parts_.navigator.serve_pages_from(*this);
}

void WorkspacePages::refresh_start_center() { parts_.start_center.refresh(parts_.project_service.project_open()); }

ImportCenterPage* WorkspacePages::import_center() { return parts_.import_flows.import_center(); }

void WorkspacePages::editor_shown() {
  parts_.editor_page->panel()->reset_category_filter();
  parts_.editor_page->drawer_panel()->reset_category_filter();
  parts_.editor.clear_all_timetable_selections();
}

bool WorkspacePages::open_full_view() { return parts_.editor.open_full_timetable_view(); }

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
      throw std::logic_error("the page is not built on first use");
  }
}

DataCenterPage* WorkspacePages::data_center() {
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
  if (output_center_) static_cast<OutputCenterPage*>(output_center_.data())->apply_width_mode(window_width);
  if (printing_center_) static_cast<PrintingCenterPage*>(printing_center_.data())->apply_width_mode(window_width);
}

ChecksPage* WorkspacePages::build_checks_page() {
  checks_page_ = new ChecksPage(parts_.session.commands().check_service(), parts_.pages);
  checks_page_->set_interactive_prompts(feedback_.interactive_prompts());
  checks_page_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(checks_page_, &ChecksPage::jumpRequested, this, [this, failure](const CheckIssue& issue) {
    feedback_.guarded(failure, [this, issue] {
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
      if (parts_.session.commands().project().lesson_cards.contains(entity_id)) {
        parts_.navigator.show_lesson_card_manager();
      } else {
        parts_.navigator.show_data_center();
        show_master_data_entity(entity_id);
      }
    });
  });
  return checks_page_;
}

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
      ParallelConnectionOverviewDialog dialog(parts_.session, workspace);
      connect(&dialog, &ParallelConnectionOverviewDialog::navigationRequested, this,
              [this](const QString& kind, const QString& id) {
                run_guarded("MainWindow::parallel_overview_rule", [&] {
                  if (kind == u"rule") show_rule(id);
                });
              });
      dialog.exec();
    });
  });
}

bool WorkspacePages::planning_runs() const {
  const AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_);
  return planning && planning->has_active_workers();
}

void WorkspacePages::forget_planning() {
  if (AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_)) {
    planning->cancel_and_forget();
  }
}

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
  const auto restore_cursor = qScopeGuard([running] {
    if (running) QGuiApplication::restoreOverrideCursor();
  });
  if (planning->shutdown_workers()) return true;
  feedback_.show_status(QStringLiteral("Az automatikus tervezés leállítása még tart. Próbáld újra a bezárást."), 6000);
  return false;
}

}  // namespace zorvek
