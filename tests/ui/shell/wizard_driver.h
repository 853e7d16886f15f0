#pragma once

#include "ui/shell/main_window.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui/wizard/start_parts.h"
#include "ui_system/components/buttons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace zorvek::testing {

// Plays the user through the new-project flow that the window runs next: the start
// workspace's basics with the given institution (cancelled when empty), then `finish` on the
// step wizard (Create unless given), then the data page's `data_path` ("quick", "ttf", or
// empty for cancelling it). `answer` may answer the start workspace's questions before it
// goes on; `on_data_page` sees the data page before its path is chosen.
inline void drive_new_project_wizard(MainWindow& window, const QString& institution,
                                     std::function<void(ProjectWizardWorkspace&)> finish = {},
                                     const QString& data_path = QStringLiteral("quick"),
                                     std::function<void(NewProjectStartWorkspace&)> answer = {},
                                     std::function<void(NewProjectStartWorkspace&)> on_data_page = {}) {
  auto* timer = new QTimer(&window);
  timer->setInterval(5);
  auto ticks = std::make_shared<int>(0);
  auto wizard_done = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, &window,
                   [&window, timer, institution, finish, data_path, answer, on_data_page, ticks, wizard_done] {
    // A flow that ends early leaves nothing ticking for long.
    if (++*ticks > 4000) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    QWidget* page = window.page_navigator().wizard_workspace();
    if (auto* start = qobject_cast<NewProjectStartWorkspace*>(page); start && !start->isHidden()) {
      if (start->stack()->currentIndex() == NewProjectStartWorkspace::DATA_PAGE) {
        timer->stop();
        timer->deleteLater();
        if (on_data_page) on_data_page(*start);
        if (data_path.isEmpty()) {
          start->cancel_button()->click();
          return;
        }
        start->path_cards().value(data_path)->button->click();
        start->primary_button()->click();
        return;
      }
      if (institution.isEmpty()) {
        timer->stop();
        timer->deleteLater();
        start->cancel_button()->click();
        return;
      }
      start->institution_field()->setText(institution);
      if (answer) answer(*start);
      start->primary_button()->click();
    } else if (auto* wizard = qobject_cast<ProjectWizardWorkspace*>(page);
               wizard && !wizard->isHidden() && !*wizard_done) {
      *wizard_done = true;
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
