// The stored view preferences, the banner feedback, the rule-impact notice, the jumps and the
// attention pulse of the main window's timetable editor.
#include "application/editing/rule_change_impact.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_center_page.h"
#include "ui/data/groups_model.h"
#include "ui/data/groups_page.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_view_preferences.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zorvek {
namespace {

// Checks what the timetable editor remembers and how it draws attention to lessons. Stored
// preferences are put into `settings` before the window opens, and changes made through the view
// state are read back from the same object. The jump tests place cards, call the controller and
// then look at the banner, the status bar, the highlighted ids and the selected shelf card.
// Notices about rule changes do not wait for an answer: the newest box is kept in
// `decisions.opened`, where a test can read it or press its buttons.
class EditorViewState : public testing::EditorWindowTest {
 protected:
  TimetableEditorPage& page() { return *window->editor_page(); }
};

// An unknown colour rule reads as "auto" and an unknown layout as "weekly". The empty grade list
// is different: the older single-grade key still holds "9", and that becomes the list.
TEST_F(EditorViewState, StoredPreferencesOutsideTheirSetsReadAsTheDefaults) {
  settings->values.insert("timetable/colorBasis", "bogus");
  settings->values.insert("timetable/fullViewLayout", "sideways");
  settings->values.insert("timetable/dayClassGrades", "");
  settings->values.insert("timetable/dayClassGrade", "9");
  // Gives the project a class of grade 9, so that the stored grade is one the project really has.
  school.project.classes.mutable_at("k1").name = "9.A";
  open_window();
  EXPECT_EQ(window->timetable_editor().view_state().color_basis(), "auto");
  EXPECT_EQ(window->timetable_editor().view_state().full_layout(), "weekly");
  EXPECT_EQ(window->timetable_editor().view_state().day_class_grades(), QStringList{"9"});
  EXPECT_EQ(page().aggregate_model()->day_class_grades(), QSet<QString>{"9"});
}

// " 9, ,10 " is split at the commas, trimmed and stripped of its blank part, which leaves 9 and
// 10. The 7 under the older key is ignored while the list has entries. A real string list is
// cleaned the same way, and "other" shows that entries need not be numbers.
TEST(TimetableViewPreferences, GradeListsAreTrimmedAndTheNewKeyWins) {
  testing::MemorySettings settings;
  settings.values.insert("timetable/dayClassGrades", " 9, ,10 ");
  settings.values.insert("timetable/dayClassGrade", "7");
  EXPECT_EQ(stored_day_class_grades(settings), (QStringList{"9", "10"}));
  settings.values.insert("timetable/dayClassGrades", QStringList{"11", " ", "other"});
  EXPECT_EQ(stored_day_class_grades(settings), (QStringList{"11", "other"}));
  // Storing an empty list must also empty the older key. Otherwise the 7 there would come back
  // through the fallback, and a cleared selection would not stay cleared.
  store_day_class_grades(settings, {});
  EXPECT_EQ(settings.values.value("timetable/dayClassGrade").toString(), QString());
  EXPECT_EQ(stored_day_class_grades(settings), QStringList());
}

// The settings are read directly after each call, with no closing or saving between, so a change
// that is only written later would fail.
TEST_F(EditorViewState, ChangesOfTheColourRuleLayoutAndGradesAreWrittenAtOnce) {
  school.add_class("k0");
  school.project.classes.mutable_at("k0").name = "10.A";
  school.project.classes.mutable_at("k1").name = "9.A";
  open_window();
  EXPECT_TRUE(window->timetable_editor().view_state().change_timetable_color_basis("teacher"));
  EXPECT_EQ(settings->values.value("timetable/colorBasis").toString(), "teacher");
  EXPECT_EQ(status(), "Órakártyák színezése: tanár szerinti.");
  // Repeating the current value reports false, meaning that nothing changed. The unknown "purple"
  // reports true because it falls back to "auto", which differs from "teacher".
  EXPECT_FALSE(window->timetable_editor().view_state().change_timetable_color_basis("teacher"));
  EXPECT_TRUE(window->timetable_editor().view_state().change_timetable_color_basis("purple"));
  EXPECT_EQ(window->timetable_editor().view_state().color_basis(), "auto");
  EXPECT_TRUE(window->timetable_editor().view_state().change_full_view_layout("day_class"));
  EXPECT_EQ(settings->values.value("timetable/fullViewLayout").toString(), "day_class");
  EXPECT_EQ(status(), "Teljes órarend elrendezése: Nap × osztály.");
  // The control row keeps the offered grades only, in grade order, and the window stores its
  // selection.
  EXPECT_TRUE(window->timetable_editor().view_state().change_day_class_grades({"10", "12", "9", "10"}));
  EXPECT_EQ(settings->values.value("timetable/dayClassGrades").toString(), "9,10");
  EXPECT_EQ(settings->values.value("timetable/dayClassGrade").toString(), "9");
  EXPECT_EQ(window->view_controls()->full_view_grades(), (QStringList{"9", "10"}));
  // Another full view than the classes' leaves the day-by-class layout first.
  EXPECT_TRUE(window->timetable_editor().view_state().change_primary_timetable_view("all_teachers"));
  EXPECT_EQ(window->timetable_editor().view_state().full_layout(), "weekly");
  EXPECT_EQ(page().aggregate_model()->mode(), "all_teachers");
  EXPECT_TRUE(page().shows_full_view());
}

TEST_F(EditorViewState, ANewProjectGetsItsFirstClassAsTheDefaultView) {
  school.add_class("k0");
  school.project.classes.mutable_at("k0").name = "10.A";
  school.project.classes.mutable_at("k1").name = "9.A";
  open_window();
  // The opened session starts without a class filter, so the k1 seen at the end can only come from
  // the new project.
  EXPECT_EQ(session().grid().view().filters.class_id, QString());
  ProjectAggregate fresh = session().commands().project();
  fresh.metadata.id = "fresh";
  ASSERT_TRUE(window->project_workflow().new_project(fresh));
  // k1 is 9.A and k0 is 10.A, so the first class is found by the number of the grade and not by id
  // or plain text.
  EXPECT_EQ(session().grid().view().filters.class_id, "k1");
}

// The message is trimmed and joined to the fixed sentence by one space. If it is empty, the
// sentence stands alone without a trailing space, in the banner and in the status bar alike.
TEST_F(EditorViewState, FeedbackWithAnEmptyMessageShowsThePrefixAlone) {
  open_window();
  window->timetable_editor().feedback().show_lesson_edit_feedback("", true);
  EXPECT_EQ(page().issue_banner_label()->text(), "Az órakártya módosítása nem alkalmazható.");
  EXPECT_EQ(status(), "Az órakártya módosítása nem alkalmazható.");
  window->timetable_editor().feedback().show_lesson_lifecycle_feedback("  Figyelem.  ", false);
  EXPECT_EQ(page().issue_banner_label()->text(), "Az órakártya törölve, de ajánlás érinti. Figyelem.");
}

TEST_F(EditorViewState, AnImpactShowsItsFirstEightFindingsAndOnlyTheNewestNoticeStaysOpen) {
  school.add_card("a", {});
  school.place("a", "d1", "l2");
  open_window();
  RuleChangeImpact impact{.affected_card_ids = {"a"}, .linked_unit_count = 2};
  // Twelve findings are given and the details must hold eight. A blank line separates them, so
  // splitting there counts them.
  for (int index = 1; index <= 12; ++index) impact.issue_descriptions.append(QStringLiteral("Hiba %1").arg(index));
  window->timetable_editor().show_rule_change_impact(impact);
  // A QPointer turns null if the box is deleted, so this reference cannot dangle while the second
  // notice replaces the first.
  QPointer<ZorvekMessageBox> first = decisions.opened;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->detailedText().split("\n\n").size(), 8);
  EXPECT_TRUE(first->informativeText().startsWith("2 órarendi egység a kapcsolatai miatt együtt mozgatandó."));
  // Shown by hand, which gives the later check its meaning: the second notice has to make a
  // visible box disappear.
  first->show();
  testing::save_screenshot(*first, QStringLiteral("rule_impact_dialog"));
  window->timetable_editor().show_rule_change_impact(impact);
  EXPECT_FALSE(first->isVisible());
  ASSERT_TRUE(decisions.opened);
  ASSERT_NE(decisions.opened.data(), first.data());
  // The button is found by its text and pressed in the newer box. This leads to the full view and
  // marks the affected card.
  for (QAbstractButton* button : decisions.opened->buttons()) {
    if (button->text() == "Érintett órák megtekintése") button->click();
  }
  EXPECT_TRUE(page().shows_full_view());
  // Row 2 in the first column is the cell of d1 and l2, where card a was placed above.
  EXPECT_EQ(page().grid_model()->data(page().grid_model()->index(2, 0), TimetableModel::HighlightedLessonIdsRole)
                .toStringList(),
            QStringList{"a"});
  EXPECT_EQ(page().issue_banner_label()->text(), "A legutóbbi szabálymódosítás által érintett órák.");
}

