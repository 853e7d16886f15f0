// The window's commands over the placed lessons of the active view, on a demonstration school,
// with the room form scripted through the window's dialogs and no confirmation boxes.
#include "application/project/demo_catalog.h"
#include "importing/fingerprints/semantic_project_fingerprint.h"
#include "models/prototype_session.h"
#include "tests/ui/main_window/window_fixture.h"
#include "ui/lesson_cards/visible_room_assignment_dialog.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>

namespace zorvek::testing {
namespace {

// Holds the shared setup and the two measures the tests rely on: the fingerprint for the project's
// content and the set of placed card ids.
class RoomAndClearCommandsTest : public WindowFixture {
 protected:
  // Opens the first demonstration school on the class with the most placements. It uses EXPECT
  // because gtest's ASSERT macros need a function returning void, so after a failure here the test
  // goes on.
  FoundationMainWindow& open_class_view() {
    FoundationMainWindow& window = make_window(false);
    EXPECT_TRUE(window.open_demo_project(DEMO_CATALOG.front().key));
    EXPECT_TRUE(window.show_editor());
    // Chosen after the project is open, since the count reads the session's project, and stored
    // before the view that needs it is shown.
    class_id = busiest_class();
    EXPECT_FALSE(class_id.isEmpty());
    EXPECT_TRUE(window.show_timetable_view(QStringLiteral("class"), class_id));
    return window;
  }
  const ProjectAggregate& project() const { return window_->session().project(); }
  QString fingerprint() const { return semantic_project_fingerprint(project()); }
  // The class whose cards hold the most placements.
  QString busiest_class() const {
    QHash<QString, int> counts;
    for (const auto& [id, placement] : project().placements) {
      // Placements are keyed by card id. A card shared by two classes adds one to both, so the
      // counts can sum to more than the number of placements.
      for (const QString& card_class : project().lesson_cards.at(id).class_ids) ++counts[card_class];
    }
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      // The strict comparison keeps the first class met on a tie. With counts 30, 32 and 32 one of
      // the two 32s wins, and as QHash has no fixed order it need not be the same one in each run.
      if (best.isEmpty() || it.value() > counts.value(best)) best = it.key();
    }
    return best;
  }
  QSet<QString> placed_of_class() const {
    QSet<QString> ids;
    for (const auto& [id, placement] : project().placements) {
      if (project().lesson_cards.at(id).class_ids.contains(class_id)) ids.insert(id);
    }
    return ids;
  }
  QSet<QString> placed() const {
    QSet<QString> ids;
    for (const auto& [id, placement] : project().placements) ids.insert(id);
    return ids;
  }

  QString class_id;
};

TEST_F(RoomAndClearCommandsTest, ClearingAClassViewRemovesExactlyItsPlacementsAsOneUndoStep) {
  open_class_view();
  const QString start = fingerprint();
  const QSet<QString> before = placed();
  // A set, so a card listed under several cells counts once and the size can be matched with the
  // number in the status text.
  QSet<QString> visible;
  // Read before the command, because clearing changes the projection.
  for (const auto& [cell, cards] : window_->session().projection().grid_starts) {
    for (const QString& id : cards) visible.insert(id);
  }
  ASSERT_FALSE(visible.isEmpty());
  const int steps = window_->session().undo_stack().count();

  // The control row's button reaches the command.
  emit window_->view_controls()->clearTimetableRequested();

  // Equality with the difference proves both halves: the visible cards lost their placements and
  // the others kept theirs.
  EXPECT_EQ(placed(), before - visible);
  EXPECT_TRUE(status().startsWith(QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · ").arg(visible.size())))
      << status().toStdString();
  EXPECT_TRUE(status().endsWith(QStringLiteral("Ctrl+Z: visszavonás")));
  // One new entry however many cards were cleared, so the single undo() below must restore the
  // starting fingerprint.
  ASSERT_EQ(window_->session().undo_stack().count(), steps + 1);
  EXPECT_TRUE(window_->session().undo_stack().undoText().endsWith(QStringLiteral(" osztály kiürítése")))
      << window_->session().undo_stack().undoText().toStdString();
  window_->session().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);

  // An emptied view has nothing left to clear and writes nothing.
  EXPECT_TRUE(window_->clear_timetable_placements());
  // The undo had put the placements back, so the call above had work to do. This one finds an
  // empty view and returns false.
  EXPECT_FALSE(window_->clear_timetable_placements());
  EXPECT_EQ(status(), "A kiválasztott hatókörben nincs elhelyezett óra.");
}

TEST_F(RoomAndClearCommandsTest, RecommendedRoomsAreWrittenToTheViewsCardsAndUndoneInOneStep) {
  open_class_view();
  const QString start = fingerprint();
  const int steps = window_->session().undo_stack().count();
  QHash<QString, QString> recommended;
  // Queued before the signal is emitted, because the form is opened and answered inside that emit.
  // The captured hash is read right after it.
  answers_.forms.push_back([&](QDialog& form) {
    // A reference cast throws std::bad_cast if the window opens some other form, so a wrong dialog
    // cannot pass as this one.
    auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
    dialog.overwrite->setChecked(true);
    dialog.automatic_button->click();
    // Copied out here because the form is reachable only within this callback.
    recommended = dialog.automatic_assignment_map();
    // Hands back the code the dialog itself holds after the click, unlike the cancelled case,
    // which returns Rejected outright.
    return dialog.result();
  });
  emit window_->view_controls()->bulkRoomRequested();

  ASSERT_FALSE(recommended.isEmpty());
  for (auto it = recommended.cbegin(); it != recommended.cend(); ++it) {
    EXPECT_EQ(project().lesson_cards.at(it.key()).room_id, it.value()) << it.key().toStdString();
  }
  EXPECT_TRUE(status().startsWith(QStringLiteral("%1 elhelyezett óra terme kiosztva").arg(recommended.size())))
      << status().toStdString();
  EXPECT_NE(fingerprint(), start);
  ASSERT_EQ(window_->session().undo_stack().count(), steps + 1);
  window_->session().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(RoomAndClearCommandsTest, ACancelledRoomFormWritesNothing) {
  open_class_view();
  const QString start = fingerprint();
  const int steps = window_->session().undo_stack().count();
  bool shown = false;
  answers_.forms.push_back([&](QDialog& form) {
    auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
    shown = true;
    // Something is changed before the rejection, so the equal fingerprint shows that an edited
    // form is dropped and not merely an untouched one.
    dialog.room_choice->setCurrentIndex(1);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(window_->assign_room_to_visible_lessons());
  EXPECT_TRUE(shown);
  EXPECT_EQ(fingerprint(), start);
  EXPECT_EQ(window_->session().undo_stack().count(), steps);
}

}  // namespace
}  // namespace zorvek::testing
