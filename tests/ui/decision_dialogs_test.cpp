/*
 * Checks the modal questions about unsaved changes and about recovery in two stages. First each
 * box is built without being run, and its texts, tone, button roles and button-to-decision map are
 * compared with the expected ones. Then the asking functions run their real modal loop, while a
 * timer armed beforehand presses a key, clicks a button or closes the box from inside it. The
 * order matters, because the asking call returns only once the box is answered. Templates over the
 * decision type let both questions share the same checks.
 */
#include "ui/decision_dialogs.h"
#include "ui_system/components/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek {
namespace {

// The text serves to find the button in the box. The role and the decision are then compared for
// the button found.
template <typename Decision>
struct ExpectedButton {
  QString text;
  QMessageBox::ButtonRole role;
  Decision decision;
};

// Takes the box together with the map from its buttons to decisions, as the build functions return
// them.
template <typename Decision>
void expect_question(const std::pair<ZorvekMessageBox*, DecisionButtons<Decision>>& question, const QString& title,
                     const QString& text, const QString& tone, const std::vector<ExpectedButton<Decision>>& expected) {
  // Takes ownership of the raw pointer, so the box is also deleted when an ASSERT returns early.
  // The map is keyed by the box's buttons, so the box has to live as long as the map is read.
  const std::unique_ptr<ZorvekMessageBox> box(question.first);
  const DecisionButtons<Decision>& map = question.second;
  EXPECT_EQ(box->windowTitle(), title);
  EXPECT_EQ(box->text(), text);
  EXPECT_TRUE(box->informativeText().isEmpty());
  EXPECT_EQ(box->property("dialogTone").toString(), tone);
  // The exact count matters as well: the loop below finds only the expected buttons and would not
  // notice an additional one.
  ASSERT_EQ(box->buttons().size(), 3);
  ASSERT_EQ(map.size(), 3);
  for (const ExpectedButton<Decision>& button : expected) {
    QAbstractButton* found = nullptr;
    for (QAbstractButton* candidate : box->buttons()) {
      if (candidate->text() == button.text) found = candidate;
    }
    // Stops here if no button has this label, because the role and the decision are looked up with
    // the pointer.
    ASSERT_NE(found, nullptr) << button.text.toStdString();
    EXPECT_EQ(box->buttonRole(found), button.role) << button.text.toStdString();
    EXPECT_EQ(map.value(found), button.decision) << button.text.toStdString();
  }
  // Enter and Escape must both lead to the cancelling button, so that neither key saves, discards
  // or restores anything by accident.
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Mégse"));
  EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Mégse"));
}

TEST(DecisionDialogsTest, BothQuestionsOfferThreeCustomButtonsWithCancelAsDefaultAndEscape) {
  expect_question<UnsavedChangesDecision>(
      build_unsaved_changes_dialog(nullptr), QStringLiteral("Nem mentett módosítások – ZORVEK Ridevuz"),
      QStringLiteral("A projektben nem mentett módosítások vannak. Szeretnéd menteni őket?"), QStringLiteral("warning"),
      {{QStringLiteral("Mentés"), QMessageBox::AcceptRole, UnsavedChangesDecision::Save},
       {QStringLiteral("Mentés nélkül"), QMessageBox::DestructiveRole, UnsavedChangesDecision::Discard},
       {QStringLiteral("Mégse"), QMessageBox::RejectRole, UnsavedChangesDecision::Cancel}});
  expect_question<RecoveryDecision>(
      build_recovery_dialog(nullptr), QStringLiteral("Nem mentett munka állítható vissza – ZORVEK Ridevuz"),
      QStringLiteral("A ZORVEK egy korábbi, nem mentett projektállapotot talált.\nSzeretnéd visszaállítani?"),
      QStringLiteral("info"),
      {{QStringLiteral("Visszaállítás"), QMessageBox::AcceptRole, RecoveryDecision::Restore},
       {QStringLiteral("Elvetés"), QMessageBox::DestructiveRole, RecoveryDecision::Discard},
       {QStringLiteral("Mégse"), QMessageBox::RejectRole, RecoveryDecision::Cancel}});
}

// Acts on the question box as soon as its modal loop runs.
void when_box_opens(const std::function<void(ZorvekMessageBox&)>& act) {
  // A zero-delay timer fires only when an event loop runs, which here is the modal loop of the
  // question asked next. The action is copied into the timer's callback.
  QTimer::singleShot(0, [act] {
    // The asking functions return only a decision and never the box, so the open box has to be
    // found among the top-level windows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZorvekMessageBox*>(widget);
      if (box != nullptr && box->isVisible()) {
        act(*box);
        // Stops after one box, since the action may have closed it and the list of windows may be
        // out of date.
        return;
      }
    }
    // Reports a missing box as a failure, so a case cannot pass without its action having run.
    ADD_FAILURE() << "no question box open";
  });
}