// The notice says what is true: the change is set; a project that was never saved has no file
// that holds it, a saved one gets it with its next save.
TEST_F(EditorViewState, AnImpactNoticeSaysTheChangeIsSetAndWhetherAFileHoldsIt) {
  school.add_card("a", {});
  school.place("a", "d1", "l2");
  open_window();
  window->timetable_editor().show_rule_change_impact(RuleChangeImpact{.affected_card_ids = {"a"}});
  ASSERT_TRUE(decisions.opened);
  const QString unsaved = decisions.opened->informativeText();
  EXPECT_FALSE(unsaved.contains("mentve lett")) << unsaved.toStdString();
  EXPECT_TRUE(unsaved.startsWith("A beállítás érvénybe lépett, de a projekt még nincs mentve.")) << unsaved.toStdString();

  QTemporaryDir folder;
  // Saving to a file is the only thing that changes between the two notices. The impact is the
  // same, so the different wording comes from the project now having a file.
  service->save_as(folder.filePath("iskola.zorvek"));
  window->timetable_editor().show_rule_change_impact(RuleChangeImpact{.affected_card_ids = {"a"}});
  ASSERT_TRUE(decisions.opened);
  EXPECT_TRUE(decisions.opened->informativeText().startsWith(
      "A beállítás érvénybe lépett, és a következő mentéssel kerül a projektfájlba."))
      << decisions.opened->informativeText().toStdString();
}

