// The output pages among the workspace pages: built over the open project's snapshot, wired to
// the output flows, and shown with a fresh snapshot.
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "ui/output/output_center_page.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/printing_center_page.h"
#include "ui/shell/export_wizard_flow.h"
#include "ui/shell/output_flows.h"
#include "ui/shell/print_center_output.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

namespace zorvek {

// Built anew at each call from the project, the grid's selected profile and the unsaved-changes
// flag, so a caller that keeps the result keeps the state of that moment. The view type is the
// first half of the editor's selection: a pair starting with "teacher" gives "teacher", and no
// selection gives "class".
ExportSnapshot WorkspacePages::export_snapshot() const {
  const std::optional<std::pair<QString, QString>> context = parts_.editor.timetable_selection_context();
  return build_export_snapshot(parts_.project_service.project(),
                               {.selected_profile_id = parts_.session.grid().view().schedule_profile_id,
                                .dirty = parts_.project_service.dirty(),
                                .current_view_type = context ? context->first : QStringLiteral("class")});
}

OutputCenterPage* WorkspacePages::built_output_center() const {
  // Null until the page is stored, and null again once it is destroyed, because the field is a
  // `QPointer`. The cast is unchecked, so the field may hold nothing but an `OutputCenterPage`. It
  // also needs the full type, which the header only declares.
  return static_cast<OutputCenterPage*>(output_center_.data());
}

OutputCenterPage* WorkspacePages::output_center() {
  // Unlike `built_output_center()`, this may build the page. The index and the cast type must stay
  // paired, as nothing checks them at run time.
  return static_cast<OutputCenterPage*>(parts_.navigator.lazy_page(PageNavigator::OutputCenterIndex));
}

PrintingCenterPage* WorkspacePages::printing_center() {
  return static_cast<PrintingCenterPage*>(parts_.navigator.lazy_page(PageNavigator::PrintingCenterIndex));
}

// Uses the building accessor, so a focus request also creates the page when it is missing.
void WorkspacePages::focus_printing_center() { printing_center()->setFocus(); }

QWidget* WorkspacePages::build_output_center_page() {
  // The providers are callbacks, not values: the page asks through them when it needs data and so
  // gets the project as it is then, not as it was at construction. They hold `this`, so the page
  // must not call them after this object is gone.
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
            // The ids and the message are captured by reference and are valid only while the
            // signal is being delivered.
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
  // Starts with empty options; `refresh_output_page(true)` fills them in from a snapshot.
  auto* page = new PrintingCenterPage({}, {}, parts_.pages);
  // A refused request is shown on the page itself, which stays usable.
  connect(page, &PrintingCenterPage::outputRequested, this, [this](ExportKind kind, const PrintCenterRequest& request) {
    parts_.output_flows.print_center().execute(kind, request);
  });
  page->apply_width_mode(parts_.window_width());
  return page;
}

void WorkspacePages::refresh_output_page(bool print) {
  // One snapshot feeds the whole refresh, so the options and the context lists below describe the
  // same state of the project.
  const ExportSnapshot snapshot = export_snapshot();
  if (print) {
    PrintingCenterPage* printing = printing_center();
    printing->refresh(export_options(snapshot).first, print_context_options(snapshot), true);
    // Comes after the refresh, since a default can be chosen only from options already filled in.
    printing->ensure_default_selection();
  } else {
    parts_.output_flows.refresh_output_center(snapshot);
  }
}

void WorkspacePages::refresh_shown_output_center() {
  // The page is tested for null first, because a missing page would otherwise equal the null
  // current widget of an empty stack. A hidden page costs no snapshot after an edit;
  // `refresh_output_page(false)` can bring it up to date later.
  if (output_center_ && parts_.pages->currentWidget() == output_center_) {
    parts_.output_flows.refresh_output_center(export_snapshot());
  }
}

}  // namespace zorvek
