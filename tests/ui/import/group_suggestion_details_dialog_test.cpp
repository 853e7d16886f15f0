// The read-only list of the groups that one grouped class suggestion would change.
#include "ui/import/group_suggestion_details_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The dialog gets only a class label, an evidence text and the group names. The number in the
// helper line is therefore the length of the name list: five names give "5 csoportot érint", and
// the evidence follows after the dot.
TEST(GroupSuggestionDetailsDialog, SummarisesTheCountAndEvidenceAndListsEveryGroupBehindABullet) {
  const QStringList names{"9.A angol 1", "9.A angol 2", "9.A német", "9.A info 1", "9.A info 2"};
  GroupSuggestionDetailsDialog dialog(QStringLiteral("9.A"), QStringLiteral("osztálynév a csoportnévben"), names);
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.windowTitle(), "Javaslat részletei");
  EXPECT_EQ(dialog.size(), QSize(620, 460));
  EXPECT_EQ(dialog.findChild<QLabel*>("ZorvekPageTitle")->text(), "9.A");
  EXPECT_EQ(dialog.findChild<QLabel*>("ZorvekHelperText")->text(), "5 csoportot érint · osztálynév a csoportnévben");
  const auto* list = dialog.findChild<QLabel*>("GroupSuggestionDetailsList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(), "• 9.A angol 1\n• 9.A angol 2\n• 9.A német\n• 9.A info 1\n• 9.A info 2");
  // Five parts mean exactly four line breaks, so the list has no heading line and no trailing
  // break.
  EXPECT_EQ(list->text().split('\n').size(), 5);
  EXPECT_EQ(dialog.findChild<QScrollArea*>("GroupSuggestionDetailsScroll")->horizontalScrollBarPolicy(),
            Qt::ScrollBarAlwaysOff);
}

TEST(GroupSuggestionDetailsDialog, TheCloseButtonAcceptsTheDialog) {
  GroupSuggestionDetailsDialog dialog(QStringLiteral("9.A + 9.B"), QStringLiteral("évfolyam"), {"Angol"});
  dialog.show();
  QPushButton* close = nullptr;
  // The button is found by its text, so a changed caption leaves the pointer null and stops the
  // test before the click.
  for (auto* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == "Bezárás") close = button;
  }
  ASSERT_NE(close, nullptr);
  close->click();
  // QDialog::Rejected is zero, so this result shows that the button accepted the dialog and did
  // not merely hide it.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace zorvek::testing
