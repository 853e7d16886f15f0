/*
 * Tests the dialog that edits many lesson cards at once, where each field has a toggle deciding
 * whether it takes part. The dialog is built from a project and a list of card ids and starts each
 * field from the values the cards share. Toggles and fields together decide whether submitting is
 * possible, and changes() returns the values with a flag per field. The school below supplies
 * cards that agree in some fields, differ in others, or are tied to a partner.
 */
#include "tests/application/checks/check_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/bulk_lesson_card_edit_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Cards "a" (room R1, notes "x") and "b" (room R2, notes "x", locked); the groups' cards "ga"
// and "hb" run in parallel, a linked unit of two.
struct BulkSchool {
  BulkSchool() {
    school.add_card("a", {.room = "r1"}).notes = "x";
    // The reference is used up before the next card is added, so it does not matter whether adding
    // one moves the others.
    LessonCard& b = school.add_card("b", {.room = "r2"});
    b.notes = "x";
    b.is_locked = true;
    school.add_group("g", "G");
    school.add_group("h", "H");
    school.add_card("ga", {.group = "g"});
    school.add_card("hb", {.teacher = "t2", .group = "h"});
    // This rule is what ties "ga" to "hb"; sharing no group or teacher, the cards would otherwise
    // be unrelated.
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  }
  CheckProject school;
};

TEST(BulkLessonCardEditDialog, NothingTickedNothingToSubmit) {
  BulkSchool bulk;
  // A repeated id is dropped and the first order kept, while an id without a card stays in the
  // list. The preview counts the 3 distinct ids; the summary and the button's accessible name
  // count the 2 cards that exist.
  BulkLessonCardEditDialog dialog(bulk.school.project, {"a", "b", "a", "missing"});
  EXPECT_EQ(dialog.card_ids(), (QStringList{"a", "b", "missing"}));
  EXPECT_FALSE(dialog.submit_button->isEnabled());
  for (QWidget* field : std::initializer_list<QWidget*>{dialog.room, dialog.notes, dialog.planning, dialog.lock,
                                                        dialog.daily_load}) {
    EXPECT_FALSE(field->isEnabled());
  }
  EXPECT_TRUE(dialog.summary->text().startsWith("2 órakártyát választottál ki."));
  EXPECT_EQ(dialog.preview->text(), "Előnézet: 3 órakártya módosul egyetlen visszavonható műveletben.");
  EXPECT_EQ(dialog.submit_button->accessibleName(), "2 órakártya tömeges módosítása");
  // Fields already hold starting values, but without a ticked toggle none of them counts as a
  // change.
  EXPECT_FALSE(dialog.changes().has_changes());
}

// A field opens on a value only if all chosen cards have it. Both notes are "x", so that text is
// shown; rooms R1 and R2 differ, so the room field opens on its prompt.
TEST(BulkLessonCardEditDialog, SharedValuesStartChosenAndDisagreementAsksForAChoice) {
  BulkSchool bulk;
  BulkLessonCardEditDialog dialog(bulk.school.project, {"a", "b"});
  EXPECT_EQ(dialog.notes->text(), "x");
  EXPECT_EQ(dialog.planning->currentText(), "Elhelyezendő az órarendben");
  EXPECT_EQ(dialog.room->currentText(), "— válassz —") << "the rooms differ";
  EXPECT_EQ(dialog.lock->currentText(), "— válassz —") << "one is locked";
  // A ticked toggle alone neither removes every room nor locks every card.
  dialog.room_toggle->setChecked(true);
  EXPECT_FALSE(dialog.submit_button->isEnabled());
  // Removing the rooms is an entry of its own, distinct from the prompt, so it has to be picked on
  // purpose.
  dialog.room->setCurrentIndex(dialog.room->findText("Terem törlése"));
  EXPECT_TRUE(dialog.submit_button->isEnabled());
  dialog.lock_toggle->setChecked(true);
  // Every ticked row needs a choice: the finished room row does not make up for the lock row still
  // on its prompt.
  EXPECT_FALSE(dialog.submit_button->isEnabled());
  dialog.lock->setCurrentIndex(dialog.lock->findText("Nem zárolt"));
  EXPECT_TRUE(dialog.submit_button->isEnabled());
}

TEST(BulkLessonCardEditDialog, OnlyTickedRowsRaiseTheirFlags) {
  BulkSchool bulk;
  BulkLessonCardEditDialog dialog(bulk.school.project, {"a"});
  EXPECT_EQ(dialog.room->currentText(), "R1") << "one card shares its own room";
  dialog.notes_toggle->setChecked(true);
  // The surrounding spaces are there on purpose: changes() hands the text on as typed, without
  // trimming.
  dialog.notes->setText("  új  ");
  dialog.daily_load->setCurrentIndex(1);  // changed, but its row stays unticked
  const BulkLessonCardChanges changes = dialog.changes();
  EXPECT_TRUE(changes.set_notes);
  EXPECT_EQ(changes.notes, "  új  ");
  // The flags, not the values, tell what to apply. The room id "r1" is filled in although its row
  // is unticked, so code using the result must test the flag first.
  EXPECT_FALSE(changes.set_room);
  EXPECT_EQ(changes.room_id, "r1");
  EXPECT_FALSE(changes.set_counts_towards_class_daily_max);
  EXPECT_FALSE(changes.counts_towards_class_daily_max) << "the value travels all the same";
  EXPECT_FALSE(changes.set_locked);
  EXPECT_FALSE(changes.set_planning_enabled);
}

// Linked cards must join or leave planning together. Choosing "ga" and "a" draws in "hb", so the
// preview says 2 + 1 = 3 cards, 1 of them linked.
TEST(BulkLessonCardEditDialog, PlanningParticipationCountsTheLinkedPartners) {
  BulkSchool bulk;
  BulkLessonCardEditDialog dialog(bulk.school.project, {"ga", "a"});
  dialog.planning_toggle->setChecked(true);
  EXPECT_EQ(dialog.preview->text(), "Előnézet: 3 órakártya módosul egyetlen visszavonható műveletben. A kötelező "
                                    "kapcsolatok miatt 1 kapcsolt kártya is érintett.");
  // Without the planning row the partner is not affected, and the count falls back to the 2 chosen
  // cards.
  dialog.planning_toggle->setChecked(false);
  EXPECT_EQ(dialog.preview->text(), "Előnézet: 2 órakártya módosul egyetlen visszavonható műveletben.");
  testing::install_application_theme();
  dialog.planning_toggle->setChecked(true);
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("bulk_lesson_card_edit_dialog"));
}

}  // namespace
}  // namespace zorvek::testing
