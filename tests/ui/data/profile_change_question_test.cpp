// A class moved to a branch of another schedule profile, or a branch switched to another
// profile, through the editors as a planner uses them: the page asks first, naming how many
// placed lessons leave the grid, and a yes is one undo step with the lessons on the shelf.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/branch_editor_dialog.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/classes_page.h"
#include "ui/data/editor_frame.h"
#include "ui/data/structure_page.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/text_fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {
namespace {

// K1 (branch "b", profile "p") has two placed cards; K2 belongs to the evening branch "bq"
// (profile "q").
struct TwoProfileSchool : SessionSchool {
  TwoProfileSchool() {
    add_second_profile();
    school.project.education_branches.mutable_at("b").branch_type = "Általános iskola";
    school.add_card("c1", {});
    school.add_card("c2", {.teacher = "t2"});
    // Placed before open(), so both placements belong to the starting project and the undo stack
    // begins empty.
    school.place("c1", "d1", "l1");
    school.place("c2", "d2", "l3");
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
  const ProjectAggregate& project() const { return service->project(); }
};

// What the box showed, filled in from a timer through a reference, so it must outlive the last
// turn of answer_question. The asked flag tells a box that never came from one with an empty text.
struct Question {
  QString text;
  QStringList buttons;
  bool asked = false;
};

// Answers the question box once it is open, by a click on the given button; until then it
// looks again on the next turn of the event loop.
void answer_question(Question& question, QMessageBox::StandardButton answer, int turns_left = 50) {
  // Has to be armed before the call that asks, because that call does not return while the box is
  // open. The box's own event loop is what runs the timer.
  QTimer::singleShot(0, [&question, answer, turns_left] {
    // The cast gives null both when no modal window is open and when it is some other dialog, so
    // both count as "not yet".
    auto* box = qobject_cast<ZorvekMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // With the default 50 it looks at most 51 times, then gives up and leaves asked false.
      if (turns_left > 0) answer_question(question, answer, turns_left - 1);
      return;
    }
    question.asked = true;
    question.text = box->text();
    question.buttons.clear();
    for (QAbstractButton* button : box->buttons()) question.buttons << button->text();
    if (QAbstractButton* button = box->button(answer)) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    // Without the wanted button the box is still closed; otherwise its loop would go on and the
    // test would hang instead of failing.
    box->reject();
  });
}

void choose(ComboField* combo, const QString& data) {
  const int index = combo->findData(data);
  // findData() gives -1 for an unknown id. The failed ASSERT leaves only this helper, and the
  // combo keeps its old entry.
  ASSERT_GE(index, 0) << data.toStdString();
  combo->setCurrentIndex(index);
}

constexpr QMessageBox::StandardButton YES = QMessageBox::Yes;
// The box's refusal is Cancel, so looking for a No button would find nothing.
constexpr QMessageBox::StandardButton NO = QMessageBox::Cancel;

TEST(ProfileChangeQuestion, MovingAClassToAnotherProfileAsksAndShelvesItsLessonsInOneUndoStep) {
  install_application_theme();
  for (const QMessageBox::StandardButton answer : {NO, YES}) {
    TwoProfileSchool school;
    // A copy on purpose: project() returns a reference, which would show the changed state in the
    // comparisons below.
    const ProjectAggregate before = school.project();
    // The true turns the prompts on; without them the page would take a yes for granted and show
    // no box.
    ClassesPage page(&school.data(), school.session.get(), true);
    // Stands in for running the editor: it chooses the branch, clicks the primary button and
    // reports whether the editor accepted. The cast relies on edit_selected() passing a
    // ClassEditorDialog for a class.
    page.dialog_runner = [](QDialog& dialog) {
      auto& editor = static_cast<ClassEditorDialog&>(dialog);
      choose(editor.branch, "bq");
      QTest::mouseClick(editor.buttons->primary_button, Qt::LeftButton);
      return editor.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(page.select_class("k1"));
    Question question;
    answer_question(question, answer);
    const bool written = page.edit_selected();
    ASSERT_TRUE(question.asked) << "the move is not accepted without a word";
    // The two lessons are c1 and c2, both placed by the fixture.
    EXPECT_TRUE(question.text.contains("2 elhelyezett óra")) << question.text.toStdString();
    if (answer == NO) {
      EXPECT_FALSE(written);
      // Comparing the whole project also catches a class that moved although its lessons stayed.
      EXPECT_EQ(school.project(), before) << "declined: nothing changes";
      EXPECT_EQ(school.session->commands().undo_stack().count(), 0);
      continue;
    }
    ASSERT_TRUE(written) << question.buttons.join(" | ").toStdString() << " " << page.last_error.toStdString();
    EXPECT_EQ(school.project().class_branch_id("k1"), "bq");
    // Placements are keyed by card id, so a missing key means that the card is off the grid.
    EXPECT_FALSE(school.project().placements.contains("c1"));
    EXPECT_FALSE(school.project().placements.contains("c2"));
    ASSERT_EQ(school.session->commands().undo_stack().count(), 1);
    // A single undo has to bring back both the branch and the placements. Had they been two steps,
    // one of the checks below would fail.
    school.session->commands().undo_stack().undo();
    EXPECT_EQ(school.project().class_branch_id("k1"), "b");
    EXPECT_EQ(school.project().placements, before.placements);
  }
}

TEST(ProfileChangeQuestion, SwitchingABranchToAnotherProfileAsksAndUndoTakesItBack) {
  install_application_theme();
  TwoProfileSchool school;
  const ProjectAggregate before = school.project();
  StructurePage page(&school.data(), "branches", school.session.get(), true);
  page.dialog_runner = [](QDialog& dialog) {
    auto& editor = static_cast<BranchEditorDialog&>(dialog);
    // Here the class stays in its branch and the branch changes its profile, yet the same two
    // lessons of K1 are affected.
    choose(editor.profile, "q");
    QTest::mouseClick(editor.buttons->primary_button, Qt::LeftButton);
    return editor.result() == QDialog::Accepted;
  };
  ASSERT_TRUE(page.select_entity("b"));
  Question question;
  answer_question(question, YES);
  ASSERT_TRUE(page.edit_selected());
  ASSERT_TRUE(question.asked);
  EXPECT_TRUE(question.text.contains("2 elhelyezett óra")) << question.text.toStdString();
  EXPECT_EQ(school.project().education_branches.at("b").schedule_profile_id, "q");
  // c1 and c2 are the only placements of the fixture, so none may be left.
  EXPECT_TRUE(school.project().placements.empty());
  ASSERT_EQ(school.session->commands().undo_stack().count(), 1);
  school.session->commands().undo_stack().undo();
  EXPECT_EQ(school.project().education_branches.at("b").schedule_profile_id, "p");
  EXPECT_EQ(school.project().placements, before.placements);
}

TEST(ProfileChangeQuestion, AnEditThatKeepsEveryLessonOnItsProfileAsksNothing) {
  install_application_theme();
  TwoProfileSchool school;
  ClassesPage page(&school.data(), school.session.get(), true);
  page.dialog_runner = [](QDialog& dialog) {
    auto& editor = static_cast<ClassEditorDialog&>(dialog);
    // Only the name changes; the branch, and with it the profile, stays as it was.
    editor.name->setText("1.A");
    QTest::mouseClick(editor.buttons->primary_button, Qt::LeftButton);
    return editor.result() == QDialog::Accepted;
  };
  ASSERT_TRUE(page.select_class("k1"));
  Question question;
  // Three more turns after the first look are enough here. The answer is NO so that an unexpected
  // box would decline the edit and fail the check below.
  answer_question(question, NO, 3);
  ASSERT_TRUE(page.edit_selected());
  // Lets the armed answer run out of turns before `question` goes out of scope.
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  EXPECT_FALSE(question.asked);
  EXPECT_EQ(school.project().classes.at("k1").name, "1.A");
  EXPECT_EQ(school.project().placements.size(), 2u);
  EXPECT_EQ(school.session->commands().undo_stack().count(), 1) << "the class edit itself can be undone too";
}

}  // namespace
}  // namespace zorvek::testing
