// The planning page's previews and its apply: a result reaches the project only as one undo
// step (or not at all), a change set only after its preview, and rooms all or nothing.

#include "ui/planning/automatic_planning_workspace.h"

#include "application/planning/services/batch_plan_currency.h"
#include "editing_session/editing_session.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/planning/demo_planning_run.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::SessionSchool;

// Opening of the status a failed room assignment leaves. The page appends which card got no room
// and how many more there are, so the test compares this text with startsWith rather than for
// equality.
const QString ROOM_FAILURE =
    QStringLiteral("A terv nem alkalmazható: nincs minden órához teljes teremkiosztás. A projekt változatlan maradt.");

// A null receiver with the DeferredDelete type makes Qt carry out every deletion requested through
// deleteLater() so far. No event loop runs between the statements of a test, so without this call
// a closed dialog would still exist and a QPointer to it would not yet be null.
void delete_closed_dialogs() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Finds the label by object name anywhere below the dialog. An absent label yields an empty
// string, so a renamed or removed one shows up as a failed comparison with the expected text
// instead of a null dereference.
QString label_text(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// The checks' school with three classes, three teachers and the two rooms "r1" and "r2": the
// roomless cards "a", "b" and "c" wait unplaced, "outside" sits roomless on Wednesday and the
// locked "locked" roomless on Thursday, and "fixed" keeps its room on Friday.
class PlanningApplyTest : public ::testing::Test {
 protected:
  // The school is filled first, then opened as a session, and the page is built on that session
  // last. Everything the page compares later, such as fingerprints, scope and placements,
  // therefore starts from the complete project, and the undo stack counts in the tests need not
  // allow for these additions.
  void SetUp() override {
    testing::install_application_theme();
    testing::CheckProject& project = school.school;
    project.add_class("k2");
    project.add_class("k3");
    testing::put(project.project.teachers, Teacher{.id = "t3", .name = "T3"});
    project.add_card("a", {.teacher = "t1", .class_id = "k1"});
    project.add_card("b", {.teacher = "t2", .class_id = "k2"});
    project.add_card("c", {.teacher = "t3", .class_id = "k3"});
    project.add_card("outside", {.teacher = "t3", .class_id = "k3", .subject = "art"});
    project.place("outside", "d3", "l1");
    // The lock is set through the reference add_card returns, before the card is placed and the
    // session opened, so it belongs to the starting project and is no edit of the session.
    project.add_card("locked", {.teacher = "t2", .class_id = "k2", .subject = "art"}).is_locked = true;
    project.place("locked", "d4", "l1");
    project.add_card("fixed", {.teacher = "t1", .class_id = "k1", .room = QStringLiteral("r1"), .subject = "art"});
    project.place("fixed", "d5", "l6");
    session = &school.open();
    page = std::make_unique<AutomaticPlanningWorkspace>(*session);
    page->resize(1500, 860);
    page->apply_width_mode(1500, true);
  }

  // The page goes first, while the school and its session still exist, and then the dialogs it
  // closed are really deleted. Otherwise a preview of one test could linger into the next one.
  void TearDown() override {
    page.reset();
    delete_closed_dialogs();
  }

  // A change set of the page's current mode that places the given cards (card, day, lesson)
  // and was made under the page's present scope, protection and settings.
  PlanningChangeSet change_set(const std::vector<std::array<QString, 3>>& places, const QStringList& scope_card_ids = {}) {
    const std::vector<Placement> before = ordered_placements(session->commands().project());
    ProjectAggregate after_project = session->commands().project();
    // The counter is padded to four digits, so the first change set of a test ends in "0001" and
    // the second in "0002". Each proposal thus has its own run id within a test.
    PlanningChangeSet result{.run_id = QStringLiteral("0123456789abcdef0123%1").arg(++run_number, 4, 10, QChar(u'0')),
                             .mode = page->mode(),
                             .source_snapshot_fingerprint = page->results_view().current_fingerprint(),
                             .before_placements = before};
    for (const auto& [card, day, lesson] : places) {
      const Placement placement{.id = "p-" + card, .lesson_card_id = card, .teaching_day_id = day,
                                .bell_period_id = lesson};
      // Written into a copy of the project, so the session itself stays untouched. For {"a", "d1",
      // "l1"} the copy gains placement "p-a", and the after list is one entry longer than the
      // before list.
      after_project.placements.insert_or_assign(card, placement);
      result.changes.push_back({.card_id = card, .atomic_unit_id = card, .change_type = QStringLiteral("Place"),
                                .after = placement, .reason_hu = QStringLiteral("Szabad időpontba került")});
      result.changed_card_ids.push_back(card);
    }
    result.after_placements = ordered_placements(after_project);
    // These three fingerprints, together with the source snapshot's, tie the proposal to the
    // page's present state. A test that wants a stale proposal changes one of them afterwards.
    const MaterializedMovableScope scope = page->settings_panel().current_movable_scope();
    result.scope_fingerprint = scope.scope_fingerprint;
    result.protection_fingerprint = scope.protection_fingerprint;
    result.settings_fingerprint = page->settings_panel().settings().fingerprint();
    result.resolved_scope = page->settings_panel().snapshot()->scope;
    // Narrows only the list of cards the result claims to cover. The scope fingerprint above still
    // comes from the panel, so such a proposal goes on counting as current. An empty list means
    // the panel's own scope stays.
    if (!scope_card_ids.isEmpty()) result.resolved_scope.card_ids = scope_card_ids;
    return result;
  }

  // Stores the proposal as a finished run would leave it, without starting the engine. The room
  // choice is kept per mode and must be set before the refresh, which works out the view from what
  // is stored. The page should already be in a regeneration mode.
  void show_regeneration(const PlanningChangeSet& proposal, bool assign_rooms) {
    page->results_view().stored.regeneration_result = RegenerationResult{.status = RegenerationStatus::Complete,
                                                   .snapshot_fingerprint = proposal.source_snapshot_fingerprint,
                                                   .change_set = proposal};
    page->results_view().stored.set_assigns_rooms(PlanningMode::Regeneration, assign_rooms);
    page->results_view().refresh_result_view();
  }

  // The session's own plan for every unplaced card, shown as the page's placement result.
  BatchPlacementPlan show_placement_plan(bool assign_rooms) {
    BatchPlacementPlan plan = session->batch_plans().build_batch_placement_plan(QStringLiteral("project"));
    // EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one. An empty plan would make the later checks meaningless.
    EXPECT_FALSE(plan.items.empty());
    plan.resolved_scope = page->settings_panel().snapshot()->scope;
    page->results_view().stored.feasibility_result = FeasibilityResult{.status = FeasibilityStatus::Feasible,
                                                 .snapshot_fingerprint = plan.snapshot_fingerprint,
                                                 .scope = page->settings_panel().snapshot()->scope,
                                                 .witness_plan = plan};
    page->results_view().stored.placement_plan = plan;
    page->results_view().stored.set_assigns_rooms(PlanningMode::Placement, assign_rooms);
    page->results_view().refresh_result_view();
    return plan;
  }

  // Reads the rooms from the lesson card in the live project, not from its placement, and returns
  // the first or an empty string when it has none. The id must name an existing card, since the
  // lookup result is dereferenced unchecked.
  QString room_of(const QString& card) const {
    const QStringList rooms = session->commands().project().lesson_cards.find(card)->all_room_ids();
    return rooms.isEmpty() ? QString() : rooms.front();
  }

  // Declared before the page, so it is destroyed after it even if a test ends without a normal
  // TearDown.
  SessionSchool school;
  // Not owned: it points at the session that school.open() handed out in SetUp.
  EditingSession* session = nullptr;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
  // Starts at zero in each test, because gtest builds a new fixture object for every one.
  int run_number = 0;
};

// The three rows cover the three cases. 1920x1040 is capped at the largest size, 1180x720.
// 1024x600 lies between the bounds and leaves 48 pixels of width and 72 of height free. 700x500
// falls to the smallest size, 760x480, which is kept although it is wider than the screen.
TEST(PlanningPreviewSizeTest, TheDialogFollowsTheScreenWithinItsBounds) {
  const struct {
    QSize available;
    QSize expected;
  } cases[] = {{{1920, 1040}, {1180, 720}}, {{1024, 600}, {976, 528}}, {{700, 500}, {760, 480}}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.available.width());
    EXPECT_EQ(PlanningTimetablePreviewDialog::size_for_screen(row.available), row.expected);
  }
}

