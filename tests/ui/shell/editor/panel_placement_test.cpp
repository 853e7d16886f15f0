// The side-panel workflow of the week grid through the main window.
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/timetable_model.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_delegate.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"

#include <QFrame>
#include <QTest>

namespace zorvek {
namespace {

using testing::cell;

// The tests reach the editor by three roads: mouse clicks on the grid, calls to the controller's
// panel_placement(), and calls to the session's manual_placement(). The last also ends in the
// window's decision boxes and banner, which is why tests can check those after a bare move_lesson.
class PanelPlacement : public testing::EditorWindowTest {
 protected:
  // Dereferences the window, so it is usable only after open_window.
  TimetableEditorPage& page() { return *window->editor_page(); }
};

// Follows one card through the whole round: choosing it on the shelf makes it the previewed card,
// the click places it, and a single undo returns it to the shelf.
TEST_F(PanelPlacement, ChosenShelfCardIsPlacedByAClickOnAFreeCellAsOneUndoStep) {
  school.add_card("a", {});
  open_window();
  ASSERT_TRUE(page().panel()->select_lesson(QString("a")));
  EXPECT_EQ(session().previews().preview_lesson_id(), QString("a"));
  TimetableView& view = *page().view();
  // Row 2 is lesson l2 and column 3 is day d4, as placing on d1 and l2 gives cell(2, 0) in the
  // tests below. The click needs the centre in viewport coordinates, which visualRect gives.
  const QPoint point = view.visualRect(view.model()->index(2, 3)).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 3));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  // Placing also ends the choice on the shelf, so a further click on the grid has no card left to
  // place.
  EXPECT_EQ(page().panel()->current_lesson_id(), std::nullopt);
  EXPECT_EQ(status(), "Az órakártya elhelyezve.");
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().grid().location_of("a"), std::nullopt);
}

TEST_F(PanelPlacement, WithoutATargetCellTheCardStaysAndTheBannerSaysWhy) {
  school.add_card("a", {});
  open_window();
  // No cell is passed and none was made current in the grid, so there is no target and the card
  // must stay unplaced.
  EXPECT_FALSE(window->timetable_editor().panel_placement().place_selected_panel_card("a"));
  EXPECT_TRUE(session().grid().unplaced().contains("a"));
  EXPECT_TRUE(page().issue_banner()->isVisible());
  EXPECT_EQ(page().issue_banner_label()->text(),
            "Az órakártya nem helyezhető ide. Válassz tanítási célcellát az órarendben.");
  // Naming a cell is not enough by itself: this one is refused although no card stands anywhere in
  // the grid.
  EXPECT_FALSE(window->timetable_editor().panel_placement().place_selected_panel_card("a", GridCell{.row = 1, .column = 0}));
}

