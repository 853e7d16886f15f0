// A new project: the earlier recovery snapshot settled, the open project's unsaved changes
// settled, then the new project installed without a file and its recovery snapshot written.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "data/project_factory.h"
#include "domain/errors.h"
#include "domain/school_year.h"
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/background_work.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui_system/components/action_toolbar.h"

#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace zorvek {

namespace {

const QString NOT_CREATED = QStringLiteral("Az új projekt nem hozható létre");

// Runs one screen of the new-project flow in the window's page stack: the page stays current
// while it runs, then leaves the stack; the previous page comes back unless `keep_page`.
template <class Screen>
int run_in_page_stack(MainWindow& window, Screen& screen, bool keep_page) {
  QStackedWidget* pages = window.pages();
  const int previous = pages->currentIndex();
  // Set before the page shows, so the window keeps its status bar hidden from the first paint.
  window.set_wizard_workspace(&screen);
  const int index = pages->addWidget(&screen);
  pages->setCurrentIndex(index);
  const QMetaObject::Connection stay = QObject::connect(pages, &QStackedWidget::currentChanged, &screen, [pages, &screen] {
    if (pages->currentWidget() != &screen) pages->setCurrentWidget(&screen);
  });
  if constexpr (requires { screen.apply_width_mode(0); }) screen.apply_width_mode(pages->width());
  const int result = screen.exec();
  QObject::disconnect(stay);
  window.set_wizard_workspace(nullptr);
  pages->removeWidget(&screen);
  if (!keep_page) pages->setCurrentIndex(previous);
  return result;
}

// The new-project wizard: the start workspace's basics, then the step wizard on the draft
// built there. Nothing when the user cancels either of them; the project is not yet checked
// against the window's state.
std::optional<ProjectAggregate> project_from_wizard(MainWindow& window) {
  window.setProperty("interactive_prompts", window.interactive_prompts());
  const bool toolbar_shown = window.toolbar() && window.toolbar()->isVisible();
  if (window.toolbar()) window.toolbar()->hide();
  window.statusBar()->hide();
  std::optional<ProjectAggregate> created;
  {
    NewProjectStartWorkspace start(window.pages(), true);
    if (run_in_page_stack(window, start, false) == QDialog::Accepted && start.result_draft) {
      std::vector<int> steps = start.detailed_steps;
      ProjectWizardWorkspace wizard(window.pages(), {.draft = *start.result_draft,
                                                     .embedded = true,
                                                     .start_step = start.detailed_start_step,
                                                     .active_steps = std::move(steps),
                                                     .setup_options = start.selected_setup_options()});
      if (run_in_page_stack(window, wizard, false) == QDialog::Accepted) created = wizard.result_project;
    }
  }
  window.statusBar()->show();
  if (toolbar_shown) window.toolbar()->show();
  return created;
}

// The way back to data loading after the wizard: the data center's "Importközpont".
const QString LATER_ROUTE = QStringLiteral("Később: Adatok → Importközpont");

// After the wizard's project opened: how its data will be loaded. Cancelling stays on the
// editor.
void follow_data_path(MainWindow& window) {
  NewProjectStartWorkspace data(window.pages(), true, true);
  if (run_in_page_stack(window, data, false) != QDialog::Accepted || !data.selected_mode) return;
  const QString mode = *data.selected_mode;
  if (mode == u"ttf") {
    // The picker stays a page while the import runs: a cancelled or refused import returns to it.
    QStackedWidget* pages = window.pages();
    pages->addWidget(&data);
    pages->setCurrentWidget(&data);
    const bool imported = window.import_flows().open_teaching_assignments_import(std::nullopt, false, &data);
    pages->removeWidget(&data);
    window.show_editor();
    if (!imported) {
      window.statusBar()->showMessage(
          QStringLiteral("A projektalap elkészült, a TTF kiválasztása megszakadt · %1").arg(LATER_ROUTE), 7000);
    }
    return;
  }
  // The other path, "quick", is the import center's guided entry, one data type at a time.
  window.page_navigator().show_import_center();
  window.import_flows().import_center()->show_start_path(mode);
  const ManualImportJourney& journey = *window.import_flows().import_center()->manual_journey;
  window.import_flows().show_manual_step_status(journey.current_step() + 1, journey.current_title());
}

}  // namespace