// Walks one proposal through its whole life: refused before the preview, enabled by it, applied,
// and undone. The fingerprint taken at the start is the measure for both the refused apply and the
// undo.
TEST_F(PlanningApplyTest, AChangeSetAppliesOnlyAfterItsPreview) {
  page->set_mode(QStringLiteral("regeneration"));
  show_regeneration(change_set({{"a", "d1", "l1"}}), false);
  ASSERT_TRUE(page->results_view().preview_button->isEnabled());
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  const QString before = page->results_view().current_fingerprint();

  // Called directly although the button is disabled, so that the refusal inside apply_plan itself
  // is tested and not merely the state of the button.
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult vagy előnézet nélküli eredmény"));
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_EQ(session->commands().undo_stack().count(), 0);
  EXPECT_EQ(page->results_view().current_fingerprint(), before);

  page->results_view().show_preview();
  ASSERT_NE(page->results_view().preview_dialog(), nullptr);
  EXPECT_EQ(label_text(*page->results_view().preview_dialog(), "PlanningPageTitle"),
            QStringLiteral("Újratervezett órarend előnézete"));
  EXPECT_EQ(label_text(*page->results_view().preview_dialog(), "PlanningSubtitle"),
            QStringLiteral("1 változtatás a teljes, alkalmazás előtti órarendben."));
  EXPECT_EQ(page->header().status_label->text(),
            QStringLiteral("Tervelőnézet megnyitva · minden kötelező szabály teljesül"));
  EXPECT_TRUE(page->results_view().apply_button->isEnabled());
  testing::save_screenshot(*page, QStringLiteral("planning_change_set_previewed"));

  // Attached only now, after the refused attempt, so the single signal counted below belongs to
  // the apply that follows.
  QSignalSpy applied(page.get(), &AutomaticPlanningWorkspace::applied);
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült"));
  ASSERT_EQ(session->commands().undo_stack().count(), 1);
  EXPECT_EQ(session->commands().undo_stack().undoText(), QStringLiteral("Részleges órarend újratervezése"));
  EXPECT_TRUE(session->commands().project().placements.contains("a"));
  EXPECT_EQ(page->results_view().preview_dialog(), nullptr) << "a successful apply closes the preview";
  // The project's edit dropped the page's result while the apply still ran on its own copy.
  EXPECT_FALSE(page->results_view().stored.regeneration_result.has_value());
  ASSERT_EQ(applied.count(), 1);
  // The signal carries the number of cards the apply changed, here just "a".
  EXPECT_EQ(applied.at(0).at(0).toInt(), 1);
  // With the result dropped there is nothing left to preview or to apply, so both buttons go dark.
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_FALSE(page->results_view().preview_button->isEnabled());

  // Equality with the first fingerprint shows that the undo restores the project's content as a
  // whole, not merely that "a" is unplaced again.
  session->commands().undo_stack().undo();
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
}

