// What the window asks of the automatic planning page around project replacement, leaving the
// page and closing: the page is built on first use, so each of those calls does nothing
// before.
#include "ui/shell/main_window.h"
#include "ui/planning/automatic_planning_workspace.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QStatusBar>

namespace zorvek {

namespace {

AutomaticPlanningWorkspace* built_planning_page(const QPointer<QWidget>& page) {
  return qobject_cast<AutomaticPlanningWorkspace*>(page.data());
}

}  // namespace

bool MainWindow::automatic_planning_runs() const {
  const AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_);
  return planning && planning->has_active_workers();
}

void MainWindow::forget_automatic_planning() {
  if (AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_)) {
    planning->cancel_and_forget();
  }
}

bool MainWindow::shut_down_automatic_planning() {
  AutomaticPlanningWorkspace* planning = built_planning_page(automatic_planning_workspace_);
  if (!planning) return true;
  const bool running = planning->has_active_workers();
  if (running) {
    // Stopping a run holds the window for a moment: the planner is told why it has not gone,
    // painted now, as the wait keeps the event loop from doing it.
    show_status(QStringLiteral("Az automatikus tervezés leállítása…"), 0);
    statusBar()->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  const auto restore_cursor = qScopeGuard([running] {
    if (running) QGuiApplication::restoreOverrideCursor();
  });
  if (planning->shutdown_workers()) return true;
  show_status(QStringLiteral("Az automatikus tervezés leállítása még tart. Próbáld újra a bezárást."), 6000);
  return false;
}

}  // namespace zorvek