TEST_F(PanelPlacement, TheSuggestionKeyCyclesThroughTheRankedTargetsAndStartsAnewForAnotherCard) {
  // Class k1 holds a lesson in every cell but three.
  school.add_card("a", {});
  // A second unplaced card with another teacher, needed later to show that the cycle belongs to
  // the chosen card.
  school.add_card("z", {.teacher = "t2"});
  int filler = 0;
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      // Leaves d2/l3, d3/l1 and d4/l5 free, so 27 of the 30 slots are filled.
      if ((day == 2 && lesson == 3) || (day == 3 && lesson == 1) || (day == 4 && lesson == 5)) continue;
      const QString id = QStringLiteral("f%1").arg(++filler);
      // Odd fillers get t2 and even ones t1: f1 has t2, f2 has t1.
      school.add_card(id, {.teacher = filler % 2 ? "t2" : "t1"});
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  open_window();
  ASSERT_TRUE(page().panel()->select_lesson(QString("a")));
  const std::size_t count = session().manual_placement().placement_suggestions("a").size();
  // The texts expected below count to three, so the test stops here if the ranking offers another
  // number of targets.
  ASSERT_EQ(count, 3u);
  QStringList numbers;
  std::vector<GridCell> targets;
  // One press more than there are targets, so the fourth must wrap round to the first.
  for (int press = 0; press < 4; ++press) {
    const std::optional<GridCell> target = window->timetable_editor().panel_placement().recommend_panel_target();
    ASSERT_TRUE(target);
    targets.push_back(*target);
    // Keeps the part before the first " · ", which holds the position in the ranking, and drops
    // the rest of the message.
    numbers.append(status().section(QStringLiteral(" · "), 0, 0));
    // The suggestion also moves the grid's current cell; the placement at the end of this test
    // relies on that.
    EXPECT_EQ(page().view()->currentIndex(), page().grid_model()->index(target->row, target->column));
  }
  EXPECT_EQ(numbers, (QStringList{"Javasolt hely 1/3", "Javasolt hely 2/3", "Javasolt hely 3/3", "Javasolt hely 1/3"}));
  EXPECT_EQ(targets[0], targets[3]);
  EXPECT_NE(targets[0], targets[1]);
  ASSERT_TRUE(page().panel()->select_lesson(QString("z")));
  window->timetable_editor().panel_placement().recommend_panel_target();
  // The last press for "a" stood at 1/3, so a continued cycle would show 2 here. The total is left
  // open, since "z" has another teacher and may have another number of targets.
  EXPECT_TRUE(status().startsWith("Javasolt hely 1/"));
  // The suggested target is placed with Enter's path, the grid's current cell.
  ASSERT_TRUE(page().panel()->select_lesson(QString("a")));
  const std::optional<GridCell> best = window->timetable_editor().panel_placement().recommend_panel_target();
  ASSERT_TRUE(best);
  // Called without a cell, so the target is the current cell that the suggestion has just set.
  EXPECT_TRUE(window->timetable_editor().panel_placement().place_selected_panel_card("a"));
  EXPECT_EQ(session().grid().location_of("a"), GridTarget(*best));
}

// The school has no cards at all. Both calls write to the same status bar, so each message is
// checked before the next call replaces it.
TEST_F(PanelPlacement, WithoutAnyUnplacedCardTheSuggestionSaysSo) {
  open_window();
  EXPECT_EQ(window->timetable_editor().panel_placement().recommend_panel_target(), std::nullopt);
  EXPECT_EQ(status(), "Nincs elhelyezetlen órakártya, amelyhez hely ajánlható.");
  EXPECT_EQ(window->timetable_editor().panel_placement().select_next_panel_card(), std::nullopt);
  EXPECT_EQ(status(), "Nincs több látható elhelyezetlen órakártya.");
}

TEST_F(PanelPlacement, UndoingAMoveClearsTheSelectionsAndAReorderKeepsThem) {
  school.add_class("k3");
  school.add_card("a", {});
  // Another class and another teacher let "b" share d1/l2 with "a" without a collision, which
  // gives a stack of two cards to reorder.
  school.add_card("b", {.teacher = "t2", .class_id = "k3"});
  school.add_card("c", {});
  school.add_card("d", {});
  school.place("a", "d1", "l2");
  school.place("b", "d1", "l2");
  open_window();
  ASSERT_TRUE(page().panel()->select_lesson(QString("c")));
  ASSERT_EQ(session().grid().stack_order_ids("a"), (QStringList{"a", "b"}));
  // Moves "b" to the front of the stack. No card changes its cell, so the choice of "c" on the
  // shelf must survive.
  EXPECT_TRUE(session().manual_placement().change_stack_order("b", 0));
  EXPECT_EQ(page().panel()->current_lesson_id(), QString("c"));
  ASSERT_TRUE(window->timetable_editor().panel_placement().place_selected_panel_card("c", GridCell{.row = 3, .column = 2}));
  ASSERT_TRUE(page().panel()->select_lesson(QString("d")));
  // Takes back the placement of "c", the latest step. The choice that must go is that of "d", a
  // card the undone step never touched.
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().grid().location_of("c"), std::nullopt);
  EXPECT_EQ(page().panel()->current_lesson_id(), std::nullopt);
  EXPECT_EQ(session().previews().preview_lesson_id(), std::nullopt);
}

