// The lesson-card manager page over the shipped demonstration schools, wide and compact.
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "models/lesson_card_manager_model.h"
#include "models/prototype_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

QString built_demo_folder() {
  QDir folder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
  do {
    if (folder.exists(QStringLiteral("demo-projects"))) return folder.absoluteFilePath(QStringLiteral("demo-projects"));
  } while (folder.cdUp());
  return {};
}

struct DemoManager {
  explicit DemoManager(const DemoDescriptor& descriptor) {
    const QString folder_path = built_demo_folder();
    if (folder_path.isEmpty()) return;
    ProjectAggregate project = repository->load(QDir(folder_path).absoluteFilePath(descriptor.filename));
    service = std::make_unique<ProjectService>(repository, recovery, std::move(project));
    session = std::make_unique<PrototypeSession>(*service, PendingWeekSelector{}, false);
    page = std::make_unique<LessonCardManagerPage>(*session);
  }

  bool loaded() const { return page != nullptr; }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  std::unique_ptr<ProjectService> service;
  std::unique_ptr<PrototypeSession> session;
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
