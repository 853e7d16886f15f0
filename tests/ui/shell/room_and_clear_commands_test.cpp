// The window's commands over the placed lessons of the active view, on a demonstration school,
// with the room form scripted through the window's dialogs and the editor's boxes answered by
// a script where prompts are on.
#include "application/project/demo_catalog.h"
#include "domain/errors.h"
#include "editing_session/editing_session.h"
#include "editing_session/placement_classifiers.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/support/live_project.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/lesson_cards/visible_room_assignment_dialog.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <stdexcept>

namespace zorvek::testing {
namespace {

// Opens a demonstration school, brings up a view and gives the tests ways to pick cards and rooms
// and to script forms and boxes. Most tests follow one pattern: take the fingerprint and often the
// undo count, run a command, then compare the status line, the placements or rooms and the undo
// count. The helpers go through `window_` on each call, so a test that opens a window per case
// reads the project of the current one.
class RoomAndClearCommandsTest : public WindowFixture {
 protected:
  // With prompts on, every editor box is handed to `decide`, which gives the button that
  // closes it (nullptr for Escape); each box's title is recorded in `box_titles`.
  MainWindow& open_class_view(bool prompts = false) {
    MainWindow& window = open_demo(prompts, DEMO_CATALOG.front().key);
    // Counted from the open project's placements, so the school has to be open first. The result
    // names the view to show and stays in `class_id` for later use.
    class_id = busiest_class();
    EXPECT_FALSE(class_id.isEmpty());
    EXPECT_TRUE(window.timetable_editor().view_state().show_timetable_view(QStringLiteral("class"), class_id));
    return window;
  }
  MainWindow& open_demo(bool prompts, const QString& key) {
    MainWindow& window =
        make_window(prompts, EditorDecisionProvider{.ask =
                                                        [this](ZorvekMessageBox& box) -> QAbstractButton* {
                                                          box_titles << box.windowTitle();
                                                          // `decide` is looked up when a box comes up, not
                                                          // when the window is made, so a test can set or
                                                          // replace it after opening the window. While it is
                                                          // empty, a box is closed as by Escape, and its title
                                                          // is still recorded.
                                                          return decide ? decide(box) : nullptr;
                                                        },
                                                    .open = [](ZorvekMessageBox&) {}});
    EXPECT_TRUE(window.project_workflow().demos().open(key));
    EXPECT_TRUE(window.host().show_editor());
    return window;
  }
  // The placed cards that the grid shows, in grid order.
  QStringList visible_placed() const {
    QStringList ids;
    for (const auto& [cell, cards] : window_->session().grid().projection().grid_starts) {
      for (const QString& id : cards) {
        // A card listed under several cells keeps its first position and is counted once. The
        // tests rely on this when they compare sizes and cut the list with mid(). Listed ids
        // without a placement are dropped.
        if (!ids.contains(id) && project().placements.contains(id)) ids.append(id);
      }
    }
    return ids;
  }
  // The placed cards that the grid shows and no lock holds, in grid order.
  QStringList unlocked_visible_placed() const {
    QStringList ids;
    for (const QString& id : visible_placed()) {
      if (!project().lesson_cards.at(id).is_locked) ids << id;
    }
    return ids;
  }
  // Answers the next room form by setting one room on every card it covers, overwriting rooms.
  void set_room_in_the_form(const QString& room) {
    // Queued now and run when the form comes up, after this helper has returned, hence `room` is
    // captured by value. The cast is to a reference, so any other kind of dialog throws instead of
    // being filled in wrongly. The click comes last because the result is read straight after it.
    answers_.forms.push_back([room](QDialog& form) {
      auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
      dialog.overwrite->setChecked(true);
      // Found by the id stored with the entry, not by the label shown.
      dialog.room_choice->setCurrentIndex(dialog.room_choice->findData(room));
      dialog.manual_button->click();
      return dialog.result();
    });
  }
  // A room whose setting on every given card only makes room overlaps, which the person may
  // let through; empty when the school has none.
  QString room_with_overlaps_only(const QStringList& cards) {
    EditingSession& session = window_->session();
    for (const auto& [id, room] : project().rooms) {
      if (!room.active) continue;
      // All cards are planned together as one edit, so the preview judges the room for the whole
      // set at once, including cards that would meet each other in it.
      const BulkLessonCardEditPlan plan = session.commands().timetable_service().plan_bulk_lesson_card_edit(
          cards, BulkLessonCardChanges{.set_room = true, .room_id = id});
      const PlacementPreview preview = session.commands().check_service().preview_card_changes(plan.after);
      // Both halves matter. A room that is free for all the cards is allowed outright and would
      // raise no question, while a room whose conflicts cannot be ignored would be refused. The
      // first active room between these two is returned.
      if (!preview.allowed() && room_conflict_can_be_ignored(preview)) return id;
    }
    return {};
  }
  // The text has to match in full. A missing button fails the test and gives nullptr, which closes
  // the box as Escape does, so the run goes on to the remaining checks.
  static QAbstractButton* button(ZorvekMessageBox& box, const QString& text) {
    for (QAbstractButton* candidate : box.buttons()) {
      if (candidate->text() == text) return candidate;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }
  const ProjectAggregate& project() const { return window_->session().commands().project(); }
  // Lets a test show that a refused or undone command left the project as it was without listing
  // fields: equal before and after means that nothing the fingerprint covers has changed.
  QString fingerprint() const { return semantic_project_fingerprint(project()); }
  // The class whose cards hold the most placements.
  QString busiest_class() const {
    QHash<QString, int> counts;
    for (const auto& [id, placement] : project().placements) {
      // A card shared by two classes adds one to both, so the counts can sum to more than the
      // number of placements.
      for (const QString& card_class : project().lesson_cards.at(id).class_ids) ++counts[card_class];
    }
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      // Strictly greater, so on a tie the class met first stays, and the hash's iteration order
      // decides which one that is. With no placements the result is empty, which open_class_view
      // reports as a failure.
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
  // Given as a set so that tests can subtract one state from another and do not depend on the
  // order of the placements.
  QSet<QString> placed() const {
    QSet<QString> ids;
    for (const auto& [id, placement] : project().placements) ids.insert(id);
    return ids;
  }

  // Filled by open_class_view; a test that calls open_demo directly leaves it empty.
  QString class_id;
  std::function<QAbstractButton*(ZorvekMessageBox&)> decide;
  // Carries over when a test opens another window, so a loop over cases has to clear it before
  // counting boxes.
  QStringList box_titles;
};

TEST_F(RoomAndClearCommandsTest, ClearingAClassViewRemovesExactlyItsPlacementsAsOneUndoStep) {
  open_class_view();
  const QString start = fingerprint();
  const QSet<QString> before = placed();
  // Gathered straight from the grid, without asking whether a card is placed. As a set it counts a
  // card once even if it starts in several cells, and that is the number the status must give.
  QSet<QString> visible;
  for (const auto& [cell, cards] : window_->session().grid().projection().grid_starts) {
    for (const QString& id : cards) visible.insert(id);
  }
  ASSERT_FALSE(visible.isEmpty());
  const int steps = window_->session().commands().undo_stack().count();

  // The control row's button reaches the command.
  emit window_->view_controls()->clearTimetableRequested();

  // Equality works in both directions: with a, b and c placed and b visible, exactly a and c must
  // remain. A placement left in the view fails, and so does one taken from outside it.
  EXPECT_EQ(placed(), before - visible);
  EXPECT_TRUE(status().startsWith(QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · ").arg(visible.size())))
      << status().toStdString();
  EXPECT_TRUE(status().endsWith(QStringLiteral("Ctrl+Z: visszavonás")));
  // Checked with ASSERT because the single undo() below can bring everything back only if the
  // whole clearing was one step.
  ASSERT_EQ(window_->session().commands().undo_stack().count(), steps + 1);
  EXPECT_TRUE(window_->session().commands().undo_stack().undoText().endsWith(QStringLiteral(" osztály kiürítése")))
      << window_->session().commands().undo_stack().undoText().toStdString();
  window_->session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);

  // An emptied view has nothing left to clear and writes nothing.
  EXPECT_TRUE(window_->timetable_editor().room_commands().clear_timetable_placements());
  EXPECT_FALSE(window_->timetable_editor().room_commands().clear_timetable_placements());
  EXPECT_EQ(status(), "A kiválasztott hatókörben nincs elhelyezett óra.");
}

TEST_F(RoomAndClearCommandsTest, RecommendedRoomsAreWrittenToTheViewsCardsAndUndoneInOneStep) {
  open_class_view();
  const QString start = fingerprint();
  const int steps = window_->session().commands().undo_stack().count();
  QHash<QString, QString> recommended;
  // Runs while the signal below is being handled. The map is copied out of the form after the
  // click, so the checks can compare what the form proposed with what was written to the cards.
  answers_.forms.push_back([&](QDialog& form) {
    auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
    dialog.overwrite->setChecked(true);
    dialog.automatic_button->click();
    recommended = dialog.automatic_assignment_map();
    return dialog.result();
  });
  emit window_->view_controls()->bulkRoomRequested();

  ASSERT_FALSE(recommended.isEmpty());
  // The project is held to the form's own proposal, so the test does not depend on which rooms the
  // school's data happens to favour.
  for (auto it = recommended.cbegin(); it != recommended.cend(); ++it) {
    EXPECT_EQ(project().lesson_cards.at(it.key()).room_id, it.value()) << it.key().toStdString();
  }
  EXPECT_TRUE(status().startsWith(QStringLiteral("%1 elhelyezett óra terme kiosztva").arg(recommended.size())))
      << status().toStdString();
  EXPECT_NE(fingerprint(), start);
  ASSERT_EQ(window_->session().commands().undo_stack().count(), steps + 1);
  window_->session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(RoomAndClearCommandsTest, ACancelledRoomFormWritesNothing) {
  open_class_view();
  const QString start = fingerprint();
  const int steps = window_->session().commands().undo_stack().count();
  bool shown = false;
  answers_.forms.push_back([&](QDialog& form) {
    auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
    shown = true;
    // A room is chosen before the form is rejected, so the test also shows that a choice left in a
    // cancelled form is dropped.
    dialog.room_choice->setCurrentIndex(1);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons());
  // Tells a cancelled form from a command that gave up before showing one; both would return false
  // and leave the project alone.
  EXPECT_TRUE(shown);
  EXPECT_EQ(fingerprint(), start);
  EXPECT_EQ(window_->session().commands().undo_stack().count(), steps);
}

TEST_F(RoomAndClearCommandsTest, ARoomThatOnlyOverlapsAsksWhetherToSaveWithTheOverlaps) {
  struct Case {
    const char* answer;
    bool applied;
  };
  // Each answer gets a newly opened window, so the targets, the room, the fingerprint and the undo
  // count are all taken again inside the loop.
  for (const Case& c : {Case{"Mentés teremütközéssel", true}, Case{"Mégse", false}}) {
    SCOPED_TRACE(c.answer);
    open_class_view(/*prompts=*/true);
    const QStringList targets = unlocked_visible_placed();
    const QString room = room_with_overlaps_only(targets);
    ASSERT_FALSE(room.isEmpty()) << "the school has a room that is taken at some of these times";
    const QString start = fingerprint();
    const int steps = window_->session().commands().undo_stack().count();
    set_room_in_the_form(room);
    decide = [&c](ZorvekMessageBox& box) { return button(box, QString::fromUtf8(c.answer)); };
    // Titles from the previous case would otherwise still be in the list and break the check for
    // exactly one box.
    box_titles.clear();

    EXPECT_EQ(window_->timetable_editor().room_commands().assign_room_to_visible_lessons(), c.applied);

    EXPECT_EQ(box_titles, QStringList{"Teremütközés"});
    if (c.applied) {
      EXPECT_TRUE(status().endsWith(" terme beállítva · teremütközéssel · Ctrl+Z: visszavonás")) << status().toStdString();
      // A room conflict let through is no recommendation.
      const QString banner = window_->editor_page()->issue_banner_label()->text();
      EXPECT_TRUE(banner.startsWith("Az órakártya ütközéssel módosítva.")) << banner.toStdString();
      EXPECT_FALSE(banner.contains("ajánlás érinti")) << banner.toStdString();
      for (const QString& id : targets) EXPECT_EQ(project().lesson_cards.at(id).room_id, room) << id.toStdString();
      ASSERT_EQ(window_->session().commands().undo_stack().count(), steps + 1);
      // Takes the accepted change back, so the fingerprint check after the branches holds for both
      // answers: here through undo, in the other case because nothing was written.
      window_->session().commands().undo_stack().undo();
    } else {
      EXPECT_EQ(status(), "A terem beállítása megszakítva.");
      EXPECT_EQ(window_->session().commands().undo_stack().count(), steps);
    }
    EXPECT_EQ(fingerprint(), start);
  }
}

TEST_F(RoomAndClearCommandsTest, WithoutPromptsTheOverlapsAreRefusedWithoutAQuestion) {
  open_class_view();
  const QStringList targets = unlocked_visible_placed();
  // The same kind of room as in the test with prompts, so the different outcome comes from prompts
  // being off and not from a different conflict.
  const QString room = room_with_overlaps_only(targets);
  ASSERT_FALSE(room.isEmpty());
  const QString start = fingerprint();
  set_room_in_the_form(room);
  EXPECT_FALSE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons());
  EXPECT_TRUE(box_titles.isEmpty());
  EXPECT_FALSE(window_->session().card_edits().last_lesson_edit_feedback.isEmpty()) << "the session says why";
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(RoomAndClearCommandsTest, TheRecommendationButtonAppliesTheRecommendationAndLeavesLockedCards) {
  open_class_view();
  const QStringList visible = visible_placed();
  // One card gets locked below, so at least one more is needed for the recommendation to have
  // something to cover.
  ASSERT_GE(visible.size(), 2);
  const QString locked = visible.front();
  ASSERT_TRUE(window_->session().card_edits().set_lesson_card_locked(locked, true));
  const QString locked_room = project().lesson_cards.at(locked).room_id.value_or(QString());
  // Taken after the lock, so undoing the room command must lead back to the project with the card
  // still locked.
  const QString start = fingerprint();
  QHash<QString, QString> recommended;
  QString chosen;
  answers_.forms.push_back([&](QDialog& form) {
    auto& dialog = dynamic_cast<VisibleRoomAssignmentDialog&>(form);
    dialog.overwrite->setChecked(true);
    // A room left chosen in the single-room field does not turn the recommendation into it.
    dialog.room_choice->setCurrentIndex(1);
    // Kept to compare with the recommended rooms after the form has closed.
    chosen = dialog.selected_room_id().value_or(QString());
    dialog.automatic_button->click();
    recommended = dialog.automatic_assignment_map();
    return dialog.result();
  });

  ASSERT_TRUE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons()) << window_->host().last_notice().toStdString();

  ASSERT_FALSE(recommended.isEmpty());
  EXPECT_FALSE(recommended.contains(locked));
  bool differs_from_chosen = false;
  for (auto it = recommended.cbegin(); it != recommended.cend(); ++it) {
    EXPECT_EQ(project().lesson_cards.at(it.key()).room_id, it.value()) << it.key().toStdString();
    // If every recommended room were the chosen one, the checks would pass even when the button
    // applied the single room. With R1 chosen and R1 and R2 recommended for two cards, the second
    // card makes this true.
    differs_from_chosen = differs_from_chosen || it.value() != chosen;
  }
  EXPECT_TRUE(differs_from_chosen) << "the fixture tells the two modes apart";
  // A card without a room is read as an empty string on both sides, so the comparison also covers
  // a locked card that never had one.
  EXPECT_EQ(project().lesson_cards.at(locked).room_id.value_or(QString()), locked_room);
  EXPECT_EQ(status(), QStringLiteral("%1 elhelyezett óra terme kiosztva · 1 zárolt óra kimaradt · Ctrl+Z: visszavonás")
                          .arg(recommended.size()));
  window_->session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(RoomAndClearCommandsTest, AProjectWithoutAnActiveRoomGetsANoticeAndNoDialog) {
  for (const bool prompts : {false, true}) {
    SCOPED_TRACE(prompts ? "prompts" : "no prompts");
    open_class_view(prompts);
    ProjectAggregate& live = live_project(*service_);
    QStringList rooms;
    // The ids are collected first and the rooms changed in a second loop, so the container is not
    // modified while it is being iterated.
    for (const auto& [id, room] : live.rooms) rooms << id;
    for (const QString& id : rooms) live.rooms.mutable_at(id).active = false;
    answers_.asked.clear();
    EXPECT_FALSE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons());
    EXPECT_EQ(status(), "A teremállításhoz előbb hozz létre vagy aktiválj egy termet.");
    // No form is scripted here. With prompts on, the one recorded entry is the notice's title;
    // with prompts off nothing is asked and the status line alone carries the message.
    EXPECT_EQ(answers_.asked, prompts ? QStringList{"Terem beállítása"} : QStringList{}) << "a notice, no form";
  }
}

TEST_F(RoomAndClearCommandsTest, AFailingRecommendationIsShownAndOpensNoDialog) {
  struct Case {
    const char* name;
    // Called from inside the recommendation, so the exception leaves it on its way to the command,
    // as a real failure there would.
    std::function<void()> fail;
    QString status;
  };
  const Case cases[] = {
      {"a refused recommendation", [] { throw ValidationError(QStringLiteral("A teremmodell nem futtatható.")); },
       "A teremajánlás nem nyitható meg: A teremmodell nem futtatható."},
      {"any other failure", [] { throw std::runtime_error("bad_alloc"); }, "A teremajánlás nem nyitható meg: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_class_view();
    const QString start = fingerprint();
    answers_.recommend_rooms = [&c](const ProjectAggregate&, const QStringList&, bool) -> RoomAssignmentRecommendation {
      c.fail();
      // Not reached, since both cases throw in fail(); it gives the lambda a value to return.
      return {};
    };
    answers_.asked.clear();
    EXPECT_FALSE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons());
    EXPECT_TRUE(status().startsWith(c.status)) << status().toStdString();
    EXPECT_TRUE(answers_.asked.isEmpty()) << "no dialog ran";
    EXPECT_EQ(fingerprint(), start);
    // The script refers to this case's `c`, so it is removed before the next case opens its
    // window.
    answers_.recommend_rooms = {};
  }
}

TEST_F(RoomAndClearCommandsTest, ClearingTwelveCardsWithThreeLockedOffersNineOrTwelve) {
  open_class_view(/*prompts=*/true);
  QStringList visible = visible_placed();
  // Strictly more than twelve, so that mid(12) below has at least one card to clear.
  ASSERT_GT(visible.size(), 12);
  // Twelve placed cards left in the view, three of them locked.
  ASSERT_EQ(window_->session().manual_placement().clear_placements(visible.mid(12)), visible.size() - 12);
  visible = visible_placed();
  ASSERT_EQ(visible.size(), 12);
  for (const QString& id : visible.mid(0, 3))
    ASSERT_TRUE(window_->session().card_edits().set_lesson_card_locked(id, true));
  // Taken once the twelve cards and three locks are in place. Undoing a case must return exactly
  // here, and for that reason both cases can share one window.
  const QString start = fingerprint();
  const QSet<QString> placed_before = placed();

  struct Case {
    bool untick;
    QString button;
    int returned;
    QString status;
  };
  // Twelve cards less three locked gives nine while the box is ticked; unticking it adds the
  // locked ones and gives twelve.
  const Case cases[] = {
      {false, "9 óra visszahelyezése", 9,
       "9 óra visszahelyezve az Órakártyák közé · 3 zárolt óra az órarendben maradt · Ctrl+Z: visszavonás"},
      {true, "12 óra visszahelyezése", 12, "12 óra visszahelyezve az Órakártyák közé · Ctrl+Z: visszavonás"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button.toStdString());
    QString offered;
    decide = [&](ZorvekMessageBox& box) {
      EXPECT_EQ(box.checkBox()->text(), "A zárolt órák maradjanak az órarendben (3)");
      EXPECT_TRUE(box.checkBox()->isChecked()) << "locked cards stay unless unticked";
      if (c.untick) box.checkBox()->setChecked(false);
      // Read after the tick may have changed, so it shows that the button's label follows the
      // check box while the box is open: from 9 to 12 in the second case.
      for (QAbstractButton* candidate : box.buttons()) {
        if (candidate->text().endsWith("óra visszahelyezése")) offered = candidate->text();
      }
      return button(box, c.button);
    };
    ASSERT_TRUE(window_->timetable_editor().room_commands().clear_timetable_placements());
    EXPECT_EQ(offered, c.button);
    // Counts the cards that lost their placement, so the number in the label and status is also
    // checked against the project itself.
    EXPECT_EQ(static_cast<int>((placed_before - placed()).size()), c.returned);
    EXPECT_EQ(status(), c.status);
    EXPECT_TRUE(window_->session().commands().undo_stack().undoText().endsWith(" osztály kiürítése"));
    // Puts the cards back for the next case, which starts from the same twelve without reopening
    // the school.
    window_->session().commands().undo_stack().undo();
    EXPECT_EQ(fingerprint(), start);
  }
}

TEST_F(RoomAndClearCommandsTest, AFullViewTakesEveryProfilesPlacementsAndSaysSo) {
  open_demo(/*prompts=*/false, DEMO_CATALOG.at(1).key);
  ASSERT_TRUE(window_->timetable_editor().view_state().show_timetable_view(QStringLiteral("summary")));
  const QString label = "A teljes órarend (minden órarendi profil)";
  // One locked card in each profile.
  QHash<QString, QString> locked_by_profile;
  // A card has no profile of its own here; it is found through the teaching day of its placement.
  // The first card met in each profile is the one that gets locked.
  for (const auto& [id, placement] : project().placements) {
    const QString profile = project().teaching_days.at(placement.teaching_day_id).schedule_profile_id;
    if (!locked_by_profile.contains(profile)) locked_by_profile.insert(profile, id);
  }
  ASSERT_EQ(locked_by_profile.size(), 2) << "the school's placements span two profiles";
  for (const QString& id : locked_by_profile)
    ASSERT_TRUE(window_->session().card_edits().set_lesson_card_locked(id, true));
  // Still includes the two locked cards, so the expected numbers below subtract two: 50 placements
  // would mean 48 cards offered and 48 returned.
  const int placements = static_cast<int>(project().placements.size());
  const QString start = fingerprint();

  // The room dialog takes every unlocked placed card of the project.
  QString scope;
  QStringList recommended_for;
  // The empty answer is enough, because the test is after the ids the command passes in and then
  // rejects the form.
  answers_.recommend_rooms = [&](const ProjectAggregate&, const QStringList& ids, bool) {
    recommended_for = ids;
    return RoomAssignmentRecommendation{};
  };
  answers_.forms.push_back([&](QDialog& form) {
    scope = dynamic_cast<VisibleRoomAssignmentDialog&>(form).scope->text();
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(window_->timetable_editor().room_commands().assign_room_to_visible_lessons());
  EXPECT_EQ(scope, QStringLiteral("%1: %2 nem zárolt, elhelyezett óra.").arg(label).arg(placements - 2));
  EXPECT_EQ(recommended_for.size(), placements - 2);
  for (const QString& id : locked_by_profile) EXPECT_FALSE(recommended_for.contains(id));

  // Clearing without prompts returns every unlocked placement of both profiles.
  ASSERT_TRUE(window_->timetable_editor().room_commands().clear_timetable_placements());
  // What remains must be exactly the two locked cards, one per profile, so an unlocked placement
  // left behind in either profile would fail here.
  EXPECT_EQ(placed(), QSet<QString>(locked_by_profile.cbegin(), locked_by_profile.cend()));
  EXPECT_EQ(status(), QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · 2 zárolt óra az órarendben maradt · "
                                     "Ctrl+Z: visszavonás")
                          .arg(placements - 2));
  EXPECT_EQ(window_->session().commands().undo_stack().undoText(), label + " kiürítése");
  window_->session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);

}

TEST_F(RoomAndClearCommandsTest, WithoutPromptsLockedCardsKeepTheirPlacements) {
  open_class_view();
  const QStringList visible = visible_placed();
  // Two cards are locked below, so a third is needed for the first clearing to have something to
  // return.
  ASSERT_GE(visible.size(), 3);
  for (const QString& id : visible.mid(0, 2))
    ASSERT_TRUE(window_->session().card_edits().set_lesson_card_locked(id, true));
  ASSERT_TRUE(window_->timetable_editor().room_commands().clear_timetable_placements());
  // Compared as lists, so the locked cards must remain and also keep their grid order.
  EXPECT_EQ(visible_placed(), visible.mid(0, 2));
  EXPECT_EQ(status(), QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · 2 zárolt óra az órarendben maradt · "
                                     "Ctrl+Z: visszavonás")
                          .arg(visible.size() - 2));
  const int steps = window_->session().commands().undo_stack().count();
  // The view is not empty this time, but everything left in it is locked. The command must refuse,
  // name the two locked cards instead of reporting an empty view, and add no undo step.
  EXPECT_FALSE(window_->timetable_editor().room_commands().clear_timetable_placements());
  EXPECT_EQ(status(), "Nincs visszahelyezhető óra; 2 zárolt óra az órarendben maradt.");
  EXPECT_EQ(window_->session().commands().undo_stack().count(), steps);
}

}  // namespace
}  // namespace zorvek::testing
