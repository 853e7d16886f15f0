// The buttons of the program's message boxes never lie over each other, on a 1366 px and on a
// 1920 px wide screen: a box with many long answers grows up to its screen or stacks them, so a
// click always lands on the button it was aimed at.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/decision_dialogs.h"
#include "ui_system/components/message_box.h"
#include "ui/lesson_cards/lesson_command_dialogs.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/placement_decision_dialog.h"
#include "ui/timetable/placement_overlap_dialog.h"
#include "ui_system/components/dialog_localizer.h"
#include "ui_system/components/window_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {
namespace {

// What is wrong with the buttons of a shown box: pairs that intersect and buttons outside it.
QStringList button_faults(const QMessageBox& box) {
  QStringList faults;
  QList<const QAbstractButton*> shown;
  for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&box)) shown.append(button);
  }
  const auto rect_of = [&box](const QAbstractButton* button) {
    return QRect(button->mapTo(&box, QPoint(0, 0)), button->size());
  };
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (!box.rect().contains(rect_of(shown[i]))) faults << QStringLiteral("„%1” kilóg").arg(shown[i]->text());
    for (qsizetype j = i + 1; j < shown.size(); ++j) {
      if (rect_of(shown[i]).intersects(rect_of(shown[j]))) {
        faults << QStringLiteral("„%1” ∩ „%2”").arg(shown[i]->text(), shown[j]->text());
      }
    }
  }
  return faults;
}

// The delete choice of a card that belongs to a structured teaching task, with every answer.
WindowChoice structured_delete_choice() {
  WindowChoice choice{.title = QStringLiteral("Órakártya törlése"),
                      .text = QStringLiteral("Az órakártyához kapcsolódó elemeket találtunk."),
                      .informative_text = QStringLiteral("• 1 elhelyezés\n• strukturált tanítási feladat · 4 "
                                                         "órakártya törlődik")};
  for (const auto& [text, role] : {std::pair{"Kapcsolatok megmutatása", QMessageBox::ActionRole},
                                   {"Elhelyezés törlése", QMessageBox::ActionRole},
                                   {"Kizárás az órarendi elhelyezésből", QMessageBox::ActionRole},
                                   {"Kapcsolatokkal együtt törlés", QMessageBox::DestructiveRole},
                                   {"Mégse", QMessageBox::RejectRole}}) {
    choice.buttons.push_back({.text = QString::fromUtf8(text), .role = role});
  }
  choice.default_button = 4;
  return choice;
}

class ButtonOverlapTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    install_application_theme();
    install_dialog_localization(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    for (QScreen* candidate : QGuiApplication::screens()) {
      if (candidate->geometry().width() == GetParam()) screen = candidate;
    }
    ASSERT_NE(screen, nullptr) << "no screen of width " << GetParam();
    owner.setGeometry(screen->availableGeometry());
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  }

  // Shows a box over the owner, lets it settle and names what is wrong with its buttons.
  QStringList faults_of(QMessageBox& box, const QString& picture) {
    box.show();
    QTest::qWait(50);
    QStringList faults = button_faults(box);
    // The box must fit on the screen it opened on.
    if (!box.screen()->availableGeometry().contains(box.frameGeometry())) faults << QStringLiteral("a doboz kilóg");
    save_screenshot(box, QStringLiteral("%1_%2").arg(picture).arg(GetParam()));
    box.close();
    return faults;
  }

  QScreen* screen = nullptr;
  QWidget owner;
};

TEST_P(ButtonOverlapTest, ThePlacementDecisionBoxWithEveryAnswer) {
  PlacementDecisionDialog box({.subject = QStringLiteral("Matematika"),
                               .target_label = QStringLiteral("Hétfő 2. óra · 9.A"),
                               .issue_details = {QStringLiteral("Tanárütközés: Fekete Veronika")},
                               .has_errors = true,
                               .overlap_can_be_ignored = true,
                               .names_other_card = true,
                               .resolution_options = {placement_decision::SWAP, placement_decision::RETURN_CONFLICTS}},
                              &owner);
  ASSERT_GE(box.button_texts().size(), 5);
  const QStringList faults = faults_of(box, QStringLiteral("placement_decision_buttons"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
}

TEST_P(ButtonOverlapTest, TheOverlapBox) {
  PlacementOverlapDialog box(QStringLiteral("Matematika"), {QStringLiteral("teacher_conflict")},
                             {QStringLiteral("Tanárütközés: Fekete Veronika")}, &owner);
  const QStringList faults = faults_of(box, QStringLiteral("placement_overlap_buttons"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
}

TEST_P(ButtonOverlapTest, TheDeleteChoiceOfAStructuredTeachingTask) {
  QStringList faults{QStringLiteral("nem nyílt meg")};
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    poll.stop();
    QTest::qWait(50);
    faults = button_faults(*box);
    if (!box->screen()->availableGeometry().contains(box->frameGeometry())) faults << QStringLiteral("a doboz kilóg");
    save_screenshot(*box, QStringLiteral("structured_delete_buttons_%1").arg(GetParam()));
    box->done(0);
  });
  poll.start();
  standard_lesson_command_dialogs().choose_action(&owner, structured_delete_choice());
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
}

// The questions asked on start and on close: their titles and answers are whole as well (the
// picture checks every text of the box).
TEST_P(ButtonOverlapTest, TheRecoveryAndUnsavedChangesQuestions) {
  const std::unique_ptr<ZorvekMessageBox> recovery(build_recovery_dialog(&owner).first);
  QStringList faults = faults_of(*recovery, QStringLiteral("recovery_question"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
  const std::unique_ptr<ZorvekMessageBox> unsaved(build_unsaved_changes_dialog(&owner).first);
  faults = faults_of(*unsaved, QStringLiteral("unsaved_changes_question"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, ButtonOverlapTest, ::testing::Values(1366, 1920));

}  // namespace
}  // namespace zorvek::testing