// Only the settings fingerprint is wrong here; source, scope and protection still match the page.
// One mismatch is enough to make the result stale.
TEST_F(PlanningApplyTest, AChangeSetMadeUnderOtherSettingsNeitherPreviewsNorApplies) {
  page->set_mode(QStringLiteral("regeneration"));
  PlanningChangeSet proposal = change_set({{"a", "d1", "l1"}});
  // Any text that differs from the real fingerprint will do; the page compares the value and does
  // not read it.
  proposal.settings_fingerprint = QStringLiteral("más tervezési mód");
  show_regeneration(proposal, false);
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult eredmény"));
  page->results_view().show_preview();
  EXPECT_EQ(page->results_view().preview_dialog(), nullptr);
  // The earlier status came from showing the result. This call checks that the apply refuses on
  // its own account too, and with its own wording.
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult vagy előnézet nélküli eredmény"));
  EXPECT_EQ(session->commands().undo_stack().count(), 0);
  EXPECT_FALSE(session->commands().project().placements.contains("a"));
}

// Of the three changes one has an emergency reason, one a contradiction written in capitals, and
// "c" keeps the ordinary reason from change_set. The warning must therefore say 2: counting every
// change would give 3, and overlooking the capitals would give 1.
TEST_F(PlanningApplyTest, ThePreviewWarnsOfEmergencyAndContradictingChangesOnly) {
  page->set_mode(QStringLiteral("optimisation"));
  PlanningChangeSet proposal = change_set({{"a", "d1", "l1"}, {"b", "d1", "l2"}, {"c", "d1", "l3"}});
  proposal.changes[0].reason_hu = QStringLiteral("Kényszermegoldás: csak alapelvi kivétellel fér el");
  proposal.changes[1].reason_hu = QStringLiteral("Az áthelyezés ELLENTMOND egy ajánlott szabálynak");
  // Optimisation has its own result slot in the stored state, so the helper for regeneration
  // results cannot be used here.
  page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved,
                                                 .snapshot_fingerprint = proposal.source_snapshot_fingerprint,
                                                 .change_set = proposal};
  page->results_view().refresh_result_view();
  page->results_view().show_preview();
  ASSERT_NE(page->results_view().preview_dialog(), nullptr);
  EXPECT_EQ(label_text(*page->results_view().preview_dialog(), "PlanningPageTitle"),
            QStringLiteral("Javított órarend előnézete"));
  EXPECT_EQ(page->results_view().preview_dialog()->deviation_warning()->text(),
            QStringLiteral("Figyelem: 2 elhelyezés külön ellenőrzést igényel."));
}

// Covers which cards a room assignment may touch. "a" and "b" are placed by the result and get
// rooms, "locked" is in the scope but protected by its lock, and "outside" is not concerned at
// all.
TEST_F(PlanningApplyTest, ARegenerationWithRoomsIsOneUndoStepThatSparesLockedAndUntouchedCards) {
  page->set_mode(QStringLiteral("regeneration"));
  // "locked" lies in the result's scope, "outside" neither in it nor changed by it.
  show_regeneration(change_set({{"a", "d1", "l1"}, {"b", "d1", "l2"}}, {"a", "b", "locked"}), true);
  const QString before = page->results_view().current_fingerprint();
  page->results_view().show_preview();
  ASSERT_TRUE(page->results_view().apply_button->isEnabled()) << page->header().status_label->text().toStdString();

  QSignalSpy applied(page.get(), &AutomaticPlanningWorkspace::applied);
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült · 2 terem kiosztva"));
  ASSERT_EQ(session->commands().undo_stack().count(), 1);
  // With rooms the step has a title that names both actions, while the same regeneration without
  // rooms is called "Részleges órarend újratervezése".
  EXPECT_EQ(session->commands().undo_stack().undoText(), QStringLiteral("Órarend újratervezése és teremkiosztása"));
  EXPECT_FALSE(room_of("a").isEmpty());
  EXPECT_FALSE(room_of("b").isEmpty());
  EXPECT_TRUE(room_of("locked").isEmpty()) << "a locked card is never given a room";
  EXPECT_TRUE(room_of("outside").isEmpty()) << "a card the result did not touch keeps its state";
  ASSERT_EQ(applied.count(), 1);
  // Two cards changed. The rooms are not counted as changes of their own, or the number would be
  // 4.
  EXPECT_EQ(applied.at(0).at(0).toInt(), 2);

  // One undo takes back the timetable and the rooms together.
  session->commands().undo_stack().undo();
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  EXPECT_TRUE(room_of("a").isEmpty());
  EXPECT_FALSE(session->commands().project().placements.contains("a"));
}

