// Enter, as a planner presses it in a new-record editor of the data center (the guided entry
// opens the same pages' editors): on an incomplete form it shows what is missing and keeps what
// was typed, on a complete one it saves.
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/classes_page.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/rooms_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zorvek::testing {
namespace {

// Opens a master data page per case, clicks its new button and types into the modal editor that
// appears, then compares the stored names with those from before. The click does not return until
// the editor closes, so the typing is done by a zero timer armed beforehand, and a second,
// repeating timer closes stray modal windows. Both timers write what they observe into one Seen
// record, which the test checks after the click. A case supplies the page factory, the fields to
// type and a way to list the stored names; the first typed value is the record's name.
struct EditorCase {
  const char* name;
  // A factory rather than a page, because the page needs the session of a school that each loop
  // pass opens anew.
  std::function<std::unique_ptr<MasterListPage>(SessionSchool&)> page;
  // The required fields by accessible name, with what the planner types into them.
  std::vector<std::pair<QString, QString>> typed;
  // The names of the records of that kind in the project.
  std::function<QStringList(const ProjectAggregate&)> names;
};

// The names come in the map's own order and duplicates are kept, so a caller sorts before
// comparing and a record stored twice shows up.
template <class Map>
QStringList names_of(const Map& records) {
  QStringList names;
  for (const auto& [id, record] : records) names << record.name;
  return names;
}

// Searches all descendants and returns the first line edit whose accessible name matches exactly,
// or null when there is none.
QLineEdit* field(QWidget& dialog, const QString& accessible_name) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    if (edit->accessibleName() == accessible_name) return edit;
  }
  return nullptr;
}

// The label must be visible and hold text: an error label that is present but hidden or empty
// tells the planner nothing. Visibility depends on the ancestors too, so this has to be asked
// while the dialog is shown.
bool shows_a_problem(QWidget& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    const QString name = label->objectName();
    if ((name == u"EntityEditorError" || name == u"EntityEditorValidation") && label->isVisible() &&
        !label->text().isEmpty()) {
      return true;
    }
  }
  return false;
}

// The first four flags start as failures, so a callback that returns early or does not run fails
// the test. The last one is the reverse: false is the wanted result.
struct Seen {
  bool stayed_open_when_incomplete = false;
  bool showed_the_problem = false;
  bool kept_the_typed_text = false;
  bool closed_when_complete = false;
  bool opened_another_window = false;
};

// Closes any modal window that opens over the editor or after it (a colour picker, a message),
// so that a wrong Enter fails the test instead of leaving it waiting for an answer.
void close_windows_over(const QPointer<QDialog>& editor, Seen& seen, QObject& owner) {
  // The owner is the timer's parent, so destroying the owner ends the watch and with it the use of
  // the captured references.
  auto* watch = new QTimer(&owner);
  QObject::connect(watch, &QTimer::timeout, &owner, [&editor, &seen] {
    QWidget* modal = QApplication::activeModalWidget();
    // The editor pointer is null until the typing callback stores it, which keeps the watch from
    // closing the editor itself in the meantime.
    if (!modal || editor.isNull() || modal == editor) return;
    seen.opened_another_window = true;
    modal->close();
  });
  // The timer repeats, and also fires in the nested loop of a modal window, which is where a stray
  // window would hold the test.
  watch->start(50);
}

