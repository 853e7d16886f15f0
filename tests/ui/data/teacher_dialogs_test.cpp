// The teacher editor and the modal teachers list over a session school.
#include "application/editing/master_data_service.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/data/teachers_dialog.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zorvek::testing {
namespace {

// T1 teaches one lesson (so it is referenced), T2 teaches nothing.
struct TeacherSchool : SessionSchool {
  // The card goes in before open(), so T1 is already referenced when the session starts.
  TeacherSchool() {
    school.add_card("c1", {.teacher = "t1"});
    open();
  }
  // Goes through the session, so it may be called only after open() has run.
  MasterDataService& data() { return session->commands().master_data_service(); }
  // Gives null for an id that is not in the project, and the tests use that to see whether a
  // teacher was deleted. Look the teacher up again after each write and do not keep the pointer.
  const Teacher* teacher(const QString& id) { return service->project().teachers.find(id); }
};

TEST(TeacherEditDialog, TheSaveButtonNamesWhatItDoes) {
  TeacherSchool school;
  // Only the editing title leads to the label for saving changes. The last title names neither a
  // new teacher, a copy nor an edit, and it gets the label for adding.
  const struct {
    const char* title;
    const char* button;
  } cases[] = {{"Tanár szerkesztése", "Módosítások mentése"},
               {"Új tanár", "Tanár hozzáadása"},
               {"Tanár másolatának létrehozása", "Tanár hozzáadása"},
               {"Tanár adatai", "Tanár hozzáadása"}};
  for (const auto& sample : cases) {
    TeacherEditDialog dialog(nullptr, {.title = sample.title, .service = &school.data()});
    EXPECT_EQ(dialog.save_button->text(), sample.button) << sample.title;
    EXPECT_EQ(dialog.windowTitle(), QString(sample.title) + " – ZORVEK Ridevuz");
  }
  // A service is required: the empty options throw, while the other tests leave out the name or
  // the title without trouble.
  EXPECT_THROW(TeacherEditDialog(nullptr, {}), std::logic_error);
}

TEST(TeacherEditDialog, ABlankNameOrABadColourKeepsTheDialogOpen) {
  TeacherSchool school;
  // Three blanks count as an empty name, so the check must look past whitespace.
  TeacherEditDialog dialog(nullptr, {.name = "   ", .service = &school.data()});
  EXPECT_EQ(dialog.room_preference, nullptr) << "without a project there is no room pool";
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.validation->text(), "A Név mező kitöltése kötelező.");
  EXPECT_FALSE(dialog.validation->isHidden());
  // The name is made valid first, so that the next save() gets as far as the colour check.
  dialog.name->setText("  Kovács Anna  ");
  dialog.color_editor->custom_button->setChecked(true);
  // Five hex digits are one short of #RRGGBB. The custom button is checked beforehand so that this
  // text counts as the chosen colour.
  dialog.color_editor->hex_value()->setText("#abcde");
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.validation->text(), "A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet.");
  // The bad hex text is not corrected. Once the automatic colour is chosen, the text no longer
  // blocks the save.
  dialog.color_editor->automatic_button->setChecked(true);
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The dialog checks the name but does not rewrite the field, so whoever reads it gets the outer
  // blanks too.
  EXPECT_EQ(dialog.name->text(), "  Kovács Anna  ") << "the text is handed over as typed";
}

TEST(TeacherEditDialog, WithTheProjectTheRoomPoolShows) {
  install_application_theme();
  TeacherSchool school;
  // Passing the project is what brings up the room editor. The preselected room and the mandatory
  // flag must then show up in it.
  TeacherEditDialog dialog(nullptr, {.name = "Kovács Anna",
                                     .specialty = "matematika",
                                     .title = "Tanár szerkesztése",
                                     .project = &school.service->project(),
                                     .room_ids = {"r2"},
                                     .room_mandatory = true,
                                     .service = &school.data()});
  // This stops the test when the editor is absent, since the next lines dereference it.
  ASSERT_NE(dialog.room_preference, nullptr);
  EXPECT_EQ(dialog.room_preference->selected_room_ids(), QStringList{"r2"});
  EXPECT_TRUE(dialog.room_preference->is_mandatory());
  dialog.show();
  save_screenshot(dialog, "teacher_edit_dialog");
}

// Where each widget stands in the walk, or -1.
int tab_position(const std::vector<QWidget*>& chain, const QWidget* widget) {
  // The index is the distance from the start of the chain to the first match, so a smaller number
  // means that Tab reaches the widget earlier.
  const auto found = std::find(chain.begin(), chain.end(), widget);
  return found == chain.end() ? -1 : static_cast<int>(found - chain.begin());
}

