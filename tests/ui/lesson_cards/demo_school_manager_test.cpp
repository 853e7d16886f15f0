// The lesson-card manager page over the shipped demonstration schools, on both screens and compact.
#include "application/project/demo_catalog.h"
#include "editing_session/lesson_card_manager_model.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/page_headers.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QScrollArea>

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

// The window's header, status bar and frame take this much of a screen's height from a page.
constexpr int WINDOW_CHROME_HEIGHT = 120;

// Each school on a 1366 × 768 and on a full HD screen, with one card and with two rows chosen:
// every text and column header readable, no two buttons (those of the details panel above all)
// over each other.
TEST(DemoSchoolManager, EachSchoolIsReadableOnBothScreens) {
  testing::install_application_theme();
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    DemoManager demo(descriptor);
    ASSERT_TRUE(demo.loaded()) << "the build writes demo-projects beside the program";
    LessonCardManagerPage& page = *demo.page;
    ASSERT_GT(page.model->rowCount(), 1);
    // As the data center shows it: without the page's own heading and way back.
    page.heading->hide();
    page.back_button->hide();
    page.show();
    const auto lay_out = [&page](QSize screen) {
      page.resize(screen.width(), screen.height() - WINDOW_CHROME_HEIGHT);
      page.apply_width_mode(screen.width());
    };
    QItemSelectionModel* selection = page.table->selectionModel();
    for (const bool card_view : {false, true}) {
      page.filters->view_mode->setCurrentIndex(page.filters->view_mode->findData(card_view ? QStringLiteral("cards")
                                                                         : QStringLiteral("tasks")));
      const QString view = card_view ? QStringLiteral("cards") : QStringLiteral("tasks");
      selection->setCurrentIndex(page.model->index(0, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      testing::check_page_at_screen_sizes(page, QStringLiteral("lesson_card_manager_%1_%2_one").arg(descriptor.key, view),
                                          lay_out);
      // A multi-row selection shows the selection bar.
      selection->select(page.model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      testing::check_page_at_screen_sizes(page, QStringLiteral("lesson_card_manager_%1_%2_two").arg(descriptor.key, view),
                                          lay_out);
    }
    for (const QSize screen : testing::SCREEN_SIZES) {
      lay_out(screen);
      EXPECT_FALSE(page.is_compact()) << screen.width();
      EXPECT_FALSE(page.details->scroll->isHidden()) << "the details stand beside the table";
    }
    // Below 1366 px the details move into a drawer.
    page.resize(1280, 760);
    page.apply_width_mode(1280);
    EXPECT_TRUE(page.is_compact());
    QCoreApplication::processEvents();
    testing::save_screenshot(page, QStringLiteral("lesson_card_manager_%1_compact").arg(descriptor.key));
  }
}

}  // namespace
}  // namespace zorvek
