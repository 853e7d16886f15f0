#pragma once

#include "tests/importing/assignment_workbook_fixture.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {

// A small teaching-assignment workbook of two classes, 9.A and 9.B: a subject taught in both
// and one taught in 9.A only.
inline QString write_two_class_assignment_workbook(const QString& file) {
  test::write_assignment_workbook(
      file, {test::class_column_matrix({{QStringLiteral("9.A"), QString()}, {QStringLiteral("9.B"), QString()}},
                                       {{QStringLiteral("Kiss Anna"), QStringLiteral("Matematika"),
                                         {QStringLiteral("4"), QStringLiteral("4")}},
                                        {QStringLiteral("Nagy Béla"), QStringLiteral("Történelem"),
                                         {QStringLiteral("2"), QString()}}})});
  return file;
}

// Takes the embedded teaching-assignment wizard that the window runs next along its defaults
// (each step's continue, then "Importálás") to its result page, then hands over to
// `on_result_page` while the wizard still runs. Works beside the import flow's own event loops.
inline void drive_import_to_result_page(MainWindow& window, std::function<void()> on_result_page) {
  auto* timer = new QTimer(&window);
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, ticks, on_result_page] {
    if (++*ticks > 3000) {
      ADD_FAILURE() << "the import never reached its result page";
      timer->stop();
      timer->deleteLater();
      return;
    }
    auto* wizard = qobject_cast<ImportWizardDialog*>(window.background_work().embedded_wizard());
    if (wizard == nullptr || !wizard->isVisible() || QApplication::activeModalWidget() != nullptr) return;
    if (wizard->result_visible()) {
      timer->stop();
      timer->deleteLater();
      on_result_page();
      return;
    }
    if (wizard->current_step() < 3) {
      wizard->next();
      return;
    }
    if (wizard->confirmation->import_button->isEnabled()) {
      QTest::mouseClick(wizard->confirmation->import_button, Qt::LeftButton);
    }
  });
  timer->start();
}

}  // namespace zorvek::testing
