// The wrapping row: one row where the width holds every item, more rows where it does not, and
// a height that follows the width.
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/flow_layout.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(FlowLayout, WrapsWhereOneRowDoesNotFitAndGrowsInHeight) {
  testing::install_application_theme();
  QWidget host;
  auto* flow = new FlowLayout(&host, 8, 6);
  QList<QPushButton*> buttons;
  for (const char* text : {"Tömeges szerkesztés", "Struktúra létrehozása kijelölt kártyákból", "Párhuzamosan tartandó",
                           "Kiválasztás törlése"}) {
    buttons << new QPushButton(QString::fromUtf8(text), &host);
    flow->addWidget(buttons.back());
  }
  const int one_row = flow->sizeHint().width();
  host.resize(one_row, flow->heightForWidth(one_row));
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  for (const QPushButton* button : buttons) EXPECT_EQ(button->y(), buttons.front()->y());
  const int row_height = flow->heightForWidth(one_row);

  const int narrow = one_row / 2;
  EXPECT_GT(flow->heightForWidth(narrow), row_height);
  host.resize(narrow, flow->heightForWidth(narrow));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_GT(buttons.back()->y(), buttons.front()->y());
  EXPECT_EQ(testing::overlapping_buttons(host), QStringList());
  EXPECT_EQ(testing::clipped_texts(host), QStringList());

  // A hidden item takes no room.
  buttons[1]->hide();
  EXPECT_LT(flow->sizeHint().width(), one_row);
}

}  // namespace
}  // namespace zorvek
