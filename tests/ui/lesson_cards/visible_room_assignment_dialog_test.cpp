/*
 * Tests the dialog that gives rooms to many placed lessons at once, either one chosen room for all
 * or a recommendation for each. The dialog asks its recommendation_provider once on opening and
 * again whenever the overwrite box changes, then builds the preview texts, the list of skipped
 * lessons and the assignment map from the answer. The fixture plays the provider and records each
 * request in asked, so the tests can check how often and with which flag it was called. The button
 * that closes the dialog determines the mode the caller reads afterwards.
 */
#include "ui/lesson_cards/visible_room_assignment_dialog.h"

#include "application/planning/rooms/room_assignment_texts.h"
#include "domain/errors.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

class VisibleRoomAssignmentDialogTest : public ::testing::Test, public CheckProject {
 protected:
  VisibleRoomAssignmentDialogTest() {
    testing::install_application_theme();
    add_group("g", "Fiúk");
    for (int i = 1; i <= 6; ++i) {
      const QString id = QStringLiteral("c%1").arg(i);
      // Only c6 starts with a room, which makes it the lesson that the overwrite choice includes
      // or leaves out.
      add_card(id, {.room = i == 6 ? std::optional<QString>("r1") : std::nullopt});
      // The days run from d1 to d5, so c5 and c6 share the slot on d5.
      place(id, QStringLiteral("d%1").arg(std::min(i, 5)), "l1");
    }
    project.lesson_cards.mutable_at("c5").group_id = "g";
  }

  // Five assignments and one skip; counts how often it was asked and with what.
  VisibleRoomAssignmentDialog::Options options() {
    // The provider captures the fixture by pointer, so a dialog using it must not outlive the
    // fixture.
    return {.locked_count = 2, .scope_label = "A teljes órarend", .recommendation_provider = [this](bool overwrite) {
              asked.push_back(overwrite);
              RoomAssignmentRecommendation result;
              for (const char* id : {"c1", "c2", "c3", "c4", "c6"}) {
                result.assignments.push_back({.lesson_card_id = id, .room_id = "r2", .reason = "szabad terem"});
              }
              // Relies on c6 being last in the list above: without overwrite the lesson that has a
              // room is removed and reported as preserved, leaving four assignments instead of
              // five.
              if (!overwrite) result.assignments.pop_back();
              result.skipped.push_back({.lesson_card_id = "c5",
                                        .reason = room_assignment_texts::ALL_ROOMS_TAKEN.toString()});
              result.preserved_count = overwrite ? 0 : 1;
              return result;
            }};
  }
  // Eight ids for six lessons: the second "c1" and the unknown "ghost" must not be counted.
  QStringList all_ids() const { return {"c1", "c2", "c3", "c4", "c5", "c6", "c1", "ghost"}; }

  std::vector<bool> asked;
};

TEST_F(VisibleRoomAssignmentDialogTest, PreviewsBothWaysAndAsksAgainOnTheOverwriteChoice) {
  VisibleRoomAssignmentDialog dialog(project, all_ids(), options());
  EXPECT_EQ(dialog.scope->text(), "A teljes órarend: 6 nem zárolt, elhelyezett óra.");
  EXPECT_EQ(asked, std::vector<bool>{false});
  // Of the six lessons c6 already has a room, so five change. The two locked ones come from
  // locked_count, not from the id list.
  EXPECT_EQ(dialog.manual_preview->text(), "5 óra módosul · 1 már teremmel rendelkező óra kimarad · 2 zárolt óra kimarad.");
  EXPECT_FALSE(dialog.manual_button->isEnabled());
  EXPECT_TRUE(dialog.automatic_button->isEnabled());
  EXPECT_EQ(dialog.automatic_preview->text().split('\n').first(),
            "4 órához talált szabad termet · 1 meglévő terem megmarad · 1 órához nem talált megfelelő termet · "
            "2 zárolt óra kimarad.");
  EXPECT_EQ(dialog.skipped_title->text(), "Nem kapott termet (1)");
  EXPECT_FALSE(dialog.skipped_title->isHidden());
  EXPECT_EQ(dialog.skipped_details->toPlainText(),
            "• Matematika · K1 / Fiúk\n  T1 · d5, l1 (08:00–08:45) · minden héten\n  Ok: "
                + room_assignment_texts::ALL_ROOMS_TAKEN.toString());

  dialog.overwrite->setChecked(true);
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialog.target_card_ids(), (QStringList{"c1", "c2", "c3", "c4", "c5", "c6"}));
  // Five recommended rooms show four mapping lines.
  EXPECT_EQ(dialog.automatic_preview->text().split('\n').size(), 5);
  EXPECT_EQ(dialog.automatic_preview->text().split('\n')[1], "Matematika · K1 → R2");
  EXPECT_EQ(dialog.automatic_assignment_map().size(), 5);
  dialog.show();
  testing::save_screenshot(dialog, "visible_room_assignment_dialog");
}

