#pragma once

#include "ui/main_window/main_window.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui_system/components/buttons.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace zorvek::testing {

// Plays the user through the new-project flow that the window runs next: the start
// workspace's basics with the given institution, then `finish` on the step wizard (Create
// unless given).
inline void drive_new_project_wizard(MainWindow& window, const QString& institution,
                                     std::function<void(ProjectWizardWorkspace&)> finish = {}) {
  auto* timer = new QTimer(&window);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, institution, finish] {
    QWidget* page = window.wizard_workspace();
    if (auto* start = qobject_cast<NewProjectStartWorkspace*>(page); start && !start->isHidden()) {
      if (institution.isEmpty()) {
        timer->deleteLater();
        timer->stop();
        start->cancel_button()->click();
        return;
      }
      start->institution_field()->setText(institution);
      start->primary_button()->click();
    } else if (auto* wizard = qobject_cast<ProjectWizardWorkspace*>(page); wizard && !wizard->isHidden()) {
      timer->stop();
      timer->deleteLater();
      if (finish) {
        finish(*wizard);
      } else {
        wizard->create();
      }
    }
  });
  timer->start();
}

}  // namespace zorvek::testing
