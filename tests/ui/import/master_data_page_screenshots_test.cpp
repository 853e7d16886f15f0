/*
 * Renders the import pages and saves each as a picture, once per window width. A test prepares the
 * workbook and session, builds a page on the heap and passes it to capture, which puts it in a
 * window, lets Qt lay it out and saves the image. The test bodies make no expectations of their
 * own about the content.
 */
#include "tests/importing/project_fixture.h"
#include "tests/ui/import/group_class_review_fixture.h"
#include "tests/ui/import/master_data_review_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/master_data_file_page.h"
#include "ui/import/master_data_review_page.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QString screenshot_text(const char* text) { return QString::fromUtf8(text); }

// The pages as the wizard's page stack shows them, in a plain window of the wizard's widths.
class MasterDataPageScreenshots : public ::testing::TestWithParam<int> {
 protected:
  // SetUp runs before the test body, so the theme is in place before a page is constructed.
  void SetUp() override { testing::install_application_theme(); }

  // Takes over the page: the window on the stack becomes its parent and deletes it on return, so
  // callers pass a new page and must not use it afterwards. The session of the caller is still
  // alive at that point.
  void capture(QWidget* page, const QString& name) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    page->setParent(&window);
    layout->addWidget(page);
    window.resize(GetParam(), 740);
    window.show();
    // Handles the pending layout and paint events before the picture is taken.
    QApplication::processEvents();
    // The width in the name keeps the runs from writing to one file, as in
    // import_master_data_file_page_1240 and import_master_data_file_page_1440.
    testing::save_screenshot(window, QStringLiteral("%1_%2").arg(name).arg(GetParam()));
  }

  test::ReviewWorkbooks files_;
  ProjectAggregate project_ = test::school_project();
};

TEST_P(MasterDataPageScreenshots, SubjectsFilePage) {
  const auto session = files_.review(screenshot_text("Tantárgyak"),
                                     {{screenshot_text("Tantárgy neve"), screenshot_text("Tantárgy kategóriája")},
                                      {screenshot_text("Matematika"), screenshot_text("Közismereti")},
                                      {screenshot_text("Fizika"), screenshot_text("Közismereti")}},
                                     project_, SUBJECTS_V1);
  capture(new MasterDataFilePage(*session), QStringLiteral("import_master_data_file_page"));
}

TEST_P(MasterDataPageScreenshots, ClassesReviewPageWithARowToDecide) {
  // The site and the branch are added before the session is opened, so session and page start from
  // the same project.
  test::add_linked_site(project_, screenshot_text("Petőfi utcai telephely"));
  test::add_branch(project_, screenshot_text("Gimnázium"), test::first_site(project_));
  const auto session = files_.review(screenshot_text("Osztályok"),
                                     {{screenshot_text("Osztály neve"), screenshot_text("Évfolyam")},
                                      {screenshot_text("9.a"), screenshot_text("9. évfolyam")},
                                      {screenshot_text("9.b"), screenshot_text("9. évfolyam")},
                                      {screenshot_text("10.a"), screenshot_text("10. évfolyam")}},
                                     project_, CLASSES_V1);
  capture(new MasterDataReviewPage(*session, project_), QStringLiteral("import_master_data_review_page"));
}

TEST_P(MasterDataPageScreenshots, GroupsReviewPageInTheAutomaticPhase) {
  testing::GroupReviewSchool school({screenshot_text("9.a angol 1"), screenshot_text("9.a angol 2"), screenshot_text("9.A/B német"), screenshot_text("Szakkör"), screenshot_text("Kórus")});
  capture(new MasterDataReviewPage(*school.session, school.project), QStringLiteral("import_master_data_groups_review_page"));
}

// Each width runs every test of the suite, so three tests give six pictures.
INSTANTIATE_TEST_SUITE_P(Widths, MasterDataPageScreenshots, ::testing::Values(1240, 1440));

}  // namespace
}  // namespace zorvek