// Along the planner's path in a project that was never saved: two placed group lessons of a
// class at different times, their groups linked as parallel with "Összekapcsolás" and the
// question answered "Igen"; the notice says the link is set, and unsaved.
TEST_F(EditorViewState, LinkingPlacedGroupsInANeverSavedProjectSaysTheLinkIsSetAndUnsaved) {
  school.add_group("ga", "A csoport");
  school.add_group("gb", "B csoport");
  school.add_card("a", {.group = QStringLiteral("ga")});
  school.add_card("b", {.group = QStringLiteral("gb")});
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l2");
  open_window();
  // The expected wording depends on the project having no file, so this is confirmed before
  // anything is linked.
  ASSERT_FALSE(service->is_file_backed());
  ASSERT_TRUE(window->host().show_groups_for_class(QStringLiteral("k1")));
  GroupsPage* groups = window->workspace_pages().data_center()->groups_page;
  // Ticks both groups through the model, as the check boxes would. The button for linking must be
  // enabled after that.
  for (int row = 0; row < groups->model->rowCount(); ++row) {
    groups->model->setData(groups->model->index(row, GroupsModel::CHECK_COLUMN), Qt::Checked, Qt::CheckStateRole);
  }
  ASSERT_TRUE(groups->parallel_button->isEnabled());
  QString asked;
  // The click below opens a modal question and does not return until it is answered. The reply is
  // therefore queued first and runs inside the event loop of the question. If no message box is
  // active by then, `asked` stays empty and the title check fails.
  QTimer::singleShot(0, groups, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    asked = box->windowTitle();
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  });
  QTest::mouseClick(groups->parallel_button, Qt::LeftButton);
  EXPECT_EQ(asked, "Párhuzamos csoportok összekapcsolása");
  // The groups' lessons stand in l1 and l2 of the same day. Linking them as parallel demands one
  // common time, so the placed lessons break the new link and a notice has to open.
  ASSERT_TRUE(decisions.opened) << "the link breaks the placed lessons";
  const QString notice = decisions.opened->informativeText();
  EXPECT_FALSE(notice.contains("mentve lett")) << notice.toStdString();
  // Looked for anywhere in the notice, since this test does not fix which sentence comes first.
  EXPECT_TRUE(notice.contains("A beállítás érvénybe lépett, de a projekt még nincs mentve.")) << notice.toStdString();
}

