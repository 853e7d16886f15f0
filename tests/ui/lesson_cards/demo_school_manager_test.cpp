// The lesson-card manager page over the shipped demonstration schools, wide and compact.
#include "application/project/demo_catalog.h"
#include "models/lesson_card_manager_model.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

struct DemoManager : testing::BuiltDemoSchool {
  explicit DemoManager(const DemoDescriptor& descriptor) : BuiltDemoSchool(descriptor.filename) {
    if (!session) return;
    page = std::make_unique<LessonCardManagerPage>(*session);
  }

  bool loaded() const { return page != nullptr; }

  std::unique_ptr<LessonCardManagerPage> page;
};

TEST(DemoSchoolManager, PicturesOfEachSchoolWideAndCompact) {
  testing::install_application_theme();
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    DemoManager demo(descriptor);
    ASSERT_TRUE(demo.loaded()) << "the build writes demo-projects beside the program";
    LessonCardManagerPage& page = *demo.page;
    ASSERT_GT(page.model->rowCount(), 0);
    // A multi-row selection shows the selection bar in the pictures.
    QItemSelectionModel* selection = page.table->selectionModel();
    page.resize(1600, 900);
    page.show();
    page.apply_width_mode(1600);
    selection->select(page.model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The details rows appear once the event loop has shown them.
    QCoreApplication::processEvents();
    testing::save_screenshot(page, QStringLiteral("lesson_card_manager_%1_wide").arg(descriptor.key));
    page.resize(1280, 760);
    page.apply_width_mode(1280);
    EXPECT_TRUE(page.is_compact());
    QCoreApplication::processEvents();
    testing::save_screenshot(page, QStringLiteral("lesson_card_manager_%1_compact").arg(descriptor.key));
  }
}

}  // namespace
}  // namespace zorvek
