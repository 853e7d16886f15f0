// The classes page over a session school: a create that lands, a refused create that changes
// nothing, copies, and safe delete of a referenced class.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/classes_model.h"
#include "ui/data/classes_page.h"
#include "ui/data/editor_frame.h"
#include "ui/data/entity_color_editor.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// K1 has a lesson card (referenced); K2 has nothing.
struct ClassPageSchool : SessionSchool {
  ClassPageSchool() {
    school.add_class("k2");
    school.add_card("c1", {});
    open();
  }
  // Needs the session that open() creates; the page keeps using this service, so the school must
  // outlive it.
  MasterDataService& data() { return session->commands().master_data_service(); }
};

TEST(ClassesPage, ACreatedClassIsListedAndSelected) {
  install_application_theme();
  ClassPageSchool school;
  ClassesPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 osztály");
  // Takes the place of showing the dialog: the fields are filled in and the editor is submitted
  // from code, so no user is needed.
  page.dialog_runner = submit_editor<ClassEditorDialog>([](ClassEditorDialog& editor) {
    editor.name->setText("9.A");
    editor.code->setText("9A");
  });
  ASSERT_TRUE(page.create_class());
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 3 osztály");
  ASSERT_TRUE(page.selected_item().has_value());
  EXPECT_EQ(page.selected_item()->name, "9.A");
  page.resize(1600, 900);
  // The layout for a width is applied explicitly after each resize, so each picture shows the
  // layout that belongs to its size.
  page.apply_width_mode(1600);
  save_screenshot(page, "classes_page_1600");
  page.resize(1300, 900);
  page.apply_width_mode(1300);
  save_screenshot(page, "classes_page_1300");
}

TEST(ClassesPage, ARefusedCreateChangesNothingAndSaysWhy) {
  ClassPageSchool school;
  ClassesPage page(&school.data(), school.session.get(), false);
  const auto before = school.service->project().classes;
  // Returns true without validating, as if the dialog had been accepted, so the refusal has to
  // come from the creation itself. The cast relies on create_class opening a ClassEditorDialog.
  page.dialog_runner = [](QDialog& dialog) {
    auto& editor = static_cast<ClassEditorDialog&>(dialog);
    editor.name->setText("K1");
    editor.code->setText("k1");
    return true;
  };
  EXPECT_FALSE(page.create_class());
  // The snapshot is a copy taken before the attempt, so a half-finished change to any class would
  // show.
  EXPECT_EQ(school.service->project().classes, before);
  EXPECT_TRUE(page.notice->text().startsWith("Az osztály nem hozható létre: ")) << page.notice->text().toStdString();
  EXPECT_FALSE(page.last_error.isEmpty());
}

TEST(ClassEditorDialog, BlankRequiredFieldsKeepItOpen) {
  ClassPageSchool school;
  struct Case {
    QString name;
    QString code;
    QString message;
  };
  // Each case leaves one field blank so that its own message can be told apart; a name of spaces
  // counts as blank.
  for (const Case& test : {Case{"  ", "X", "Add meg az osztály nevét."}, Case{"X", "", "Add meg az osztály rövidítését."}}) {
    ClassEditorDialog editor(school.data());
    editor.name->setText(test.name);
    editor.code->setText(test.code);
    // Called directly on a dialog that is not shown, so the test does not block. The result must
    // not become Accepted.
    editor.validate();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.error->text(), test.message);
  }
}

TEST(ClassesPage, ACopyStartsAsACopyAndIsAdded) {
  install_application_theme();
  ClassPageSchool school;
  ClassesPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_class("k2"));
  // These expectations run inside the editor, before it is submitted, so they see the values the
  // copy starts with: the name gets a suffix and the code k2 becomes k2-M.
  page.dialog_runner = submit_editor<ClassEditorDialog>([](ClassEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Osztály másolatának létrehozása");
    EXPECT_EQ(editor.name->text(), "K2 másolata");
    EXPECT_EQ(editor.code->text(), "k2-M");
    EXPECT_EQ(editor.status->currentData().toBool(), true);
    EXPECT_EQ(editor.color_editor->color_mode(), "auto");
    save_screenshot(editor, "class_editor_dialog_copy");
  });
  ASSERT_TRUE(page.copy_selected());
  EXPECT_EQ(page.selected_item()->name, "K2 másolata");
}

// Follows one class through both answers: the first safe delete deactivates the referenced K1, the
// second finds it inactive and only explains why it must stay. K2, which nothing refers to, is
// really removed.
TEST(ClassesPage, SafeDeleteOfAReferencedClassDeactivatesOrInforms) {
  ClassPageSchool school;
  ClassesPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_class("k1"));
  // The button for final deletion is disabled for a referenced class, yet safe delete is a
  // separate action and still succeeds.
  EXPECT_FALSE(page.details_panel->delete_button->isEnabled());
  ASSERT_TRUE(page.safe_delete_selected()) << "an active referenced class is deactivated";
  EXPECT_FALSE(school.service->project().classes.at("k1").active);
  ASSERT_TRUE(page.select_class("k1"));
  // Taken after the deactivation, so the comparison below covers only the refused second attempt.
  const auto before = school.service->project().classes;
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_EQ(page.notice->text(), "Az osztályhoz csoport vagy órakártya kapcsolódik, ezért véglegesen nem törölhető.");
  EXPECT_EQ(school.service->project().classes, before);
  ASSERT_TRUE(page.select_class("k2"));
  ASSERT_TRUE(page.safe_delete_selected()) << "an unreferenced class is deleted";
  EXPECT_FALSE(school.service->project().classes.contains("k2"));
}

TEST(ClassesPage, SchedulingConstraintsNeedASession) {
  ClassPageSchool school;
  // Without a session the page still lists and selects classes through the data service; only
  // opening the constraints is refused, with false and not a crash.
  ClassesPage page(&school.data(), nullptr, false);
  ASSERT_TRUE(page.select_class("k1"));
  EXPECT_FALSE(page.open_scheduling_constraints());
}

}  // namespace
}  // namespace zorvek::testing
