// The confirmation box of returning the view's placed lessons to the shelf, answered from a
// script: declining writes nothing, and locked cards stay when the box says so.
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "ui/timetable/timetable_editor_controller.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTextDocument>

namespace zorvek::testing {
namespace {

// Runs the room commands of a real editor window over a small school and compares the project
// before and after by its semantic fingerprint. Tests that need cards place them before the window
// opens, then read the ids back from the grid the session projects. An answer in `decisions` has
// to be set before the command runs, because the command asks for it during the call; what the
// planner was shown is read afterwards from `decisions`, `status()` or `notices`.
class ClearTimetableConfirmationTest : public EditorWindowTest {
 protected:
  // Three placed cards of the school's one class and one card on the shelf.
  void place_cards() {
    school.add_card("a", {});
    school.add_card("b", {});
    school.add_card("c", {});
    // Gets no place, so it must never enter the counts: the view holds three placed cards, not
    // four.
    school.add_card("shelf", {});
    school.place("a", "d1", "l1");
    school.place("b", "d1", "l2");
    school.place("c", "d2", "l1");
  }
  // Collects ids from the cells where cards start, keeping each id once and dropping those without
  // a placement. The order is the grid's own, so callers use `ids.front()` without assuming which
  // card it is.
  QStringList visible_placed() {
    QStringList ids;
    for (const auto& [cell, cards] : session().grid().projection().grid_starts) {
      for (const QString& id : cards) {
        if (!ids.contains(id) && session().commands().project().placements.contains(id)) ids.append(id);
      }
    }
    return ids;
  }
  QString fingerprint() { return semantic_project_fingerprint(session().commands().project()); }
};

TEST_F(ClearTimetableConfirmationTest, DecliningTheBoxChangesNothing) {
  place_cards();
  open_window();
  const QStringList ids = visible_placed();
  // With no placed card in view, an unchanged project would prove nothing about declining.
  ASSERT_FALSE(ids.isEmpty());
  const QString start = fingerprint();
  // The fingerprint alone would miss a step that was pushed on the history without altering the
  // project.
  const int steps = session().commands().undo_stack().count();
  decisions.answers = {QStringLiteral("Mégse")};

  EXPECT_FALSE(window->timetable_editor().room_commands().clear_timetable_placements());

  ASSERT_EQ(decisions.titles, QStringList{QStringLiteral("Órarend kiürítése")});
  EXPECT_TRUE(decisions.texts.front().contains(QStringLiteral("%1 elhelyezett órakártya.").arg(ids.size())))
      << decisions.texts.front().toStdString();
  EXPECT_EQ(fingerprint(), start);
  EXPECT_EQ(session().commands().undo_stack().count(), steps);
}

// The box's bold line is drawn as bold text, never as its markup, and a scope's own "<" or
// "%1" reaches the reader as it was written.
TEST_F(ClearTimetableConfirmationTest, TheBoxShowsItsBoldLineWithoutMarkup) {
  open_window();
  // The counts are plain arguments, as no card is placed here. If the scope went into the text
  // before the count, its "%1" would take the number and read "525 osztály".
  ClearTimetableDialog dialog = window->timetable_editor().room_commands().build_clear_timetable_dialog(25, 0, "<1.a> 5%1 osztály");
  dialog.box->show();
  QCoreApplication::processEvents();
  auto* label = dialog.box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::RichText);
  // Parsing the label's text as HTML drops tags and resolves entities, so an unescaped "<1.a>"
  // would not come back as written.
  QTextDocument shown;
  shown.setHtml(label->text());
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("<1.a> 5%1 osztály: 25 elhelyezett órakártya."));
  dialog.box->close();
}

TEST_F(ClearTimetableConfirmationTest, LockedCardsStayWhileTheBoxKeepsThemAndUndoRestoresTheRest) {
  place_cards();
  open_window();
  const QStringList ids = visible_placed();
  ASSERT_EQ(ids.size(), 3);
  // Locked before the fingerprint is taken, so that the undo at the end is compared with a state
  // that already holds the lock.
  ASSERT_TRUE(session().card_edits().set_lesson_card_locked(ids.front(), true));
  const QString start = fingerprint();

  // The box offers every card but the locked one while its check box is ticked, and all of
  // them once it is unticked.
  ClearTimetableDialog dialog = window->timetable_editor().room_commands().build_clear_timetable_dialog(static_cast<int>(ids.size()), 1, "7.a osztály");
  ASSERT_NE(dialog.box->checkBox(), nullptr);
  // Three cards in view less one locked gives "2 óra visszahelyezése"; unticking the box brings it
  // to 3.
  EXPECT_EQ(dialog.clear_button->text(), QStringLiteral("%1 óra visszahelyezése").arg(ids.size() - 1));
  dialog.box->checkBox()->setChecked(false);
  EXPECT_EQ(dialog.clear_button->text(), QStringLiteral("%1 óra visszahelyezése").arg(ids.size()));
  // One card, and that one locked, leaves nothing to return, so the button is disabled as well as
  // relabelled.
  ClearTimetableDialog only_locked = window->timetable_editor().room_commands().build_clear_timetable_dialog(1, 1, "7.a osztály");
  EXPECT_EQ(only_locked.clear_button->text(), QStringLiteral("Nincs visszahelyezhető óra"));
  EXPECT_FALSE(only_locked.clear_button->isEnabled());

  // The scripted answer is the button's label with the check box still ticked, hence 2 and not 3.
  decisions.answers = {QStringLiteral("%1 óra visszahelyezése").arg(ids.size() - 1)};
  EXPECT_TRUE(window->timetable_editor().room_commands().clear_timetable_placements());

  EXPECT_TRUE(session().commands().project().placements.contains(ids.front()));
  for (const QString& id : ids.mid(1))
    EXPECT_FALSE(session().commands().project().placements.contains(id)) << id.toStdString();
  EXPECT_EQ(status(), QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · 1 zárolt óra az órarendben maradt · "
                                     "Ctrl+Z: visszavonás")
                          .arg(ids.size() - 1));
  // One undo has to bring back both cleared cards, so the whole clearing must be a single step on
  // the history.
  session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(ClearTimetableConfirmationTest, AViewOfLockedCardsOnlyGetsNoRoomsAndSaysWhy) {
  place_cards();
  open_window();
  const QStringList ids = visible_placed();
  ASSERT_EQ(ids.size(), 3);
  for (const QString& id : ids) ASSERT_TRUE(session().card_edits().set_lesson_card_locked(id, true));
  const QString start = fingerprint();

  EXPECT_FALSE(window->timetable_editor().room_commands().assign_room_to_visible_lessons());

  // Comparing the whole list also proves that no second notice was given.
  EXPECT_EQ(notices, QStringList{QStringLiteral("Terem beállítása: Nincs módosítható óra; 3 zárolt óra kimarad.")});
  EXPECT_EQ(fingerprint(), start);
}

}  // namespace
}  // namespace zorvek::testing