// The preview and the apply have to judge the same set of cards. If the preview also counted
// "outside", it would find three lessons for two rooms and refuse a plan that the apply can carry
// out.
TEST_F(PlanningApplyTest, ThePreviewJudgesRoomsOnlyForTheCardsAnApplyWouldGiveThem) {
  page->set_mode(QStringLiteral("regeneration"));
  // "a" and "b" join the roomless "outside" in Wednesday's first lesson: three roomless lessons
  // for two rooms, but the apply gives rooms only to the two the result places.
  show_regeneration(change_set({{"a", "d3", "l1"}, {"b", "d3", "l1"}}, {"a", "b"}), true);
  page->results_view().show_preview();
  EXPECT_EQ(page->header().status_label->text(),
            QStringLiteral("Tervelőnézet megnyitva · minden kötelező szabály teljesül"));
  ASSERT_TRUE(page->results_view().apply_button->isEnabled());

  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült · 2 terem kiosztva"));
  EXPECT_TRUE(room_of("outside").isEmpty());
}

// Each of the three cards has its own class and teacher, so the rooms are the only thing that can
// clash. Two of them could be served, but the assignment is all or nothing.
TEST_F(PlanningApplyTest, ACardThatGetsNoRoomLeavesTheProjectAndTheUndoStackAsTheyWere) {
  page->set_mode(QStringLiteral("regeneration"));
  // Three classes at the same time and two rooms: the three cannot all get one.
  show_regeneration(change_set({{"a", "d1", "l1"}, {"b", "d1", "l1"}, {"c", "d1", "l1"}}), true);
  const QString before = page->results_view().current_fingerprint();
  page->results_view().show_preview();
  // The preview already foresees the failure and counts all three lessons, not just the one that
  // exceeds the two rooms.
  EXPECT_EQ(page->header().status_label->text(),
            QStringLiteral("A terv nem alkalmazható · 3 órához nincs teljes teremkiosztás"));
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());

  QSignalSpy applied(page.get(), &AutomaticPlanningWorkspace::applied);
  // Reaches the apply past the disabled button, to prove that it leaves the project alone even
  // when it is asked directly.
  page->results_view().apply_plan();
  const QString status = page->header().status_label->text();
  EXPECT_TRUE(status.startsWith(ROOM_FAILURE)) << status.toStdString();
  // One card is named in full and the remainder is only counted: 1 named and 2 further make the
  // three blocked lessons.
  EXPECT_TRUE(status.endsWith(QStringLiteral(" és további 2 óra."))) << "the blocking card is named";
  EXPECT_TRUE(status.contains(QStringLiteral("Nem kap termet: Matematika · K"))) << status.toStdString();
  EXPECT_EQ(page->results_view().right_panel->right_status->text(), QStringLiteral("A terv nem alkalmazható"));
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  // QUndoStack::count() includes undone steps as well, so zero rules out a plan that was pushed
  // and then taken back, not only one still in force.
  EXPECT_EQ(session->commands().undo_stack().count(), 0);
  EXPECT_FALSE(session->commands().undo_stack().canRedo());
  EXPECT_EQ(applied.count(), 0);
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_TRUE(page->results_view().stored.regeneration_result.has_value()) << "the project never changed, so the result stays";
}

// The busy state is switched by hand through the run controller, so no engine has to run and the
// test depends on no timing.
TEST_F(PlanningApplyTest, WhileTheEngineWorksAPreviewOffersNoApplyAndNoApplyReachesTheProject) {
  page->set_mode(QStringLiteral("regeneration"));
  show_regeneration(change_set({{"a", "d1", "l1"}}), false);
  page->results_view().show_preview();
  ASSERT_TRUE(page->results_view().apply_button->isEnabled());
  const QString before = page->results_view().current_fingerprint();

  // A new request's domain preparation keeps the earlier result until its run starts.
  page->run_controller().begin_busy_work(page->mode());
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  // A preview would normally enable the apply for a change set. Opening one during the work must
  // not become a way round the busy state.
  page->results_view().show_preview();
  EXPECT_FALSE(page->results_view().apply_button->isEnabled())
      << "a preview opened while the engine works offers no apply";
  page->results_view().apply_plan();
  EXPECT_EQ(session->commands().undo_stack().count(), 0);
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  EXPECT_TRUE(page->is_busy()) << "the engine's work goes on";

  // Once the work has ended without a new result, the earlier one is offered again.
  page->run_controller().end_busy_work();
  page->results_view().show_preview();
  EXPECT_TRUE(page->results_view().apply_button->isEnabled());
  page->results_view().apply_plan();
  EXPECT_EQ(session->commands().undo_stack().count(), 1);
}

// The page's own checks pass, and the refusal comes only from the session, in the middle of the
// apply. Rooms are requested so that the apply goes through the macro, which then has to vanish
// completely.
TEST_F(PlanningApplyTest, ASessionRefusalLeavesNoUndoStepAndNothingToRedo) {
  page->set_mode(QStringLiteral("regeneration"));
  PlanningChangeSet proposal = change_set({{"a", "d1", "l1"}});
  // Current by every fingerprint the page compares, but not made from the live placements.
  proposal.before_placements.pop_back();
  show_regeneration(proposal, true);
  page->results_view().show_preview();
  ASSERT_TRUE(page->results_view().apply_button->isEnabled());
  const QString before = page->results_view().current_fingerprint();

  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A tervet újra kell számítani"));
  EXPECT_EQ(session->commands().undo_stack().count(), 0) << "the macro opened for the rooms leaves no empty step";
  // Undoing a begun macro would by itself leave it ready to be redone, and a redo could then
  // replay a refused plan.
  EXPECT_FALSE(session->commands().undo_stack().canRedo());
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
}