TEST_F(PanelPlacement, ShowingTheConflictJumpsToTheCollidingCard) {
  place_a_on_monday_and_b_on_tuesday();
  open_window();
  decisions.answers = {"Ütköző óra megmutatása"};
  // The cell in column 1 holds "b". The scripted answer asks to see the collision rather than to
  // place the card, so the call returns false and "a" stays on Monday.
  EXPECT_FALSE(window->timetable_editor().panel_placement().place_selected_panel_card("a", GridCell{.row = 2, .column = 1}));
  EXPECT_EQ(decisions.titles, QStringList{"Figyelmeztetés az elhelyezéshez"});
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 0));
  // The jump makes "b" the active card and its cell the current one, so both are checked.
  EXPECT_EQ(page().view()->active_lesson_id(), QString("b"));
  EXPECT_EQ(page().view()->currentIndex(), page().grid_model()->index(2, 1));
  EXPECT_EQ(status(), "Órakártya megmutatva az órarendben");
}

TEST_F(PanelPlacement, AChosenSwapExchangesTheTwoCardsInOneUndoStep) {
  place_a_on_monday_and_b_on_tuesday();
  open_window();
  decisions.answers = {"Órák cseréje"};
  // The same drop target as in the test above; only the answer differs, and it turns the placement
  // into a swap.
  EXPECT_TRUE(window->timetable_editor().panel_placement().place_selected_panel_card("a", GridCell{.row = 2, .column = 1}));
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 1));
  EXPECT_EQ(session().grid().location_of("b"), cell(2, 0));
  EXPECT_EQ(status(), "Az órák megcserélve · Ctrl+Z: visszavonás");
  // Two cards changed places, yet one undo must be enough to bring both back.
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

TEST_F(PanelPlacement, SwapPartnersAreMarkedAndAClickOnOneAsksOnceAndSwaps) {
  place_a_on_monday_and_b_on_tuesday();
  open_window();
  EXPECT_TRUE(window->timetable_editor().panel_placement().show_individual_swap_candidates("a"));
  EXPECT_TRUE(status().startsWith("1 ütközésmentes cserepartner"));
  EXPECT_EQ(page().grid_model()->swap_candidate_lesson_ids(), QSet<QString>{"b"});
  // Applies to the next box only, so the declined question is pictured and the accepted one is
  // not.
  decisions.screenshot_name = "lesson_swap_dialog";
  decisions.answers = {"Mégse"};
  EXPECT_FALSE(window->timetable_editor().panel_placement().confirm_individual_lesson_swap("a", "b"));
  // Declining keeps the marks, so the partner can be chosen again without a new search.
  EXPECT_EQ(page().grid_model()->swap_candidate_lesson_ids(), QSet<QString>{"b"});
  decisions.answers = {"Órák cseréje"};
  EXPECT_TRUE(window->timetable_editor().panel_placement().confirm_individual_lesson_swap("a", "b"));
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 1));
  // Two calls, two titles: each confirmation asks a single question, and the accepted swap brings
  // no second box.
  EXPECT_EQ(decisions.titles, (QStringList{"Órák cseréje", "Órák cseréje"}));
}

TEST_F(PanelPlacement, WithoutPromptsAMarkedPartnerSwapsAtOnce) {
  place_a_on_monday_and_b_on_tuesday();
  // The first argument turns interactive prompts off.
  open_window(false);
  ASSERT_TRUE(window->timetable_editor().panel_placement().show_individual_swap_candidates("a"));
  EXPECT_TRUE(window->timetable_editor().panel_placement().confirm_individual_lesson_swap("a", "b"));
  EXPECT_EQ(session().grid().location_of("b"), cell(2, 0));
  // The script records a box before it answers, so an empty list proves that nothing was asked.
  EXPECT_TRUE(decisions.titles.isEmpty());
}

TEST_F(PanelPlacement, APartnerLockedAfterMarkingIsRefused) {
  place_a_on_monday_and_b_on_tuesday();
  open_window();
  ASSERT_TRUE(window->timetable_editor().panel_placement().show_individual_swap_candidates("a"));
  // The lock comes after the marking, so the marks are out of date by the time of the swap. The
  // confirmation has to check the pair anew instead of relying on them.
  ASSERT_TRUE(session().card_edits().set_lesson_card_locked("b", true));
  EXPECT_FALSE(window->timetable_editor().panel_placement().confirm_individual_lesson_swap("a", "b"));
  EXPECT_EQ(status(), "A csere időközben már nem hajtható végre szabályosan.");
  EXPECT_EQ(session().grid().location_of("a"), cell(2, 0));
}