// The key goes to the box itself and not to a certain button, so the box's own default and escape
// handling decides the result.
std::function<void(ZorvekMessageBox&)> press(Qt::Key key) {
  return [key](ZorvekMessageBox& box) { QTest::keyClick(&box, key); };
}

std::function<void(ZorvekMessageBox&)> click(const QString& text) {
  return [text](ZorvekMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
      // The whole label has to match: "Mentés" is also the beginning of "Mentés nélkül", and a
      // prefix test would hit both.
      if (button->text() == text) button->click();
    }
  };
}

// Closes the window without using any button, which must count as cancelling.
void close_box(ZorvekMessageBox& box) { box.close(); }

template <typename Decision>
using AnswerCases = std::vector<std::pair<std::function<void(ZorvekMessageBox&)>, Decision>>;

// Each act on the open box, and the decision that `ask` then returns.
template <typename Decision>
void expect_answers(const std::function<Decision()>& ask, const AnswerCases<Decision>& cases) {
  for (std::size_t index = 0; index < cases.size(); ++index) {
    // Must come before ask(), which blocks until the box is answered. Armed afterwards, the action
    // would come too late to end the question.
    when_box_opens(cases[index].first);
    EXPECT_EQ(ask(), cases[index].second) << "case " << index;
  }
}

TEST(DecisionDialogsTest, OnlyAnExplicitChoiceLeavesTheUnsavedChangesQuestionWithoutCancel) {
  // The decision type is spelled out because it cannot be deduced from a lambda passed as a
  // std::function.
  expect_answers<UnsavedChangesDecision>([] { return ask_unsaved_changes(nullptr); },
                                         {
                                             {press(Qt::Key_Return), UnsavedChangesDecision::Cancel},
                                             {press(Qt::Key_Enter), UnsavedChangesDecision::Cancel},
                                             {press(Qt::Key_Escape), UnsavedChangesDecision::Cancel},
                                             {close_box, UnsavedChangesDecision::Cancel},
                                             {click(QStringLiteral("Mentés nélkül")), UnsavedChangesDecision::Discard},
                                             {click(QStringLiteral("Mentés")), UnsavedChangesDecision::Save},
                                         });
}

TEST(DecisionDialogsTest, TheRecoveryQuestionMapsItsButtonsAndCancelsOtherwise) {
  // Return, Escape and closing the window all cancel. Only a click on the matching button discards
  // or restores the recovered state.
  expect_answers<RecoveryDecision>([] { return ask_recovery(nullptr); },
                                   {
                                       {press(Qt::Key_Return), RecoveryDecision::Cancel},
                                       {press(Qt::Key_Escape), RecoveryDecision::Cancel},
                                       {close_box, RecoveryDecision::Cancel},
                                       {click(QStringLiteral("Elvetés")), RecoveryDecision::Discard},
                                       {click(QStringLiteral("Visszaállítás")), RecoveryDecision::Restore},
                                   });
}

}  // namespace
}  // namespace zorvek