// Both modes run in one fixture, so each pass has to end with the project and the undo stack as it
// found them.
TEST_F(PlanningApplyTest, AnOptimisationIsAppliedWithoutRoomsAndAFullRegenerationUnderItsOwnTitle) {
  const struct {
    const char* mode;
    const char* undo_text;
  } cases[] = {{"optimisation", "Az órarend javított tervének alkalmazása"},
               {"full_regeneration", "Teljes órarend újragenerálása"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.mode);
    page->set_mode(QString::fromLatin1(row.mode));
    // Made after set_mode, because the proposal copies the mode and the scope and settings that go
    // with it.
    const PlanningChangeSet proposal = change_set({{"a", "d1", "l1"}});
    const PlanningMode stored_mode = page->mode();
    if (stored_mode == PlanningMode::Optimisation) {
      page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved,
                                                     .snapshot_fingerprint = proposal.source_snapshot_fingerprint,
                                                     .change_set = proposal};
    } else {
      page->results_view().stored.regeneration_result = RegenerationResult{.status = RegenerationStatus::Complete,
                                                     .snapshot_fingerprint = proposal.source_snapshot_fingerprint,
                                                     .change_set = proposal};
    }
    // Rooms would be due in a partial regeneration; neither of these assigns them.
    page->results_view().stored.set_assigns_rooms(stored_mode, stored_mode == PlanningMode::Optimisation);
    page->results_view().refresh_result_view();
    page->results_view().show_preview();
    page->results_view().apply_plan();
    EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült"));
    ASSERT_EQ(session->commands().undo_stack().count(), 1);
    // fromUtf8 is needed because the titles contain accented letters. The mode names above are
    // plain ASCII, for which fromLatin1 is enough.
    EXPECT_EQ(session->commands().undo_stack().undoText(), QString::fromUtf8(row.undo_text));
    EXPECT_TRUE(room_of("a").isEmpty());
    session->commands().undo_stack().undo();
    // undo() leaves the step on the stack, ready for redo, so count() would still read 1 in the
    // next pass even if its apply did nothing. Clearing makes the next 1 a proof.
    session->commands().undo_stack().clear();
  }
}

// Without rooms the apply relies on the step the session makes itself. The test therefore requires
// only that its title is not the one used for placement together with rooms.
TEST_F(PlanningApplyTest, APlacementPlanAppliesAsTheSessionsOneStep) {
  const BatchPlacementPlan plan = show_placement_plan(false);
  const QString before = page->results_view().current_fingerprint();
  ASSERT_TRUE(page->results_view().apply_button->isEnabled()) << "a placement plan needs no preview";

  QSignalSpy applied(page.get(), &AutomaticPlanningWorkspace::applied);
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült"));
  ASSERT_EQ(session->commands().undo_stack().count(), 1);
  EXPECT_NE(session->commands().undo_stack().undoText(),
            QStringLiteral("Órák automatikus elhelyezése és teremkiosztása"));
  EXPECT_TRUE(room_of("a").isEmpty());
  ASSERT_EQ(applied.count(), 1);
  // Every item of the plan counts as one applied card, so the signal has to carry the plan's full
  // length.
  EXPECT_EQ(applied.at(0).at(0).toInt(), static_cast<int>(plan.items.size()));

  session->commands().undo_stack().undo();
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
}

