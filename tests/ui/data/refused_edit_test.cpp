// An edit that the project refuses, made as a planner makes it: the class editor stays open with
// what was typed and says why, so that the edit can be mended instead of typed again.
#include "tests/editing_session/session_fixture.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/live_project.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/classes_page.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_table.h"
#include "ui/data/subject_editor_dialog.h"
#include "ui/data/subjects_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek::testing {
namespace {

// Both tests work an editor with real key and mouse events. Opening the editor blocks in its modal
// loop, so a zero-delay timer is armed first, and its lambda types, saves, notes what it saw in
// local variables and closes the editor. The checks on the project run after the opening call has
// returned. The first test changes an existing class and gives up; the second adds a subject,
// corrects the refused name in the same form and saves it.
TEST(RefusedEdit, KeepsTheClassEditorOpenWithWhatWasTypedAndSaysWhy) {
  install_application_theme();
  SessionSchool school;
  // R1 is K1's home room at the seat; the branch also teaches at a second site.
  school.school.project.rooms.mutable_at("r1").home_class_id = QStringLiteral("k1");
  school.open();
  // Writes straight into the opened project, past the commands, so mark_domain_changed() has to
  // follow to tell the service.
  ProjectAggregate& project = live_project(*school.service);
  put(project.sites, Site{.id = "site2", .institution_id = "institution", .name = "Telephely"});
  project.education_branch_sites.push_back({.education_branch_id = "b", .site_id = "site2", .is_primary = false});
  school.service->mark_domain_changed();
  // A copy, taken after the setup, so the last check measures the refused edit alone.
  const NamedEntity before = *school.service->project().classes.find("k1");

  // No message box: on a refusal that closed the form it would wait for an answer.
  ClassesPage page(&school.session->commands().master_data_service(), school.session.get(), false);
  page.resize(1200, 800);
  page.show();
  ASSERT_TRUE(page.select_class("k1"));

  // The lambda fills these by reference. They stay alive because the key press that opens the
  // editor returns only after it has closed.
  bool stayed_open = false;
  QString shown;
  QString name_kept;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<ClassEditorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr) << "Enter on the row opens the class editor";
    // Typed keys and focus need an active window, so the test waits for it before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // Selects the old name, so the typing replaces it and does not add to it.
    QTest::keyClick(editor->name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->name, QStringLiteral("9.A"));
    editor->site->setFocus(Qt::TabFocusReason);
    // Each Down moves one entry on. The count limits the loop, so it ends even if site2 is not
    // offered, and the check after it then fails.
    for (int step = 0; step < editor->site->count() && editor->site->currentData().toString() != u"site2"; ++step) {
      QTest::keyClick(editor->site, Qt::Key_Down);
    }
    ASSERT_EQ(editor->site->currentData().toString(), QStringLiteral("site2"));
    QTest::mouseClick(editor->buttons->primary_button, Qt::LeftButton);
    QApplication::processEvents();
    stayed_open = editor->isVisible();
    // A hidden error label counts as no message, so a text that was set but never shown fails the
    // test.
    shown = editor->error->isVisible() ? editor->error->text() : QString();
    name_kept = editor->name->text();
    // The editor is still open after a refusal, and closing it is what lets the key press below
    // return.
    if (editor->isVisible()) editor->reject();
  });
  // Blocks until the editor closes; the lambda above runs inside this call.
  QTest::keyClick(page.table, Qt::Key_Return);

  EXPECT_TRUE(stayed_open) << "the refused edit closed the form and lost what was typed";
  EXPECT_TRUE(shown.contains(
      QStringLiteral("Az osztályterem és az osztály nem ugyanahhoz a feladatellátási helyhez tartozik.")))
      << shown.toStdString();
  EXPECT_EQ(name_kept, QStringLiteral("9.A"));
  EXPECT_EQ(*school.service->project().classes.find("k1"), before) << "a refused edit changes nothing";
}

TEST(RefusedEdit, KeepsANewSubjectOpenWhenItsNameIsTakenAndSavesItOnceMended) {
  install_application_theme();
  SessionSchool school;
  school.open();
  // A reference into the live project, so the name and the size are copied out below before the
  // page adds anything.
  const auto& subjects = school.service->project().subjects;
  ASSERT_FALSE(subjects.empty());
  const QString taken = subjects.begin()->second.name;
  const std::size_t before = subjects.size();

  SubjectsPage page(&school.session->commands().master_data_service(), school.session.get(), false);
  page.resize(1200, 800);
  page.show();

  bool stayed_open = false;
  QString shown;
  QString code_kept;
  bool closed_once_mended = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<SubjectEditorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr) << "\"Új tantárgy\" opens the subject editor";
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // A new subject starts with empty fields, so a click for the focus is enough and nothing has
    // to be selected first.
    QTest::mouseClick(editor->name, Qt::LeftButton);
    QTest::keyClicks(editor->name, taken);
    QTest::mouseClick(editor->code, Qt::LeftButton);
    QTest::keyClicks(editor->code, QStringLiteral("CSILL"));
    QTest::mouseClick(editor->buttons->primary_button, Qt::LeftButton);
    QApplication::processEvents();
    stayed_open = editor->isVisible();
    // A closed editor cannot be corrected, so the lambda stops here and the flag fails the check
    // after the click.
    if (!stayed_open) return;
    shown = editor->error->isVisible() ? editor->error->text() : QString();
    code_kept = editor->code->text();
    // Only the name is replaced; the code stays as first typed, as a planner would leave it.
    QTest::keyClick(editor->name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->name, QStringLiteral("Csillagaszat"));
    // The second save goes through Enter in the name field, so both ways of saving are covered.
    QTest::keyClick(editor->name, Qt::Key_Return);
    QApplication::processEvents();
    closed_once_mended = !editor->isVisible();
    // Closes the form if it was refused again, since the click below would otherwise never return.
    if (editor->isVisible()) editor->reject();
  });
  QTest::mouseClick(page.new_button, Qt::LeftButton);

  EXPECT_TRUE(stayed_open) << "the refused subject closed the form and lost what was typed";
  EXPECT_EQ(shown, QStringLiteral("Már létezik aktív tantárgy ezzel a névvel."));
  EXPECT_EQ(code_kept, QStringLiteral("CSILL"));
  EXPECT_TRUE(closed_once_mended);
  // Read again through the service, as the reference from the start belongs to the state before
  // the save.
  const auto& after = school.service->project().subjects;
  EXPECT_EQ(after.size(), before + 1) << "the refusal added nothing, the mended form one subject";
  EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                          [](const auto& entry) { return entry.second.name == u"Csillagaszat"; }));
}

}  // namespace
}  // namespace zorvek::testing
