// The master-data wizard over a groups sheet keeps the live summary beside its summary and
// result steps.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/ui/import/group_class_review_fixture.h"
#include "tests/ui/import/import_wizard_test_support.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui_system/components/banners.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Gives both group rows of a small school a class, hands the review session to a wizard and walks
// one step forward and back to see when the live summary is visible. The classes have to be set
// first, because the session is moved into the dialog and `school.session` is not to be used after
// that. The panel is hidden on the review step, shown on step 2 and hidden again after going back.
TEST(ImportWizardGroups, TheLiveSummaryShowsFromTheSummaryStepOfAGroupsImport) {
  testing::GroupReviewSchool school({QStringLiteral("9.a angol 1"), QStringLiteral("9.b német")});
  school.session->set_group_classes_for_rows({testing::group_row(0)}, {school.class_9a});
  school.session->set_group_classes_for_rows({testing::group_row(1)}, {school.class_9b});
  auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService projects(repository,
                          std::make_shared<RecoveryStore>(repository, school.folder.filePath(QStringLiteral("recovery"))),
                          school.project);
  ImportWizardDialog wizard(projects, QString(), std::nullopt, std::move(*school.session), nullptr, false, false, false,
                            testing::contract_pages());
  wizard.show();
  QApplication::processEvents();
  EXPECT_FALSE(wizard.live->isVisible());
  wizard.next();
  ASSERT_EQ(wizard.current_step(), 2) << wizard.mapping_error->text().toStdString();
  EXPECT_TRUE(wizard.live->isVisible());
  // Two group names went into the school, so two source rows are counted.
  EXPECT_EQ(wizard.live->rows->text(), QStringLiteral("2 forrástétel"));
  EXPECT_TRUE(wizard.live->revision->text().startsWith(QStringLiteral("Projekt: ")));
  wizard.back();
  EXPECT_FALSE(wizard.live->isVisible());
}

}  // namespace
}  // namespace zorvek