// An apply holds the window's thread for seconds on a large school: from the click until it
// ends the pointer waits and the page says what it does, painted before the work starts; once
// done the pointer and the page are as before, with the outcome in the status.
TEST_F(PlanningApplyTest, APlanBeingAppliedShowsThatTheWindowWorks) {
  for (const bool assign_rooms : {false, true}) {
    SCOPED_TRACE(assign_rooms ? "with rooms" : "without rooms");
    page->show();
    // A window that is not exposed gets no paint events, so without this wait the paint count
    // could stay at zero for reasons unrelated to the apply.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    show_placement_plan(assign_rooms);
    PlanningResultsView& results = page->results_view();
    // The busy display as the session sees it while it takes the plan, and the paints the
    // status line got between the click and that moment.
    int status_paints = 0;
    // -1 means that the undo stack has not moved yet. Zero is a real value: the project changed
    // before the status line was painted even once.
    int paints_before_change = -1;
    // Stays empty when no override cursor is set, and an empty optional is not equal to
    // Qt::WaitCursor, so the check below then fails as it should.
    std::optional<Qt::CursorShape> cursor_during;
    QString status_during;
    bool progress_during = false;
    QString phase_during;
    // Counts the paint events on their way to the status label. Returning false lets each event
    // through, so the label is still drawn.
    struct PaintCounter : QObject {
      explicit PaintCounter(int& count) : count_(count) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count_;
        return false;
      }
      // Refers to status_paints, which is declared earlier and so outlives the counter.
      int& count_;
    } counter(status_paints);
    page->header().status_label->installEventFilter(&counter);
    // The lambda is called directly by the signal, inside the apply, and so sees cursor, texts and
    // progress bar as they are at that moment.
    const QMetaObject::Connection watch =
        QObject::connect(&session->commands().undo_stack(), &QUndoStack::indexChanged, [&] {
          // Only the first movement of the stack is recorded. Later ones in the same apply, such
          // as a further step for rooms, would include paints made after the work had started.
          if (paints_before_change >= 0) return;
          paints_before_change = status_paints;
          if (const QCursor* cursor = QGuiApplication::overrideCursor()) cursor_during = cursor->shape();
          status_during = page->header().status_label->text();
          progress_during = results.center_panel->progress->isVisible();
          phase_during = results.center_panel->phase_label->text();
        });
    ASSERT_TRUE(results.apply_button->isEnabled());
    // Drops paints that came from showing the window and the result, so that only those after the
    // click count.
    status_paints = 0;
    // A real click on the button, so the whole way from the person's action to the project is
    // covered, not just apply_plan.
    QTest::mouseClick(results.apply_button, Qt::LeftButton);
    // The lambda holds references to locals of this pass, and the undo at the end moves the stack
    // again, so the connection must not outlive the measurement.
    QObject::disconnect(watch);
    page->header().status_label->removeEventFilter(&counter);

    ASSERT_GE(paints_before_change, 0) << "the plan reached the project";
    EXPECT_EQ(cursor_during, Qt::WaitCursor);
    EXPECT_EQ(status_during, QStringLiteral("A terv alkalmazása folyamatban…"));
    EXPECT_TRUE(progress_during);
    EXPECT_EQ(phase_during, QStringLiteral("A terv alkalmazása folyamatban…"));
    EXPECT_GE(paints_before_change, 1) << "the busy text is painted before the work starts";
    // The waiting pointer has to be taken off as well as put on. An override cursor applies to the
    // whole application and would otherwise stay after the apply.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(results.center_panel->progress->isVisible());
    EXPECT_FALSE(results.center_panel->phase_label->isVisible());
    // Only the beginning is compared, because the pass with rooms adds the number of rooms to the
    // same sentence.
    EXPECT_TRUE(page->header().status_label->text().startsWith(QStringLiteral("A terv alkalmazása sikerült")))
        << page->header().status_label->text().toStdString();
    // Makes the cards unplaced again. Otherwise the second pass would find nothing to place, and
    // show_placement_plan expects a plan that is not empty.
    session->commands().undo_stack().undo();
  }
}

TEST_F(PlanningApplyTest, APlacementPlanWithRoomsGivesEveryPlacedCardARoomInOneStep) {
  const BatchPlacementPlan plan = show_placement_plan(true);
  page->results_view().apply_plan();
  // The separator at the end shows that a room count follows; the number itself is left open, as
  // it depends on the plan.
  EXPECT_TRUE(page->header().status_label->text().startsWith(QStringLiteral("A terv alkalmazása sikerült · ")))
      << page->header().status_label->text().toStdString();
  ASSERT_EQ(session->commands().undo_stack().count(), 1);
  EXPECT_EQ(session->commands().undo_stack().undoText(),
            QStringLiteral("Órák automatikus elhelyezése és teremkiosztása"));
  // Taken from the plan copied before the apply, since the page's own copy is dropped once the
  // project changes.
  for (const BatchPlacementItem& item : plan.items) {
    SCOPED_TRACE(item.lesson_id.toStdString());
    EXPECT_FALSE(room_of(item.lesson_id).isEmpty());
  }
}

// The edit locks "outside", a card that is already placed and so no part of the plan. Any change
// to the project makes the result stale, even one that concerns none of its cards.
TEST_F(PlanningApplyTest, APlacementResultWhoseProjectChangedIsStale) {
  const BatchPlacementPlan plan = show_placement_plan(false);
  // Copied before the edit, which clears the page's stored result.
  const std::optional<FeasibilityResult> shown = page->results_view().stored.feasibility_result;
  ASSERT_TRUE(session->card_edits().set_lesson_card_locked("outside", true));
  EXPECT_FALSE(page->results_view().stored.placement_plan.has_value()) << "the edit drops the page's result";
  // Read after the edit, so a step made by locking the card is not mistaken for one made by the
  // refused apply.
  const int steps = session->commands().undo_stack().count();
  const QString before = page->results_view().current_fingerprint();
  // The same result put back is stale: it names the project before the edit.
  page->results_view().stored.feasibility_result = shown;
  page->results_view().stored.placement_plan = plan;
  page->results_view().refresh_result_view();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult eredmény"));
  // Emptied so that the same text below must have been written by apply_plan and cannot be left
  // over from the refresh.
  page->header().status_label->clear();
  page->results_view().apply_plan();
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult eredmény"));
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_EQ(session->commands().undo_stack().count(), steps);
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
}

