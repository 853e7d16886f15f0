// The shown main window with the program's own import center and import wizard; only the file
// dialog is answered by the test. The suite runs offscreen like the others and once more on a
// virtual X display (import_center_under_xvfb.sh).
#include "application/project/project_service.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_page.h"
#include "ui/data/teacher_table_model.h"
#include "ui/data/teachers_page.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "ui/import/import_center_page.h"
#include "ui/import/import_source_card.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/workspace_pages.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/wizard_bars.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zorvek::testing {
namespace {

using ImportCenterInTheRealWindow = WindowFixture;
using test::write_xlsx;

void write_teachers(const QString& path, int rows) {
  std::vector<QStringList> table{{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító"),
                                  QStringLiteral("Munkakör")}};
  for (int row = 1; row <= rows; ++row) {
    table.push_back({QStringLiteral("Importált Tanár %1").arg(row), QStringLiteral("%1").arg(7100000000LL + row),
                     QStringLiteral("tanár")});
  }
  write_xlsx(path, {{.name = QStringLiteral("Tanárok"), .rows = table}});
}

// Runs `step` as soon as `ready` answers true, polling the event loop of whatever dialog or
// overlay is running then.
void when(std::function<bool()> ready, std::function<void()> step) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ready = std::move(ready), step = std::move(step)] {
    if (!ready()) return;
    timer->stop();
    timer->deleteLater();
    step();
  });
  timer->start();
}

bool contains_teacher(const TeachersPage& page, const QString& name) {
  const QAbstractItemModel* model = page.model;
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      if (model->index(row, column).data().toString() == name) return true;
    }
  }
  return false;
}

TEST_F(ImportCenterInTheRealWindow, ALongImportCancelledHalfwayChangesNothingAndAFullOneFillsTheDataCenter) {
  // Prompts on: the program's own wizard opens as a modal dialog over the shown window.
  MainWindow& window = make_window(true);
  answers_.imports = standard_import_dialogs();
  window.resize(1500, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ASSERT_TRUE(window.page_navigator().show_import_center());
  ImportSourceCard* teachers_card = window.import_flows().import_center()->source_cards[0];
  const ProjectAggregate before = service_->project();

  // A workbook large enough that its inspection is still running when cancel is pressed.
  const QString long_workbook = path(QStringLiteral("sok-tanar.xlsx"));
  write_teachers(long_workbook, 60'000);
  answers_.files.push_back(long_workbook);
  bool overlay_seen = false;
  when([&] { return window.findChild<ZorvekBusyOverlay*>() != nullptr; },
       [&] {
         overlay_seen = true;
         window.findChild<ZorvekBusyOverlay*>()->cancel_button->click();
       });
  teachers_card->button->click();
  EXPECT_TRUE(overlay_seen);
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Az import megszakítva; a projekt változatlan maradt."));
  EXPECT_EQ(service_->project(), before);
  EXPECT_EQ(window.findChild<ImportWizardDialog*>(), nullptr) << "no wizard after a cancelled inspection";

  const QString workbook = path(QStringLiteral("tanarok.xlsx"));
  write_teachers(workbook, 3);
  answers_.files.push_back(workbook);
  bool wizard_seen = false;
  const auto wizard = [] { return qobject_cast<ImportWizardDialog*>(QApplication::activeModalWidget()); };
  when([&] { return wizard() != nullptr && wizard()->isVisible(); },
       [&] {
         ImportWizardDialog* dialog = wizard();
         wizard_seen = true;
         dialog->footer->next_button->click();
         dialog->footer->create_button->click();  // commits
         dialog->footer->create_button->click();  // closes
       });
  teachers_card->button->click();
  EXPECT_TRUE(wizard_seen) << window.host().last_notice().toStdString();
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Sikeres import: 3 létrehozva, 0 frissítve, 0 kapcsolva."));

  window.import_flows().open_imported_data_section(QStringLiteral("teachers"));
  EXPECT_EQ(window.pages()->currentWidget(), window.workspace_pages().data_center());
  for (int row = 1; row <= 3; ++row) {
    EXPECT_TRUE(contains_teacher(*window.workspace_pages().data_center()->teachers_page,
                                 QStringLiteral("Importált Tanár %1").arg(row)));
  }
}

}  // namespace
}  // namespace zorvek::testing