ProjectAggregate MainWindow::blank_candidate() const {
  return blank_project(QStringLiteral("Saját intézmény"), QStringLiteral("Új projekt"), default_school_year(today_()));
}

bool MainWindow::prepare_recovery_for_new_project() {
  const RecoveryStore& recovery = *project_service_->recovery_store();
  if (!recovery.exists()) return true;
  QString snapshot_id;
  try {
    snapshot_id = recovery.load().metadata.id;
  } catch (...) {
    show_error(QStringLiteral("Az új projekt nem indítható"), std::current_exception());
    return false;
  }
  // The open project's own snapshot is settled together with its unsaved changes.
  if (has_active_project_ && project_service_->dirty() && snapshot_id == project_service_->project().metadata.id) {
    return true;
  }
  if (!interactive_prompts_) {
    show_status(
        QStringLiteral("Az új projekt előtt állítsd vissza vagy vesd el a korábbi helyreállítási pillanatképet."),
        8000);
    return false;
  }
  switch (dialogs_.recovery(this)) {
    case RecoveryDecision::Restore:
      restore_recovery();
      return false;
    case RecoveryDecision::Discard:
      return discard_recovery(false);
    case RecoveryDecision::Cancel:
      return false;
  }
  return false;
}

bool MainWindow::activate_new_project(const ProjectAggregate& candidate) {
  try {
    project_service_->validate_candidate(candidate);
  } catch (...) {
    show_error(NOT_CREATED, std::current_exception());
    return false;
  }
  const std::optional<QString> replaced_id =
      has_active_project_ ? std::optional(project_service_->project().metadata.id) : std::nullopt;
  if (has_active_project_ && !confirm_unsaved()) return false;
  try {
    const RecoveryStore& recovery = *project_service_->recovery_store();
    if (recovery.exists()) {
      // Only the snapshot of the project being replaced may go without the user's word.
      const QString snapshot_id = recovery.load().metadata.id;
      if (!replaced_id || snapshot_id != *replaced_id || !recovery.clear_if_project(*replaced_id)) {
        throw PersistenceError(QStringLiteral(
            "A korábbi helyreállítási pillanatkép nem oldható fel biztonságosan. Állítsd vissza vagy vesd el az "
            "új projekt létrehozása előtt."));
      }
    }
    project_service_->replace_with_new_project(candidate);
  } catch (...) {
    show_error(NOT_CREATED, std::current_exception());
    return false;
  }
  has_active_project_ = true;
  forget_automatic_planning();
  // A new project gets its first class as the default view once it has one.
  editor_->project_created(project_service_->project().metadata.id);
  return true;
}

bool MainWindow::new_project(const std::optional<ProjectAggregate>& candidate) {
  if (background_work_->refuse_while_running() || refuse_during_planning_run()) return false;
  if (!prepare_recovery_for_new_project()) return false;
  std::optional<ProjectAggregate> project = candidate;
  bool from_wizard = false;
  if (!project && interactive_prompts_) {
    // One wizard at a time: a second request returns to the one that runs.
    if (wizard_workspace_) {
      pages_->setCurrentWidget(wizard_workspace_);
      return false;
    }
    project = project_from_wizard(*this);
    if (!project) return false;
    from_wizard = true;
  }
  if (!project) {
    try {
      project = blank_candidate();
    } catch (...) {
      show_error(NOT_CREATED, std::current_exception());
      return false;
    }
  }
  if (!activate_new_project(*project)) return false;
  update_project_header();
  // The new project has no file: its recovery snapshot is written at once.
  autosave_timer_->stop();
  perform_autosave();
  show_editor();
  show_status(QStringLiteral("Új, még nem mentett projekt létrehozva"), 0);
  if (from_wizard) follow_data_path(*this);
  return true;
}

}  // namespace zorvek