TEST(TeacherEditDialog, TabWalksTheFieldsTopDownThenCancelAndSave) {
  TeacherSchool school;
  TeacherEditDialog dialog(nullptr, {.name = "Kovács Anna",
                                     .title = "Tanár szerkesztése",
                                     .project = &school.service->project(),
                                     .room_ids = {"r2"},
                                     .service = &school.data()});
  EXPECT_EQ(dialog.shell->title_label->text(), "Tanár szerkesztése");
  EXPECT_EQ(dialog.accessibleName(), "Tanár szerkesztése");
  EXPECT_EQ(dialog.scroll->widget()->objectName(), "EntityEditorBody");
  EXPECT_EQ(dialog.save_button->parentWidget()->objectName(), "EntityEditorFooter");
  EXPECT_EQ(dialog.cancel_button->parentWidget(), dialog.save_button->parentWidget());
  const std::vector<QWidget*> chain = tab_chain(dialog);
  // Guards the accesses below: with fewer than two entries, size() - 2 would wrap round as an
  // unsigned number, and front() and back() need an entry to return.
  ASSERT_GE(chain.size(), 2U);
  // The scroll area itself is the first stop, ahead of the fields inside it.
  EXPECT_EQ(chain.front(), dialog.scroll);
  EXPECT_EQ(chain[chain.size() - 2], dialog.cancel_button);
  EXPECT_EQ(chain.back(), dialog.save_button);
  // Only the relative order of these widgets is fixed, and others may stand between them. The save
  // button is left out because it has already been checked as the last stop.
  const QWidget* landmarks[] = {dialog.name,
                                dialog.specialty,
                                dialog.active,
                                dialog.color_editor->automatic_button,
                                dialog.color_editor->reroll_button,
                                dialog.room_preference->strength,
                                dialog.room_preference->rooms,
                                dialog.cancel_button};
  // Starts at 1 because each round compares a landmark with the one before it. Eight landmarks
  // give seven pairs.
  for (std::size_t i = 1; i < std::size(landmarks); ++i) {
    EXPECT_LT(tab_position(chain, landmarks[i - 1]), tab_position(chain, landmarks[i])) << "landmark " << i;
    // A widget missing from the chain has position -1 and would pass as "earlier" in the
    // comparison above, so presence is checked separately. The last landmark needs no such check,
    // because it must come after a position that is at least 0.
    EXPECT_GE(tab_position(chain, landmarks[i - 1]), 0) << "landmark " << i - 1;
  }
}

// The base constructor opens the session before the dialog member is built from data(), and the
// dialog is destroyed before the session. Keep the dialog a member of the derived type, or this
// order is lost.
struct ListedTeachers : TeacherSchool {
  // With interactive prompts off, the tests read a refusal from the notice or from last_error().
  ListedTeachers() : dialog(nullptr, data()) { dialog.set_interactive_prompts(false); }

  // The next editor is filled in by `fill` and accepted.
  void answer_editor(std::function<void(TeacherEditDialog&)> fill) {
    // The callback is captured by value because the parameter is gone by the time an editor opens.
    dialog.set_editor_runner([fill](TeacherEditDialog& editor) {
      fill(editor);
      // Returning true stands for an accepted editor. The editor's own save() is not called here,
      // so its field checks do not run, and a bad name has to be caught further on.
      return true;
    });
  }

  TeachersDialog dialog;
};

TEST(TeachersDialog, AnAddedTeacherLandsWithItsStatusAndIsSelected) {
  ListedTeachers listed;
  listed.answer_editor([](TeacherEditDialog& editor) {
    EXPECT_EQ(editor.save_button->text(), "Tanár hozzáadása");
    // The list is built from the data service alone, so its editor has no room part.
    EXPECT_EQ(editor.room_preference, nullptr);
    editor.name->setText("Új Tanár");
    // Index 1 is the inactive status, as the check on the stored teacher below shows.
    editor.active->setCurrentIndex(1);
  });
  listed.dialog.add_teacher();
  ASSERT_EQ(listed.service->project().teachers.size(), 3);
  // The new id is not known in advance, so it is taken from the selection, which must have moved
  // to the added teacher.
  const std::optional<QString> id = listed.dialog.selected_teacher_id();
  ASSERT_TRUE(id);
  EXPECT_EQ(listed.teacher(*id)->name, "Új Tanár");
  EXPECT_FALSE(listed.teacher(*id)->active);
  // The button names the action on offer and not the present state, so an inactive teacher shows
  // the word for activating.
  EXPECT_EQ(listed.dialog.status_button->text(), "Aktiválás");
}

TEST(TeachersDialog, ARefusedAddChangesNothingAndSaysWhy) {
  ListedTeachers listed;
  const int revision = listed.service->domain_revision();
  // The name "t1" differs from the existing "T1" only in case and is still refused as a duplicate.
  listed.answer_editor([](TeacherEditDialog& editor) { editor.name->setText("t1"); });
  listed.dialog.add_teacher();
  // An unchanged revision shows that the refused add wrote nothing, not even something that was
  // taken back afterwards.
  EXPECT_EQ(listed.service->domain_revision(), revision);
  EXPECT_EQ(listed.service->project().teachers.size(), 2);
  EXPECT_EQ(listed.dialog.notice->text(), "Érvénytelen tanáradat: Már létezik aktív tanár ezzel a névvel.");
  EXPECT_EQ(listed.dialog.table->rowCount(), 2);
}