// A scope named with "%" and a digit keeps its name: the count is inserted beside it, not into it.
TEST_F(VisibleRoomAssignmentDialogTest, AScopeNameWithAPercentSignStaysAsWritten) {
  VisibleRoomAssignmentDialog::Options named = options();
  // If the label went in first and the count in a second arg call, its own %1 would be filled and
  // the name would read "Csoport 506".
  named.scope_label = QStringLiteral("Csoport 50%1");
  VisibleRoomAssignmentDialog dialog(project, all_ids(), named);
  EXPECT_EQ(dialog.scope->text(), "Csoport 50%1: 6 nem zárolt, elhelyezett óra.");
}

TEST_F(VisibleRoomAssignmentDialogTest, TheAcceptingButtonDecidesTheMode) {
  VisibleRoomAssignmentDialog dialog(project, all_ids(), options());
  EXPECT_EQ(dialog.selected_room_id(), std::nullopt);
  dialog.room_choice->setCurrentIndex(dialog.room_choice->findData("r2"));
  EXPECT_TRUE(dialog.manual_button->isEnabled());
  EXPECT_EQ(dialog.manual_button->accessibleName(), "Terem beállítása 5 elhelyezett órához");
  EXPECT_EQ(dialog.selected_room_id(), "r2");
  // A room is selected at this point, yet the mode must be "automatic", since the clicked button
  // decides and not the state of the room field.
  dialog.automatic_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.assignment_mode(), "automatic");

  VisibleRoomAssignmentDialog manual(project, all_ids(), options());
  manual.room_choice->setCurrentIndex(manual.room_choice->findData("r1"));
  manual.manual_button->click();
  EXPECT_EQ(manual.assignment_mode(), "manual");
}

TEST_F(VisibleRoomAssignmentDialogTest, OnlyTheOverwriteChoiceAsksAgainAndAFailedAnswerLeavesNothingToApply) {
  bool fail = false;
  VisibleRoomAssignmentDialog::Options failing = options();
  // The original provider is copied into inner before the member is replaced, so successful calls
  // are still recorded in asked. fail is held by reference and can be switched while the dialog is
  // open.
  failing.recommendation_provider = [inner = failing.recommendation_provider, &fail](bool overwrite) {
    if (fail) throw ValidationError(QStringLiteral("A teremmodell nem futtatható."));
    return inner(overwrite);
  };
  VisibleRoomAssignmentDialog dialog(project, all_ids(), failing);
  dialog.room_choice->setCurrentIndex(dialog.room_choice->findData("r2"));
  dialog.room_choice->setCurrentIndex(dialog.room_choice->findData("r1"));
  EXPECT_EQ(asked, std::vector<bool>{false}) << "a room choice does not ask again";
  EXPECT_EQ(dialog.manual_preview->text(), "5 óra módosul · 1 már teremmel rendelkező óra kimarad · 2 zárolt óra kimarad.");

  fail = true;
  // The provider's exception must end up as text in the preview. The manual count does not depend
  // on it and rises to six, as c6 may now be overwritten.
  dialog.overwrite->setChecked(true);
  EXPECT_EQ(dialog.automatic_preview->text(), "A teremajánlás nem nyitható meg: A teremmodell nem futtatható.");
  EXPECT_FALSE(dialog.automatic_button->isEnabled());
  EXPECT_TRUE(dialog.automatic_assignment_map().isEmpty()) << "the answer for the other choice is gone";
  EXPECT_TRUE(dialog.skipped_details->isHidden());
  EXPECT_EQ(dialog.manual_preview->text(), "6 óra módosul · 2 zárolt óra kimarad.");

  fail = false;
  // Clearing the box asks again, and the successful answer restores the four assignments made
  // without overwrite.
  dialog.overwrite->setChecked(false);
  EXPECT_TRUE(dialog.automatic_button->isEnabled());
  EXPECT_EQ(dialog.automatic_assignment_map().size(), 4);
}

TEST_F(VisibleRoomAssignmentDialogTest, NothingToAssignKeepsTheRecommendationButtonOffAndHidesTheSkips) {
  // The only lesson already has a room, so both previews count zero. locked_count is not set, and
  // the part about locked lessons is left out of the text.
  VisibleRoomAssignmentDialog dialog(project, {"c6"},
                                     {.scope_label = "R1 terem", .recommendation_provider = [](bool) {
                                        return RoomAssignmentRecommendation{.preserved_count = 1};
                                      }});
  EXPECT_FALSE(dialog.automatic_button->isEnabled());
  EXPECT_TRUE(dialog.skipped_details->isHidden());
  EXPECT_EQ(dialog.manual_preview->text(), "0 óra módosul · 1 már teremmel rendelkező óra kimarad.");
  EXPECT_EQ(dialog.automatic_preview->text(), "0 órához talált szabad termet · 1 meglévő terem megmarad.");
}

}  // namespace
}  // namespace zorvek