TEST_F(PanelPlacement, ARefusedMoveShowsTheBanner) {
  school.add_card("a", {});
  school.add_card("b", {});
  school.place("b", "d1", "l2");
  open_window();
  decisions.answers = {"Mégse"};
  // Both cards have the same class and teacher, so the cell of "b" collides for "a". The refusal
  // must reach the banner even though the move starts in the session and not in the panel.
  EXPECT_FALSE(session().manual_placement().move_lesson("a", GridCell{.row = 2, .column = 0}));
  EXPECT_TRUE(page().issue_banner()->isVisible());
  EXPECT_TRUE(page().issue_banner_label()->text().startsWith("Az órakártya nem helyezhető ide."));
  EXPECT_FALSE(page().issue_banner_return()->isVisible());
  // Taken while the banner is still up; the next call hides it.
  testing::save_screenshot(*window, QStringLiteral("editor_banner_after_refused_move"));
  // Clearing the selection state takes the banner away together with the selections.
  window->timetable_editor().view_state().clear_individual_selection_state();
  EXPECT_FALSE(page().issue_banner()->isVisible());
}

// A card placed against an overlap keeps a conflict mark that the tooltip explains, and the
// banner does not pass the conflict off as a recommendation; moving it away ends both.
TEST_F(PanelPlacement, ACardPlacedAgainstItsConflictIsMarkedUntilTheConflictIsGone) {
  school.add_card("a", {});
  // A subject of its own lets the tooltip check below tell the colliding card by name.
  school.add_card("b", {.subject = "art"});
  school.place("b", "d1", "l2");
  open_window();
  // Accepts the placement in spite of the collision, so both cards end up in row 2 of column 0.
  decisions.answers = {"Elhelyezés ennek ellenére"};
  ASSERT_TRUE(session().manual_placement().move_lesson("a", GridCell{.row = 2, .column = 0}));
  EXPECT_EQ(decisions.titles, QStringList{"Kézi elhelyezés megerősítése"});
  const QString banner = page().issue_banner_label()->text();
  EXPECT_TRUE(page().issue_banner()->isVisible());
  // This is the wording for mere advice, which the test after this one expects; a hard conflict
  // must not borrow it.
  EXPECT_FALSE(banner.contains("ajánlás érinti")) << banner.toStdString();
  EXPECT_TRUE(banner.startsWith("Az órakártya ütközéssel elhelyezve.")) << banner.toStdString();

  TimetableView& view = *page().view();
  EXPECT_TRUE(view.conflicts().has_conflict("a"));
  // The mark belongs to both sides of the collision, also to the card that was not moved.
  EXPECT_TRUE(view.conflicts().has_conflict("b"));
  auto* delegate = qobject_cast<TimetableDelegate*>(view.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const QString tooltip = delegate->tooltip_text(page().grid_model()->index(2, 0));
  // Both cards keep the default teacher, hence a teacher collision.
  EXPECT_TRUE(tooltip.contains("Tanári ütközés")) << tooltip.toStdString();
  EXPECT_TRUE(tooltip.contains("Ütköző óra: Rajz")) << tooltip.toStdString();

  // The only scripted answer is used up by now, so a question asked here would go without a
  // button.
  ASSERT_TRUE(session().manual_placement().move_lesson("a", GridCell{.row = 3, .column = 0}));
  EXPECT_FALSE(view.conflicts().has_conflict("a"));
  EXPECT_FALSE(view.conflicts().has_conflict("b"));
  EXPECT_FALSE(delegate->tooltip_text(page().grid_model()->index(3, 0)).contains("ütközés"));
}

// Advice on a placement without any hard conflict keeps its recommendation wording.
TEST_F(PanelPlacement, AdviceWithoutAConflictStaysARecommendation) {
  school.add_card("a", {});
  open_window();
  // Raises the signal by hand, without placing anything, so only the banner's wording for advice
  // is tested: its fixed opening followed by the text of the signal.
  emit session().events().placementAdvisory("Figyelem.");
  EXPECT_EQ(page().issue_banner_label()->text(), "Az órakártya elhelyezve, de ajánlás érinti. Figyelem.");
}

}  // namespace
}  // namespace zorvek
