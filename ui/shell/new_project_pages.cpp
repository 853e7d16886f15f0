// The new-project screens as pages of the window's stack: the start workspace, the step
// wizard and the choice of how the new project's data will be loaded.
#include "ui/shell/new_project_pages.h"

#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/guided_manual_entry.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/page_navigator.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui_system/components/action_toolbar.h"

#include <QMainWindow>
#include <QStackedWidget>
#include <QStatusBar>

namespace zorvek {

namespace {

// Runs one screen of the new-project flow in the window's page stack: the page stays current
// while it runs, then leaves the stack; the previous page comes back unless `keep_page`.
template <class Screen>
int run_in_page_stack(const NewProjectWindow& window, Screen& screen, bool keep_page) {
  QStackedWidget* pages = &window.pages;
  const int previous = pages->currentIndex();
  // Set before the page shows, so the window keeps its status bar hidden from the first paint.
  window.page_navigator.set_wizard_workspace(&screen);
  const int index = pages->addWidget(&screen);
  pages->setCurrentIndex(index);
  const QMetaObject::Connection stay = QObject::connect(pages, &QStackedWidget::currentChanged, &screen, [pages, &screen] {
    if (pages->currentWidget() != &screen) pages->setCurrentWidget(&screen);
  });
  if constexpr (requires { screen.apply_width_mode(0); }) screen.apply_width_mode(pages->width());
  const int result = screen.exec();
  QObject::disconnect(stay);
  window.page_navigator.set_wizard_workspace(nullptr);
  pages->removeWidget(&screen);
  if (!keep_page) pages->setCurrentIndex(previous);
  return result;
}

// The way back to data loading after the wizard: the data center's "Importközpont".
const QString LATER_ROUTE = QStringLiteral("Később: Adatok → Importközpont");

}  // namespace

std::optional<ProjectAggregate> project_from_wizard(const NewProjectWindow& window) {
  window.frame.setProperty("interactive_prompts", window.interactive_prompts);
  const bool toolbar_shown = window.toolbar && window.toolbar->isVisible();
  if (window.toolbar) window.toolbar->hide();
  window.frame.statusBar()->hide();
  std::optional<ProjectAggregate> created;
  {
    NewProjectStartWorkspace start(&window.pages, true);
    if (run_in_page_stack(window, start, false) == QDialog::Accepted && start.result_draft) {
      std::vector<int> steps = start.detailed_steps;
      ProjectWizardWorkspace wizard(&window.pages, {.draft = *start.result_draft,
                                                     .embedded = true,
                                                     .start_step = start.detailed_start_step,
                                                     .active_steps = std::move(steps),
                                                     .setup_options = start.selected_setup_options()});
      if (run_in_page_stack(window, wizard, false) == QDialog::Accepted) created = wizard.result_project;
    }
  }
  window.frame.statusBar()->show();
  if (toolbar_shown) window.toolbar->show();
  return created;
}

void follow_data_path(const NewProjectWindow& window) {
  NewProjectStartWorkspace data(&window.pages, true, true);
  if (run_in_page_stack(window, data, false) != QDialog::Accepted || !data.selected_mode) return;
  const QString mode = *data.selected_mode;
  if (mode == u"ttf") {
    // The picker stays a page while the import runs: a cancelled or refused import returns to it.
    QStackedWidget* pages = &window.pages;
    pages->addWidget(&data);
    pages->setCurrentWidget(&data);
    const bool imported = window.import_flows.open_teaching_assignments_import(std::nullopt, false, &data);
    pages->removeWidget(&data);
    window.page_navigator.show_editor();
    if (!imported) {
      window.frame.statusBar()->showMessage(
          QStringLiteral("A projektalap elkészült, a TTF kiválasztása megszakadt · %1").arg(LATER_ROUTE), 7000);
    }
    return;
  }
  // The other path, "quick", is the import center's guided entry, one data type at a time.
  window.page_navigator.show_import_center();
  window.import_flows.import_center()->show_start_path(mode);
  const ManualImportJourney& journey = *window.import_flows.import_center()->manual_journey;
  window.import_flows.guided_entry().show_step_status(journey.current_step() + 1, journey.current_title());
}

}  // namespace zorvek