TEST(TeachersDialog, DeletingAsksFirstAndAReferencedTeacherStays) {
  ListedTeachers listed;
  QStringList asked;
  bool answer = false;
  // The answer is captured by reference, so the same callback can decline the first question and
  // accept the second.
  listed.dialog.set_delete_confirmation([&](const QString& name) {
    asked.push_back(name);
    return answer;
  });
  ASSERT_TRUE(listed.dialog.select_teacher("t2"));
  listed.dialog.delete_selected();
  // The question gets the teacher's display name and not the id.
  EXPECT_EQ(asked, QStringList{"T2"});
  EXPECT_TRUE(listed.teacher("t2")) << "a declined question keeps the teacher";
  answer = true;
  // No new selection is made: after a declined question t2 must still be selected.
  listed.dialog.delete_selected();
  EXPECT_FALSE(listed.teacher("t2"));

  // Read again here, because deleting t2 has moved the revision on.
  const int revision = listed.service->domain_revision();
  ASSERT_TRUE(listed.dialog.select_teacher("t1"));
  listed.dialog.delete_selected();
  // Both recorded questions concern t2. For t1 the reference is found before the question is
  // asked.
  EXPECT_EQ(asked.size(), 2) << "a referenced teacher is not offered for deletion";
  EXPECT_TRUE(listed.teacher("t1"));
  EXPECT_EQ(listed.service->domain_revision(), revision);
  EXPECT_EQ(listed.dialog.last_error(), "A tanár órakártyákhoz tartozik, ezért törlés helyett csak inaktiválható.");
}

TEST(TeachersDialog, TheStatusButtonTogglesAndARefusedReactivationChangesNothing) {
  ListedTeachers listed;
  ASSERT_TRUE(listed.dialog.select_teacher("t2"));
  EXPECT_EQ(listed.dialog.status_button->text(), "Inaktiválás");
  listed.dialog.toggle_selected_status();
  EXPECT_FALSE(listed.teacher("t2")->active);
  EXPECT_EQ(listed.dialog.status_button->text(), "Aktiválás");
  // An active teacher takes the name meanwhile: the reactivation is refused.
  listed.data().edit_teacher("t1", TeacherEdit{.name = "T2"});
  // The rename went past the dialog straight to the service, so the table has to be reloaded
  // before it is used again.
  listed.dialog.refresh();
  ASSERT_TRUE(listed.dialog.select_teacher("t2"));
  const int revision = listed.service->domain_revision();
  listed.dialog.toggle_selected_status();
  EXPECT_EQ(listed.service->domain_revision(), revision);
  EXPECT_FALSE(listed.teacher("t2")->active);
  // The notice joins a general opening with the reason given for the refusal.
  EXPECT_EQ(listed.dialog.notice->text(), "A tanár állapota nem módosítható: A tanár nem aktiválható, mert már "
                                          "létezik aktív tanár ezzel a névvel.");
}

TEST(TeachersDialog, AnEditKeepsTheEmailAndSearchCoversTheStatusWord) {
  ListedTeachers listed;
  // The email is set through the service and the editor callback below never touches it, so the
  // edit must carry the old value over.
  listed.data().edit_teacher("t2", TeacherEdit{.name = "T2", .email = "t2@iskola.hu"});
  listed.dialog.refresh();
  ASSERT_TRUE(listed.dialog.select_teacher("t2"));
  listed.answer_editor([](TeacherEditDialog& editor) {
    EXPECT_EQ(editor.save_button->text(), "Módosítások mentése");
    editor.specialty->setText("fizika");
  });
  listed.dialog.edit_selected();
  EXPECT_EQ(listed.teacher("t2")->specialty, "fizika");
  EXPECT_EQ(listed.teacher("t2")->email, "t2@iskola.hu");
  // Both teachers are active, and "akt" is found in their status word whatever the case, so no row
  // may be hidden.
  listed.dialog.search->setText("akt");
  for (int row = 0; row < listed.dialog.table->rowCount(); ++row) EXPECT_FALSE(listed.dialog.table->isRowHidden(row));
  // Part of a word in another case is enough. Only T2 in row 1 has the specialty "fizika", so row
  // 0 disappears.
  listed.dialog.search->setText("FIZ");
  EXPECT_TRUE(listed.dialog.table->isRowHidden(0));
  EXPECT_FALSE(listed.dialog.table->isRowHidden(1));
  // The blank is not trimmed, so "fizika " no longer matches the stored "fizika".
  listed.dialog.search->setText("fizika ");
  EXPECT_TRUE(listed.dialog.table->isRowHidden(1)) << "a trailing blank is part of the search";
}

}  // namespace
}  // namespace zorvek::testing
