// The session's decision hooks and the decision boxes of the main window, with the editor's
// decision provider scripted.
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/timetable_model.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/placement_decision_dialog.h"
#include "ui/timetable/placement_issue_text.h"
#include "ui/timetable/placement_overlap_dialog.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/banners.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMimeData>
#include <QStackedWidget>

namespace zorvek {
namespace {

using testing::drop_at;
using testing::EditorWindowTest;

// Drives the editor's decision boxes with scripted replies and checks which buttons are offered,
// which answer comes back and what happens to the project. The window tests fill `school` first,
// then open the window, then call the decision hooks directly or reach them through a move or a
// drop. `decisions` stands between both sides: a test puts button texts in `answers`, and the
// buttons, titles, texts and details of the opened boxes are read back from it. A reply is used up
// by one box, and a box without a reply counts as cancelled. The last test needs no window and
// checks the wording of issues on a bare session.
CheckIssue issue(const QString& type, const QStringList& cards = {}, const std::optional<QString>& rule = {}) {
  return CheckIssue{.check_type = type, .description = "Leírás " + type, .lesson_card_ids = cards, .rule_id = rule};
}

// One row of the button table: the errors and warnings of a handmade preview and the buttons
// expected for them. The lists are compared whole, so the order of the buttons counts too. `name`
// is printed when a row fails.
struct ButtonCase {
  const char* name;
  std::vector<CheckIssue> errors;
  std::vector<CheckIssue> warnings;
  QStringList buttons;
};

class PlacementDecisionButtons : public EditorWindowTest {};

// The previews are written by hand, so the buttons follow from the issues in them and not from a
// real conflict at the target. Card b is placed because the row that names another card expects a
// button that leads to it.
TEST_F(PlacementDecisionButtons, EachPreviewKindOffersItsOwnButtons) {
  school.add_card("a", {});
  school.add_card("b", {.teacher = "t2"});
  school.place("b", "d1", "l2");
  open_window();
  // The accept button is worded for a clash only if all errors are time overlaps: teacher, room
  // and teacher again give "Elhelyezés ütközéssel", while one class_daily_max beside an overlap
  // turns it into "Elhelyezés ennek ellenére". Without errors the wording speaks of a warning. The
  // button that shows the conflicting lesson needs a card other than the moved one: {"a", "b"}
  // brings it up for a, {"a"} alone does not.
  const std::vector<ButtonCase> cases = {
      {"teacher and room overlap",
       {issue("teacher_time_overlap"), issue("room_time_overlap"), issue("teacher_time_overlap")},
       {},
       {"Mégse", "Elhelyezés ütközéssel"}},
      {"another error type", {issue("class_daily_max")}, {}, {"Mégse", "Elhelyezés ennek ellenére"}},
      {"an overlap beside another error",
       {issue("teacher_time_overlap"), issue("class_daily_max")},
       {},
       {"Mégse", "Elhelyezés ennek ellenére"}},
      {"warnings only", {}, {issue("teacher_daily_max", {}, QString("rule"))}, {"Mégse", "Elhelyezés figyelmeztetéssel"}},
      {"warnings naming another card",
       {},
       {issue("teacher_daily_max", {"a", "b"})},
       {"Mégse", "Ütköző óra megmutatása", "Elhelyezés figyelmeztetéssel"}},
      {"errors naming only this card", {issue("class_daily_max", {"a"})}, {}, {"Mégse", "Elhelyezés ennek ellenére"}},
  };
  for (const ButtonCase& test_case : cases) {
    // Emptied for each row, so that a size of 1 proves that this row opened exactly one box.
    decisions.buttons.clear();
    const QString answer = window->timetable_editor().decisions().show_placement_decision(
        "a", GridCell{.row = 3, .column = 0}, PlacementPreview{.errors = test_case.errors, .warnings = test_case.warnings});
    ASSERT_EQ(decisions.buttons.size(), 1u) << test_case.name;
    EXPECT_EQ(decisions.buttons.front(), test_case.buttons) << test_case.name;
    // No reply is scripted in this test, so each row must also come back as a cancel.
    EXPECT_EQ(answer, placement_decision::CANCEL) << test_case.name;
  }
}

// Here the preview comes from the session, so the offer to swap rests on a real conflict between
// the two placed cards.
TEST_F(PlacementDecisionButtons, AConflictWithOnePlacedCardOffersTheSwapAndNeverAnOrdinaryMove) {
  place_a_on_monday_and_b_on_tuesday();
  open_window();
  const GridCell target{.row = 2, .column = 1};
  const PlacementPreview preview = session().previews().validated_placement_preview_for_target("a", target);
  ASSERT_FALSE(preview.errors.empty());
  // Replies are given as the visible button text; the hook must translate this one into its SWAP
  // constant.
  decisions.answers = {"Órák cseréje"};
  decisions.screenshot_name = "placement_decision_dialog";
  EXPECT_EQ(window->timetable_editor().decisions().show_placement_decision("a", target, preview), placement_decision::SWAP);
  const QStringList buttons = decisions.buttons.front();
  // Only the first three buttons have a fixed order here. The others are looked up by text, so a
  // further button after them does not break the test.
  EXPECT_EQ(buttons.mid(0, 3), (QStringList{"Mégse", "Ütköző óra megmutatása", "Órák cseréje"}));
  EXPECT_TRUE(buttons.contains("Elhelyezés ütközéssel"));
  // The warning wording belongs to previews without errors, and this one was just shown to have
  // some.
  EXPECT_FALSE(buttons.contains("Elhelyezés figyelmeztetéssel"));
}

// The subject name holds markup and an ampersand. All three boxes must show it as literal text
// inside their own bold element; unescaped, the name would change the formatting of the message.
TEST_F(PlacementDecisionButtons, NamesInTheBoxesAreEscaped) {
  school.project.subjects.mutable_at("math").name = "<i>Kémia & fizika</i>";
  school.add_card("a", {});
  open_window();
  window->timetable_editor().decisions().show_placement_decision("a", GridCell{.row = 2, .column = 0},
                                  PlacementPreview{.errors = {issue("class_daily_max")}});
  window->timetable_editor().decisions().confirm_placement_overlap_override("a", PlacementPreview{.errors = {issue("teacher_time_overlap")}});
  window->timetable_editor().decisions().confirm_room_conflict_override("a", PlacementPreview{.errors = {issue("room_time_overlap")}});
  // The count comes first because the loop below would pass without a single check if no box had
  // opened.
  ASSERT_EQ(decisions.texts.size(), 3);
  for (const QString& text : decisions.texts) {
    EXPECT_TRUE(text.contains("<b>&lt;i&gt;Kémia &amp; fizika&lt;/i&gt;</b>")) << text.toStdString();
  }
}

// The five types shrink to two names: the repeated teacher and room overlaps fold together, and
// class_daily_max is dropped because it is no overlap.
TEST_F(PlacementDecisionButtons, TheOverlapConfirmationListsEachKindOnce) {
  const QStringList kinds = PlacementOverlapDialog::overlap_kinds(
      {"teacher_time_overlap", "room_time_overlap", "teacher_time_overlap", "class_daily_max", "room_time_overlap"});
  EXPECT_EQ(kinds, (QStringList{"tanári ütközés", "teremütközés"}));
  school.add_card("a", {});
  open_window();
  // One reply serves two calls. The first box uses it up and accepts; the second finds none and so
  // returns false.
  decisions.answers = {"Elhelyezés ennek ellenére"};
  decisions.screenshot_name = "placement_overlap_dialog";
  EXPECT_TRUE(window->timetable_editor().decisions().confirm_placement_overlap_override(
      "a", PlacementPreview{.errors = {issue("teacher_time_overlap"), issue("room_time_overlap")}}));
  EXPECT_EQ(decisions.buttons.front(), (QStringList{"Mégse", "Elhelyezés ennek ellenére"}));
  EXPECT_FALSE(window->timetable_editor().decisions().confirm_placement_overlap_override("a", PlacementPreview{.errors = {issue("room_time_overlap")}}));
}

TEST_F(PlacementDecisionButtons, TheRoomAndWarningBoxesAnswerOnlyTheirAcceptButton) {
  school.add_card("a", {});
  open_window();
  decisions.screenshot_name = "room_conflict_dialog";
  decisions.answers = {"Figyelmen kívül hagyás"};
  // An empty preview still opens the box, so the question does not depend on listed errors.
  EXPECT_TRUE(window->timetable_editor().decisions().confirm_room_conflict_override("a", {}));
  decisions.screenshot_name = "bulk_room_conflict_dialog";
  decisions.answers = {"Mégse"};
  EXPECT_FALSE(window->timetable_editor().room_commands().confirm_bulk_room_conflict_override(4));
  // A missing travel time together with a rule warning gets the general title and an extra button
  // for entering travel times. The rule warning alone, further down, gets a title of its own.
  const PlacementPreview both{.warnings = {issue("teacher_site_travel_time_missing"),
                                           issue("teacher_daily_max", {}, QString("rule"))}};
  decisions.screenshot_name = "placement_warning_dialog";
  decisions.answers = {"Elhelyezés megtartása"};
  EXPECT_TRUE(window->timetable_editor().decisions().confirm_placement_warning("a", both));
  EXPECT_EQ(decisions.titles.back(), "Elhelyezési figyelmeztetések");
  EXPECT_EQ(decisions.buttons.back(), (QStringList{"Mégse", "Utazási idők megadása", "Elhelyezés megtartása"}));
  const PlacementPreview rule_only{.warnings = {issue("teacher_daily_max", {}, QString("rule"))}};
  // An empty reply presses no button, which must count as a refusal just like "Mégse".
  decisions.answers = {""};
  EXPECT_FALSE(window->timetable_editor().decisions().confirm_placement_warning("a", rule_only));
  EXPECT_EQ(decisions.titles.back(), "Ajánlott szabály figyelmeztetése");
}

// Choosing to enter travel times is not an acceptance. The hook returns false, so the card is not
// placed, and the window moves to the travel times of the school in the data center.
TEST_F(PlacementDecisionButtons, TravelTimesFromTheWarningOpenTheDataCenterAndKeepTheCard) {
  school.add_card("a", {});
  open_window();
  decisions.answers = {"Utazási idők megadása"};
  EXPECT_FALSE(window->timetable_editor().decisions().confirm_placement_warning(
      "a", PlacementPreview{.warnings = {issue("teacher_site_travel_time_missing")}}));
  EXPECT_EQ(decisions.titles.back(), "Hiányzó utazási idő");
  EXPECT_EQ(window->pages()->currentIndex(), MainWindow::DataCenterIndex);
  EXPECT_EQ(status(), "Adatok · Iskola · Utazási idők");
}

// The chooser returns "A" or "B", and an empty string when it is left without a choice.
TEST_F(PlacementDecisionButtons, ThePendingWeekChooserAnswersAOrBAndEscapeLeavesTheCard) {
  school.add_card("a", {.week_mode = "pending"});
  open_window();
  decisions.screenshot_name = "pending_week_dialog";
  decisions.answers = {"B hét"};
  const LessonDisplay lesson = session().grid().lessons().at("a");
  EXPECT_EQ(window->timetable_editor().decisions().choose_pending_week(lesson), "B");
  EXPECT_EQ(decisions.buttons.back(), (QStringList{"A hét", "B hét", "Mégse"}));
  decisions.answers = {""};
  EXPECT_EQ(window->timetable_editor().decisions().choose_pending_week(lesson), QString());
  // The move below asks the same question through the session, so it needs an empty reply of its
  // own.
  decisions.answers = {""};
  EXPECT_FALSE(session().manual_placement().move_lesson("a", GridCell{.row = 2, .column = 0}));
  // This flag tells a move the planner gave up from one that was refused for another reason. The
  // week mode must also still be pending, since no week was chosen.
  EXPECT_TRUE(session().manual_placement().last_placement_cancelled);
  EXPECT_EQ(session().commands().project().lesson_cards.at("a").week_mode, "pending");
}

TEST_F(PlacementDecisionButtons, WithoutPromptsNoBoxOpensAndADroppedPendingCardStaysOnTheShelf) {
  school.add_card("a", {.week_mode = "pending"});
  // With prompts off the conflict and warning selectors stay unset, but the one for the pending
  // week is still installed. It has to answer without a box, and the drop then fails instead of
  // picking a week by itself.
  open_window(false);
  EXPECT_FALSE(session().manual_placement().placement_conflict_resolution_selector);
  EXPECT_FALSE(session().manual_placement().placement_warning_acceptance_selector);
  ASSERT_TRUE(session().manual_placement().pending_week_selector);
  TimetableModel* model = window->editor_page()->grid_model();
  QMimeData mime;
  mime.setData(MIME_TYPE, lesson_drag_payload("a"));
  // Row and column -1 with a valid parent index is Qt's form for a drop directly on an item, here
  // the cell in row 2 of the first day.
  EXPECT_FALSE(model->dropMimeData(&mime, Qt::MoveAction, -1, -1, model->index(2, 0)));
  EXPECT_TRUE(decisions.titles.isEmpty());
  EXPECT_TRUE(session().grid().unplaced().contains("a"));
  EXPECT_GE(window->editor_page()->panel()->model().row_for_lesson("a"), 0);
  // Called directly, the hook also cancels without opening a box, even though the preview holds an
  // error.
  EXPECT_EQ(window->timetable_editor().decisions().show_placement_decision("a", GridCell{.row = 2, .column = 0},
                                            PlacementPreview{.errors = {issue("class_daily_max")}}),
            placement_decision::CANCEL);
  EXPECT_TRUE(decisions.titles.isEmpty());
}

// Both cards are placed, so the details could name either place. Only that of b, the lesson in the
// target cell, is the conflict; the old place of a must not appear.
TEST_F(PlacementDecisionButtons, ADropOnAnOccupiedCellNamesTheLessonThereNotTheDraggedCardsOldPlace) {
  school.add_card("a", {});
  school.add_card("b", {.subject = "art"});
  school.place("a", "d1", "l1");
  school.place("b", "d2", "l3");
  open_window();
  TimetableEditorPage& page = *window->editor_page();
  TimetableView& view = *page.view();
  // Lets pending layout work finish, since the drop point is computed from the rectangle of the
  // cell in the view.
  QCoreApplication::processEvents();
  const GridTarget occupied = session().grid().location_of("b");
  ASSERT_TRUE(occupied);
  decisions.answers = {"Mégse"};
  drop_at(view, "a", view.visualRect(page.grid_model()->index(occupied->row, occupied->column)).center());
  ASSERT_EQ(decisions.details.size(), 1);
  const QString details = decisions.details.front();
  EXPECT_TRUE(details.contains("Rajz (d2 · l3)")) << details.toStdString();
  EXPECT_FALSE(details.contains("d1 · l1")) << "the dragged card's old place is not the conflict: " << details.toStdString();
  EXPECT_EQ(session().commands().project().placements.at("a").teaching_day_id, "d1") << "cancelled";
}

// Day d1 and period l2 lose their names, so card b is known to be placed but has no place to print
// and reads "elhelyezve". Card a has no placement and reads "nincs elhelyezve".
TEST(PlacementIssueText, DetailsNameEachEntityOnceAndPlaceTheLinkedCards) {
  testing::SessionSchool data;
  data.school.add_card("a", {});
  data.school.add_card("b", {});
  data.school.place("b", "d1", "l2");
  data.school.project.teaching_days.mutable_at("d1").name = "";
  data.school.project.bell_periods.mutable_at("l2").label = "";
  EditingSession& session = data.open();
  // The doubled t1 is printed once as T1, k1 becomes K1, and the unknown ids "nobody" and "gone"
  // are left out instead of being printed raw.
  const CheckIssue found{.check_type = "teacher_time_overlap", .description = "Ütközik",
                         .affected_ids = {"t1", "t1", "nobody", "k1"}, .lesson_card_ids = {"a", "b", "gone"}};
  EXPECT_EQ(placement_issue_details(session.commands().project(), session.grid().lessons(), found, QString()),
            "Órakártya-ütközés\nMegsértett feltétel: Ütközik\nÉrintett tanár/osztály/csoport/terem: T1, K1\n"
            "Összekapcsolt vagy ütköző órák: Matematika (nincs elhelyezve); Matematika (elhelyezve)");
  // A type without a wording of its own is sorted by its rule id: with one it is a timetable rule,
  // without one a project setting.
  EXPECT_EQ(placement_issue_kind(CheckIssue{.check_type = "x", .rule_id = QString("r")}), "Órarendi szabály");
  EXPECT_EQ(placement_issue_kind(CheckIssue{.check_type = "x"}), "Projektbeállítás");
  // Row 3 and column 1 are the period l3 on the second day. Neither lost its name above, so the
  // label is complete.
  EXPECT_EQ(placement_target_label(session.commands().project(), "p", GridCell{.row = 3, .column = 1}), "d2 · l3");
}

}  // namespace
}  // namespace zorvek