// The notice becomes a single line here, because the status bar has no room for the paragraphs of
// a box.
TEST_F(EditorViewState, WithoutPromptsAnImpactGoesToTheStatusBarOnly) {
  open_window(false);
  window->timetable_editor().show_rule_change_impact(RuleChangeImpact{.affected_card_ids = {"a"}});
  EXPECT_FALSE(decisions.opened);
  EXPECT_FALSE(status().isEmpty());
  EXPECT_FALSE(status().contains('\n'));
}

// The jump has to change two things before the card can be seen: the profile, from p to q, and the
// week scope, to B, because the card takes place only in that week.
TEST_F(EditorViewState, AJumpToAWeekBPlacementInAnotherProfileSwitchesProfileAndWeekScope) {
  data.add_second_profile();
  school.project.schedule_profiles.mutable_at("q").week_cycle_mode = "AB";
  school.project.lesson_cards.mutable_at("qcard").week_mode = "B";
  school.project.lesson_cards.mutable_at("qcard").weekly_weight_half_units = 1;
  school.place("qcard", "q1", "ql1");
  open_window();
  // Confirms the starting profile, as the switch to q would otherwise prove nothing.
  ASSERT_EQ(session().grid().view().schedule_profile_id, "p");
  EXPECT_TRUE(window->timetable_editor().show_lesson_cards_in_editor({"qcard"}, "Két tanár ütközik"));
  EXPECT_EQ(session().grid().view().schedule_profile_id, "q");
  EXPECT_EQ(session().grid().view().week_scope, "B");
  EXPECT_TRUE(page().shows_full_view());
  // The way back must be offered, since the jump took the planner out of the view and profile they
  // were in.
  EXPECT_TRUE(page().issue_banner_return()->isVisibleTo(page().issue_banner()));
  // The given text gets a full stop and is followed by the number of marked cards, here 1.
  EXPECT_EQ(page().issue_banner()->accessibleDescription(),
            "Két tanár ütközik. 1 érintett órakártya kiemelve a teljes nézetben.");
  EXPECT_EQ(page().aggregate_model()->attention_lesson_ids(), QSet<QString>{"qcard"});
  EXPECT_EQ(status(), "Probléma megmutatva az órarendben");
}

