// The output pages in the window: built on first use over the window's providers, wired to
// the output flows, and shown with a fresh snapshot.
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "ui/output/output_center_page.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/printing_center_page.h"
#include "ui/shell/main_window.h"
#include "ui/shell/output_flows.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/event_guard.h"

#include <QAction>
#include <QStackedWidget>

namespace zorvek {

// Reads project, session and editor selection at the moment of the call, so callers needing one
// consistent state should take a single snapshot and pass it on. The view type is "class" while
// there is no editor or no selection.
ExportSnapshot MainWindow::export_snapshot() const {
  const std::optional<std::pair<QString, QString>> context =
      editor_ ? editor_->timetable_selection_context() : std::nullopt;
  return build_export_snapshot(project_service_->project(),
                               {.selected_profile_id = session_->view().schedule_profile_id,
                                .dirty = project_service_->dirty(),
                                .current_view_type = context ? context->first : QStringLiteral("class")});
}

// The page does not hold the project itself: it asks the window through the providers, each call
// giving the current state. Its requests come back as signals and are passed to output_flows_ or
// the editor. The stack is its parent and so owns it.
QWidget* MainWindow::build_output_center_page() {
  auto* page = new OutputCenterPage(
      OutputCenterProviders{
          .snapshot = [this] { return export_snapshot(); },
          .preflight =
              [this](const QDate& start, const QDate& end, const QString& profile_id) {
                // output_flows_ is read when the page asks, not when the page is built, so it has
                // to exist by the first readiness check.
                return output_flows_->output_center_preflight(start, end, profile_id);
              },
          .check_state = [this]() -> std::optional<ProjectCheckState> {
            return session_->check_service().check_state();
          }},
      pages_);
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // A refused request is shown on the page itself, which stays usable.
  connect(page, &OutputCenterPage::exportRequested, this,
          [this](const QDate& start, const QDate& end, bool override_blockers, const QString& profile_id) {
            output_flows_->start_kreta_export(start, end, override_blockers, profile_id);
          });
  connect(page, &OutputCenterPage::problemsRequested, this, [this, failure] { guarded(failure, [this] { show_checks(); }); });
  connect(page, &OutputCenterPage::affectedLessonsRequested, this,
          [this, failure](const QStringList& card_ids, const QString& message) {
            // The inner lambda borrows the signal's arguments, which is enough as long as guarded
            // runs it before returning.
            guarded(failure, [&] { editor_->show_export_issue_lessons(card_ids, message); });
          });
  connect(page, &OutputCenterPage::openOutputRequested, this,
          [this, failure](const QString& path) { guarded(failure, [&] { output_flows_->open_export_result(path); }); });
  connect(page, &OutputCenterPage::openOutputFolderRequested, this,
          [this, failure](const QString& path) { guarded(failure, [&] { output_flows_->open_export_result_folder(path); }); });
  connect(page, &OutputCenterPage::wizardRequested, this,
          [this, failure](ExportKind kind) { guarded(failure, [&] { output_flows_->open_export_wizard(kind); }); });
  // Later width changes reach only pages that are already built, so a new page has to take over
  // the current width here.
  page->apply_width_mode(width());
  return page;
}

// Either page may not exist yet, and a resize must not build it; hence the members are tested
// directly and not fetched through output_center() or printing_center().
void MainWindow::apply_output_width_mode(int window_width) {
  if (output_center_) static_cast<OutputCenterPage*>(output_center_.data())->apply_width_mode(window_width);
  if (printing_center_) static_cast<PrintingCenterPage*>(printing_center_.data())->apply_width_mode(window_width);
}

// Starts with empty option lists, which refresh_output_page fills from a snapshot before the page
// is of use.
QWidget* MainWindow::build_printing_center_page() {
  auto* page = new PrintingCenterPage({}, {}, pages_);
  // A refused request is shown on the page itself, which stays usable.
  connect(page, &PrintingCenterPage::outputRequested, this,
          [this](ExportKind kind, const PrintCenterRequest& request) {
            output_flows_->execute_print_center_request(kind, request);
          });
  page->apply_width_mode(width());
  return page;
}

// Printing is disabled only while the printing center is the current page. The result depends on
// the page shown at the time of the call, so this has to run again after each page change.
void MainWindow::sync_print_action() {
  action_print_->setEnabled(!printing_center_ || pages_->currentWidget() != printing_center_);
}

// Goes through the navigator's lazy page, so asking for it can build it. The unchecked cast relies
// on OutputCenterIndex being registered with build_output_center_page.
OutputCenterPage* MainWindow::output_center() {
  return static_cast<OutputCenterPage*>(page_navigator_->lazy_page(OutputCenterIndex));
}

PrintingCenterPage* MainWindow::printing_center() {
  return static_cast<PrintingCenterPage*>(page_navigator_->lazy_page(PrintingCenterIndex));
}

// Loads the chosen output page from one new snapshot. For printing, the options have to be in
// place before ensure_default_selection, which would otherwise have nothing to choose from.
void MainWindow::refresh_output_page(bool print) {
  const ExportSnapshot snapshot = export_snapshot();
  if (print) {
    PrintingCenterPage* printing = printing_center();
    printing->refresh(export_options(snapshot).first, print_context_options(snapshot), true);
    printing->ensure_default_selection();
  } else {
    output_flows_->refresh_output_center(snapshot);
  }
}

// Tests first that the output center is built and on screen, so that changes made on other pages
// do not cost a snapshot. A hidden page keeps its old content until it is refreshed on being
// shown.
void MainWindow::refresh_shown_output_center() {
  if (output_center_ && pages_->currentWidget() == output_center_) {
    output_flows_->refresh_output_center(export_snapshot());
  }
}

}  // namespace zorvek