// Goes through the three ways a preview ends: replaced by another, closed by the person, and
// closed because its result is dropped. In each the page lets go of the dialog at once, while the
// object itself disappears only with the deferred deletion.
TEST_F(PlanningApplyTest, ASecondPreviewClosesTheFirstAndClosingForgetsIt) {
  show_placement_plan(false);
  page->results_view().show_preview();
  // A QPointer turns null when its object is deleted, so the tests below can ask about the dialog
  // after its end without touching a dangling pointer.
  const QPointer<PlanningTimetablePreviewDialog> first = page->results_view().preview_dialog();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(label_text(*first, "PlanningPageTitle"), QStringLiteral("Elhelyezési terv előnézete"));
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Tervelőnézet megnyitva"));

  page->results_view().show_preview();
  const QPointer<PlanningTimetablePreviewDialog> second = page->results_view().preview_dialog();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second.data(), first.data());
  delete_closed_dialogs();
  EXPECT_TRUE(first.isNull()) << "the first preview is closed and gone";
  EXPECT_TRUE(second->isVisible());

  // Closed by the person: the page forgets it.
  second->close();
  EXPECT_EQ(page->results_view().preview_dialog(), nullptr);
  delete_closed_dialogs();
  EXPECT_TRUE(second.isNull());

  // A change that drops the result closes an open preview.
  page->results_view().show_preview();
  const QPointer<PlanningTimetablePreviewDialog> third = page->results_view().preview_dialog();
  ASSERT_FALSE(third.isNull());
  page->results_view().invalidate_result();
  EXPECT_EQ(page->results_view().preview_dialog(), nullptr);
  delete_closed_dialogs();
  EXPECT_TRUE(third.isNull());
  page->results_view().close_preview_dialog();  // nothing open: nothing happens
}

// Both previews borrow the result table. Their rows replace what is shown, but the stored result
// stays, and a refresh brings its rows back.
TEST_F(PlanningApplyTest, TheScopeAndProtectionPreviewsReplaceTheRowsButKeepTheResult) {
  const BatchPlacementPlan plan = show_placement_plan(false);
  const int result_rows = page->results_view().center_panel->table_stack->table->rowCount();
  ASSERT_GT(result_rows, 0);
  // Search and filter are set to values other than their defaults, so the reset is visible. Left
  // in place, they could hide some of the previewed cards.
  page->results_view().center_panel->search->setText(QStringLiteral("Matematika"));
  page->results_view().center_panel->result_filter->setCurrentIndex(1);

  page->results_view().show_scope_preview();
  EXPECT_TRUE(page->results_view().center_panel->search->text().isEmpty());
  EXPECT_EQ(page->results_view().center_panel->result_filter->currentIndex(), 0);
  EXPECT_EQ(page->results_view().center_panel->results_title->text(), QStringLiteral("Érintett órák előnézete"));
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Az érintett órák előnézete"));
  const QStringList& scoped = page->settings_panel().snapshot()->scope.card_ids;
  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), scoped.size());
  // Column 0 carries the card's id as user data, which lets each row be checked against the
  // project whatever the order of the rows. Column 4 holds the state and column 6 the note.
  for (int row = 0; row < page->results_view().center_panel->table_stack->table->rowCount(); ++row) {
    const QString id = page->results_view().center_panel->table_stack->table->item(row, 0)->data(Qt::UserRole).toString();
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 4)->text(),
              session->commands().project().placements.contains(id) ? QStringLiteral("Rögzített")
                                                                    : QStringLiteral("Elhelyezetlen"));
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 6)->text(), QStringLiteral("Az érintett órák előnézete"));
  }
  EXPECT_TRUE(page->results_view().stored.placement_plan.has_value());
  EXPECT_TRUE(page->results_view().stored.feasibility_result.has_value());
  // The row count from before the preview returns, although nothing was calculated again.
  page->results_view().refresh_result_view();
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), result_rows);

  page->set_mode(QStringLiteral("regeneration"));
  show_regeneration(change_set({{"a", "d1", "l1"}}), false);
  page->results_view().show_protection_preview();
  EXPECT_EQ(page->results_view().center_panel->results_title->text(), QStringLiteral("Védelem előnézete"));
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Védelem előnézete · 1 védett"));
  const MaterializedMovableScope movable = page->settings_panel().current_movable_scope();
  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), movable.scope_card_ids.size());
  for (int row = 0; row < page->results_view().center_panel->table_stack->table->rowCount(); ++row) {
    const QString id = page->results_view().center_panel->table_stack->table->item(row, 0)->data(Qt::UserRole).toString();
    SCOPED_TRACE(id.toStdString());
    // "locked" has to be tested first: it is placed on Thursday, so the next condition would
    // otherwise call it movable. It is also the one protected card counted in the status above.
    const QString expected = id == u"locked"                           ? QStringLiteral("Védett")
                             : session->commands().project().placements.contains(id) ? QStringLiteral("Mozgatható")
                                                                          : QStringLiteral("Elhelyezetlen");
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 4)->text(), expected);
  }
  EXPECT_TRUE(page->results_view().stored.regeneration_result.has_value());
}

// An empty scope must show the empty state with its own title instead of a table without rows.
TEST_F(PlanningApplyTest, AnEmptyScopePreviewSaysSo) {
  page->set_mode(QStringLiteral("placement"));
  // Every card of the profile placed: the placement scope of unplaced cards is empty.
  ProjectAggregate placed = session->commands().project();
  // Three different lessons on Tuesday's "d2", a day the fixture itself leaves unused, so these
  // placements meet none of the existing ones.
  const std::array<std::pair<QString, QString>, 3> places{{{"a", "l1"}, {"b", "l2"}, {"c", "l3"}}};
  for (const auto& [id, lesson] : places) {
    placed.placements.insert_or_assign(
        id, Placement{.id = "p-" + id, .lesson_card_id = id, .teaching_day_id = "d2", .bell_period_id = lesson});
  }
  // Publishes the changed copy as the session's project, after which the page has to work out its
  // scope anew. The copy is moved from and not used again.
  session->commands().projects().publish_candidate(std::move(placed));
  page->results_view().show_scope_preview();
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 0);
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
  EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->title->text(), QStringLiteral("Nincs érintett óra"));
}