// Runs inside the editor's modal loop: Enter with only the first field typed, then with all.
void press_enter_in_the_opened_editor(const EditorCase& test_case, Seen& seen, QPointer<QDialog>& editor) {
  // A zero timer fires only once an event loop runs, here the one of the opened editor, so it must
  // be armed before the click. The captured references have to outlive that click.
  QTimer::singleShot(0, [&test_case, &seen, &editor] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << test_case.name << ": the new button opens the editor";
    // Without an active window there is no focus widget to send the keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    editor = dialog;
    // The click gives the field the focus, so the later Enter goes to the field typed last.
    const auto type_into = [&](const std::pair<QString, QString>& typed) {
      QLineEdit* edit = field(*dialog, typed.first);
      ASSERT_NE(edit, nullptr) << test_case.name << ": " << typed.first.toStdString();
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClicks(edit, typed.second);
    };
    // With two fields, filling only the first makes the form incomplete: the room gets its name
    // but no abbreviation. The teacher has one required field, so there the untouched form is the
    // incomplete one.
    if (test_case.typed.size() > 1) {
      type_into(test_case.typed.front());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    seen.stayed_open_when_incomplete = dialog->isVisible();
    // The remaining flags stay false when the first Enter closed the editor, as there is no form
    // left to inspect.
    if (!dialog->isVisible()) return;
    seen.showed_the_problem = shows_a_problem(*dialog);
    if (test_case.typed.size() > 1) {
      seen.kept_the_typed_text = field(*dialog, test_case.typed.front().first)->text() == test_case.typed.front().second;
    } else {
      // Nothing was typed before the first Enter, so nothing could be lost.
      seen.kept_the_typed_text = true;
    }
    // Starts after the field that is already filled, since typing there again would add to its
    // text: index 1 for the room, index 0 for the teacher.
    for (std::size_t index = test_case.typed.size() > 1 ? 1 : 0; index < test_case.typed.size(); ++index) {
      type_into(test_case.typed[index]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    seen.closed_when_complete = !dialog->isVisible();
    // Should the Enter not close it, the test must still end.
    if (dialog->isVisible()) dialog->reject();
  });
}

TEST(EnterInEditors, SavesAValidFormAndShowsWhatIsMissingOtherwise) {
  install_application_theme();
  const std::vector<EditorCase> cases = {
      {"Új terem",
       [](SessionSchool& school) {
         return std::make_unique<RoomsPage>(&school.session->commands().master_data_service(), school.session.get(),
                                            true);
       },
       {{QStringLiteral("Terem neve"), QStringLiteral("Kemia labor")},
        {QStringLiteral("Terem rövidítése"), QStringLiteral("KL")}},
       [](const ProjectAggregate& project) { return names_of(project.rooms); }},
      {"Új osztály",
       [](SessionSchool& school) {
         return std::make_unique<ClassesPage>(&school.session->commands().master_data_service(), school.session.get(),
                                              true);
       },
       {{QStringLiteral("Osztály neve"), QStringLiteral("11.C")},
        {QStringLiteral("Osztály rövidítése"), QStringLiteral("11C")}},
       [](const ProjectAggregate& project) { return names_of(project.classes); }},
      {"Új tantárgy",
       [](SessionSchool& school) {
         return std::make_unique<SubjectsPage>(&school.session->commands().master_data_service(), school.session.get(),
                                               true);
       },
       {{QStringLiteral("Tantárgy neve"), QStringLiteral("Csillagok")},
        {QStringLiteral("Tantárgy rövid neve"), QStringLiteral("CSILL")}},
       [](const ProjectAggregate& project) { return names_of(project.subjects); }},
      {"Új tanár",
       [](SessionSchool& school) {
         return std::make_unique<TeachersPage>(&school.session->commands().master_data_service(), school.session.get(),
                                               true);
       },
       {{QStringLiteral("Tanár neve, kötelező"), QStringLiteral("Kovacs Terez")}},
       [](const ProjectAggregate& project) { return names_of(project.teachers); }},
  };
  // Each case gets its own school, so a record saved by one cannot appear in the name list of
  // another.
  for (const EditorCase& test_case : cases) {
    SessionSchool school;
    school.school.add_class("k1");
    school.open();
    std::unique_ptr<MasterListPage> page = test_case.page(school);
    page->resize(1200, 800);
    page->show();
    const QStringList before = test_case.names(school.service->project());
    Seen seen;
    QPointer<QDialog> editor;
    // Declared after the values the watch refers to, so it is destroyed before them and takes the
    // timer with it.
    QObject watch_owner;
    close_windows_over(editor, seen, watch_owner);
    press_enter_in_the_opened_editor(test_case, seen, editor);
    QTest::mouseClick(page->new_button, Qt::LeftButton);
    EXPECT_TRUE(seen.stayed_open_when_incomplete) << test_case.name << ": Enter closed an incomplete form";
    EXPECT_TRUE(seen.showed_the_problem) << test_case.name << ": Enter did not say what is missing";
    EXPECT_TRUE(seen.kept_the_typed_text) << test_case.name;
    EXPECT_TRUE(seen.closed_when_complete) << test_case.name << ": Enter did not save a complete form";
    EXPECT_FALSE(seen.opened_another_window) << test_case.name << ": Enter opened another window over the form";
    QStringList expected = before;
    // Exactly one new name is expected, so a record stored by the first Enter or stored twice
    // fails as well.
    expected << test_case.typed.front().second;
    QStringList after = test_case.names(school.service->project());
    expected.sort();
    after.sort();
    EXPECT_EQ(after, expected) << test_case.name;
  }
}

}  // namespace
}  // namespace zorvek::testing