// Runs in real time and takes a little over eight seconds.
TEST_F(EditorViewState, ThePulseBlinksForEightSecondsAndEndsVisible) {
  school.add_card("a", {});
  school.place("a", "d1", "l2");
  open_window();
  QElapsedTimer clock;
  // Started before the jump, so the measured time covers the whole pulse and cannot come out
  // shorter than it was.
  clock.start();
  ASSERT_TRUE(window->timetable_editor().jumps().show_lesson_card_in_full_view("a"));
  AggregateTimetableModel& model = *page().aggregate_model();
  QTimer* timer = window->timetable_editor().feedback().attention_timer();
  ASSERT_TRUE(timer && timer->isActive());
  EXPECT_EQ(timer->interval(), EditorFeedback::ATTENTION_INTERVAL_MS);
  // First waits for a hidden phase, which proves that the marks really blink, and then for the
  // timer to stop. The ten seconds are only an upper limit; the lower one is checked on the clock.
  QTRY_VERIFY_WITH_TIMEOUT(!model.attention_visible(), 1000);
  QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
  EXPECT_GE(clock.elapsed(), 8000);
  // The pulse must not stop in a hidden phase, or the card would stay unmarked. The mark itself
  // outlives the blinking and goes only when the highlight is cleared.
  EXPECT_TRUE(model.attention_visible());
  EXPECT_EQ(model.attention_lesson_ids(), QSet<QString>{"a"});
  window->timetable_editor().clear_issue_highlight();
  EXPECT_TRUE(model.attention_lesson_ids().isEmpty());
}

TEST_F(EditorViewState, WithoutMotionTheMarksStayStillAndVisible) {
  school.add_card("a", {});
  school.place("a", "d1", "l2");
  // The second argument turns motion off. No timer is created at all, yet the card is marked just
  // as after a finished pulse.
  open_window(true, false);
  ASSERT_TRUE(window->timetable_editor().jumps().show_lesson_card_in_full_view("a"));
  EXPECT_FALSE(window->timetable_editor().feedback().attention_timer());
  EXPECT_TRUE(page().aggregate_model()->attention_visible());
  EXPECT_EQ(page().aggregate_model()->attention_lesson_ids(), QSet<QString>{"a"});
}

// A card without a placement has no cell to jump to, so it is selected on a shelf instead: in the
// side panel for the normal view, in the drawer for the full view. An unknown id is reported as
// false.
TEST_F(EditorViewState, AnUnplacedCardIsShownOnTheShelfOfEitherView) {
  school.add_card("a", {});
  open_window();
  EXPECT_TRUE(window->timetable_editor().jumps().show_lesson_card_in_editor("a"));
  EXPECT_EQ(page().panel()->current_lesson_id(), QString("a"));
  EXPECT_EQ(status(), "Órakártya kijelölve az oldalsó panelen");
  EXPECT_TRUE(window->timetable_editor().jumps().show_lesson_card_in_full_view("a"));
  EXPECT_EQ(page().drawer_panel()->current_lesson_id(), QString("a"));
  EXPECT_EQ(status(), "Órakártya kijelölve a teljes nézet alsó kártyafiókjában");
  EXPECT_FALSE(window->timetable_editor().jumps().show_lesson_card_in_editor("missing"));
}

// The target depends on what the issue names. A card leads to the timetable or, while unplaced, to
// the drawer; an issue with only a rule leads to the relationships page; one with neither returns
// false and has nothing to show.
TEST_F(EditorViewState, ACheckIssueOfAnUnplacedCardOpensTheDrawerAndOneOfARuleTheRelationships) {
  school.add_card("a", {});
  school.add_rule("r", "teacher_daily_max", {});
  open_window();
  EXPECT_TRUE(window->timetable_editor().show_issue_in_editor(CheckIssue{.lesson_card_ids = {"a"}}));
  EXPECT_EQ(page().drawer_panel()->current_lesson_id(), QString("a"));
  EXPECT_TRUE(window->timetable_editor().show_issue_in_editor(CheckIssue{.rule_id = QString("r")}));
  EXPECT_EQ(window->pages()->currentIndex(), MainWindow::RelationshipsIndex);
  EXPECT_FALSE(window->timetable_editor().show_issue_in_editor(CheckIssue{}));
  // The same card listed twice is accepted, and as it is unplaced the status line speaks of a card
  // still to be placed.
  EXPECT_TRUE(window->timetable_editor().show_export_issue_lessons({"a", "a"}, "Exporthiba"));
  EXPECT_EQ(status(), "Az exporthiba egyik érintett, még elhelyezetlen órakártyája látható.");
}

}  // namespace
}  // namespace zorvek