// A real quick placement run of the smallest demonstration school, applied from the page.
TEST(PlanningApplyDemoTest, ARealPlacementRunAppliesAsOneUndoStep) {
  testing::install_application_theme();
  testing::DemoPlanningRun run;
  ASSERT_TRUE(run.loaded()) << "the build writes demo-projects beside the program";
  ASSERT_TRUE(run.result.witness_plan.has_value());
  EditingSession& session = *run.school.session;
  AutomaticPlanningWorkspace page(session);
  page.results_view().stored.feasibility_result = run.result;
  // The page expects the plan in its own slot as well as inside the feasibility result, just as
  // show_placement_plan stores it. No room choice is set, so the expected status has no room
  // count.
  page.results_view().stored.placement_plan = run.result.witness_plan;
  page.results_view().show_placement_result();
  const QString before = page.results_view().current_fingerprint();
  const int steps = session.commands().undo_stack().count();

  page.results_view().apply_plan();
  EXPECT_EQ(page.header().status_label->text(), QStringLiteral("A terv alkalmazása sikerült"));
  // Compared with the count before the apply, so the check does not depend on the stack of the
  // loaded school being empty.
  EXPECT_EQ(session.commands().undo_stack().count(), steps + 1);
  EXPECT_NE(page.results_view().current_fingerprint(), before);
  session.commands().undo_stack().undo();
  EXPECT_EQ(page.results_view().current_fingerprint(), before);
}

// The regeneration tab on a wide screen, chosen with the mouse: before a run its tiles count
// the project's waiting cards and no change; a proposal's notes are plain words and its
// columns take the room the screen gives.
class RegenerationTabTest : public PlanningApplyTest {
 protected:
  void SetUp() override {
    // Renamed before the base class opens the session, so the long name belongs to the starting
    // project. It gives the card column something wide to show.
    school.school.project.subjects.mutable_at("math").name = "Magyar nyelv és irodalom – emelt szint";
    PlanningApplyTest::SetUp();
    // Replaces the 1500 pixels of the base class with a wide screen. The page is then shown and
    // its pending events handled, so that the layout is in place before a test clicks or measures.
    page->resize(1920, 1040);
    page->apply_width_mode(1920, true);
    page->show();
    QCoreApplication::processEvents();
  }
};

TEST_F(RegenerationTabTest, BeforeARunItCountsWhatWaitsAndNoChange) {
  QTest::mouseClick(page->header().mode_control->button(QStringLiteral("full_regeneration")), Qt::LeftButton);
  ASSERT_EQ(page->action_bar->run_button->text(), "Teljes újragenerálás indítása");
  const PlanningResultsView& results = page->results_view();
  EXPECT_EQ(results.center_panel->metric_secondary->title->text(), "Elhelyezetlen órák");
  // The waiting cards are "a", "b" and "c"; the other three already have a place in the timetable.
  EXPECT_EQ(results.center_panel->metric_secondary->value->text(), "3");
  // A dash instead of 0: before a run there is no proposal whose changes could be counted.
  EXPECT_EQ(results.center_panel->metric_tertiary->value->text(), "—");
  EXPECT_EQ(results.center_panel->table_stack->empty_results->title->text(), "Még nincs javaslat");
}

TEST_F(RegenerationTabTest, AProposalReadsInPlainWordsAndShowsWholeNames) {
  QTest::mouseClick(page->header().mode_control->button(QStringLiteral("full_regeneration")), Qt::LeftButton);
  PlanningChangeSet proposal = change_set({{"a", "d1", "l1"}, {"b", "d2", "l1"}});
  proposal.changes[0].reason_hu = QStringLiteral("Tömörítés cserékkel");
  // Two reasons joined by a separator. Each part is translated on its own and joined again, so the
  // expected note below has two halves as well: the tighter days, then the other lessons moved
  // aside.
  proposal.changes[1].reason_hu = QStringLiteral("Terv utáni tömörítés · Cserés javítás");
  show_regeneration(proposal, false);
  QTableWidget& table = *page->results_view().center_panel->table_stack->table;
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.item(0, 6)->text(), "Másik órával helyet cserélt, hogy kevesebb legyen a lyukasóra");
  EXPECT_EQ(table.item(1, 6)->text(),
            "Áthelyezve, hogy a napok tömörebbek legyenek · Más órák arrébb tételével került be");
  const QString card = table.item(0, 0)->text();
  // Makes sure the cell really holds the long name; with a short one the width check after it
  // would pass without proving anything.
  ASSERT_TRUE(card.startsWith("Magyar nyelv és irodalom")) << card.toStdString();
  // The item keeps its full text even when the view cuts it off with an ellipsis, so the column's
  // width is compared with the width that text needs in the table's font.
  EXPECT_GT(table.columnWidth(0), table.fontMetrics().horizontalAdvance(card));
}

}  // namespace
}  // namespace zorvek
