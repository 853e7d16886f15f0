#include "ui/planning/automatic_planning_workspace.h"

#include "tests/support/built_demo_school.h"
#include "tests/ui/planning/planning_run_fixtures.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_start_scope_data.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace zorvek {
namespace {

using testing::ModalAnswers;
using testing::OpenProject;
using testing::scope_to_class;
using testing::StandInServices;
using testing::StandInState;
using testing::wait_until;

// Indexes into the settings panel's budget_combo, not budgets themselves. A run started at index 2
// is expected to reach the planner as SearchBudget::thorough(), so reordering the combo's entries
// would break these tests.
constexpr int THOROUGH = 2;
constexpr int VERY_THOROUGH = 3;

// The progress stage shown while domains are prepared. Tests compare it with progress().stage()
// straight after a start, before waiting, to tell whether the run went through a preparation or
// directly to the planner.
const QString PREPARATION_STAGE = QStringLiteral("A lehetséges időpontok előkészítése a tervezőnek…");

// The page over the small school with a class of its own, scoped to that class.
struct ClassPage {
  ClassPage(int unplaced, int placed) : project(testing::school_with_class_cards(unplaced, placed)) {
    page = std::make_unique<AutomaticPlanningWorkspace>(*project.session);
    scope_to_class(*page);
  }

  // Declared before the page because the page is built on this project's session. Members are
  // destroyed in reverse order, so the page goes first and does not outlive the session it refers
  // to.
  OpenProject project;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
};

// Both halves are needed. A forgotten or shut-down run leaves the page not busy while its worker
// is still going, so is_busy() alone would let a test move on too early.
bool idle(AutomaticPlanningWorkspace& page) { return !page.is_busy() && !page.has_active_workers(); }

// Starts the run of a page that the gate stops, accepting the start dialog and answering the
// gate's dialog; returns how many gate dialogs opened.
int run_into_the_gate(AutomaticPlanningWorkspace& page, const std::function<void(PlanningTestDialog&)>& answer) {
  ModalAnswers answers;
  answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) { dialog.accept(); });
  answers.on<PlanningTestDialog>(answer);
  // The click returns only after the dialogs have been answered, so the number of gates can be
  // read right away without waiting. The answers above must therefore already be registered.
  page.action_bar->run_button->click();
  return answers.seen<PlanningTestDialog>();
}

// Starts a run at a depth that has the planner's domains prepared first.
void start_at_depth(AutomaticPlanningWorkspace& page, int depth) {
  // The depth has to be set first, because run_inputs() reads the page's settings at the moment it
  // is called. The controller is called directly, so neither the start dialog nor the gate comes
  // into it.
  page.settings_panel().budget_combo->setCurrentIndex(depth);
  page.run_controller().start_with_domain_preparation(page.run_inputs());
}

// The request that the gate stopped left the page ready, with no run started.
void expect_the_gate_ended_the_request(AutomaticPlanningWorkspace& page) {
  EXPECT_EQ(page.header().status_label->text(), "A tervezés nem indult el · bizonyított akadály található");
  EXPECT_FALSE(page.is_busy());
  EXPECT_FALSE(page.has_active_workers());
  EXPECT_EQ(StandInState::get().call_count(), 0);
}

class PlanningRunTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }

  StandInServices services;
};

TEST_F(PlanningRunTest, OptimisationStartsAtOnceWithoutDialogTestOrPreparation) {
  // Forty cards at the thorough depth lie inside the 32 to 240 range for which a placement run
  // gets its domains prepared. That no preparation shows up here is therefore down to the mode,
  // not to the size of the set.
  ClassPage fixture(0, 40);
  AutomaticPlanningWorkspace& page = *fixture.page;
  page.set_mode(QStringLiteral("optimisation"));
  page.settings_panel().budget_combo->setCurrentIndex(THOROUGH);
  // No handler is registered on purpose: a dialog that opened would be counted as unanswered,
  // which the check after the run would report.
  ModalAnswers answers;
  page.action_bar->run_button->click();
  // Checked before any waiting: the page must be busy as soon as the click returns, and its stage
  // must already be something other than the preparation.
  EXPECT_TRUE(page.is_busy());
  EXPECT_NE(page.run_controller().progress().stage(), PREPARATION_STAGE);
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(answers.unanswered(), 0) << "no dialog opened";
  EXPECT_EQ(StandInState::get().call_count(), 1);
  EXPECT_EQ(StandInState::get().mode, "optimisation");
  EXPECT_EQ(StandInState::get().domains, nullptr);
  EXPECT_FALSE(StandInState::get().assign_rooms);
  EXPECT_FALSE(page.run_controller().prepared_global_domains().has_value());
  ASSERT_TRUE(page.results_view().stored.optimization_result.has_value());
  EXPECT_EQ(page.results_view().planning_variants().size(), 1U);
}

// The page as it opens, nothing set on it: the run button and the start dialog's own start
// button plan the view's cards at the normal depth.
TEST_F(PlanningRunTest, ARunStartsWithTheSettingsAsThePageOpens) {
  OpenProject project(testing::school_with_class_cards(5, 0));
  // Built directly rather than through ClassPage, which would narrow the scope to one class. Here
  // the scope, mode and depth are the ones the page opens with.
  AutomaticPlanningWorkspace page(*project.session);
  page.resize(1366, 768);
  page.show();
  // The clicks below are simulated mouse events on real widgets, so the window has to be on screen
  // before the first of them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ModalAnswers answers;
  answers.on<PlanningModeDialog>(
      [](PlanningModeDialog& dialog) { QTest::mouseClick(dialog.start_button, Qt::LeftButton); });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
  QTest::mouseClick(page.action_bar->run_button, Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(answers.unanswered(), 0);
  ASSERT_EQ(StandInState::get().call_count(), 1);
  EXPECT_EQ(StandInState::get().mode, "placement");
  EXPECT_EQ(StandInState::get().budget, SearchBudget::normal());
  EXPECT_TRUE(page.results_view().stored.feasibility_result.has_value());
}

// A depth the settings keep under a key that names none is refused where the run's inputs are
// read, before any run starts, with the settings' own Hungarian text in the status line; the
// page stays ready. An optimisation starts without a dialog, so it reaches the refusal at once.
TEST_F(PlanningRunTest, AKeptDepthKeyThatNamesNoDepthIsRefusedBeforeTheRunStarts) {
  for (const char* mode : {"placement", "optimisation"}) {
    SCOPED_TRACE(mode);
    StandInState::get().reset();
    ClassPage fixture(5, 5);
    AutomaticPlanningWorkspace& page = *fixture.page;
    page.resize(1366, 768);
    page.show();
    page.set_mode(QString::fromLatin1(mode));
    ComboField& depths = *page.settings_panel().budget_combo;
    // Only the data behind the current entry is replaced, so the combo still has a valid selection
    // but its key, "nromal", names no depth. The expected status text quotes that key back.
    depths.setItemData(depths.currentIndex(), QStringLiteral("nromal"));
    ModalAnswers answers;
    answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) { dialog.accept(); });
    answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
    QTest::mouseClick(page.action_bar->run_button, Qt::LeftButton);
    EXPECT_EQ(page.header().status_label->text(),
              "Ismeretlen tervezési mód: „nromal”. Válassz a gyors, a normál, az alapos és a nagyon alapos mód "
              "közül.");
    EXPECT_FALSE(page.is_busy());
    EXPECT_TRUE(page.action_bar->run_button->isEnabled());
    // The condition never holds, so this is a plain pause whose result is ignored. It gives a run
    // that was started by mistake time to show up before the next checks say that there is none.
    wait_until([] { return false; }, 100);
    EXPECT_FALSE(page.has_active_workers());
    EXPECT_EQ(StandInState::get().call_count(), 0) << "no run started";
  }
}

// The run is the one asked for: a depth chosen while its domains are prepared is for the next
// run, and the prepared domains are those of this one.
TEST_F(PlanningRunTest, ARunKeepsTheInputsItWasHandedThroughItsPreparation) {
  // Forty unplaced cards are enough for a preparation at the thorough depth, which starts at 32.
  // With fewer there would be no stretch of time in which to change the settings.
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  start_at_depth(page, THOROUGH);
  // Fatal on purpose: if the preparation were already over, changing the depth on the next line
  // would prove nothing about the inputs being kept.
  ASSERT_EQ(page.run_controller().progress().stage(), PREPARATION_STAGE);
  page.settings_panel().budget_combo->setCurrentIndex(0);
  ASSERT_TRUE(wait_until([&] { return idle(page); }, 30000));
  ASSERT_EQ(StandInState::get().call_count(), 1);
  // The combo now stands at index 0, yet the planner must see the thorough budget, because the
  // inputs were read before the preparation began.
  EXPECT_EQ(StandInState::get().budget, SearchBudget::thorough());
  EXPECT_NE(StandInState::get().domains, nullptr);
}

TEST_F(PlanningRunTest, FullRegenerationOpensTheDialogLockedOnTheProjectAndStaysInFullRegeneration) {
  ClassPage fixture(0, 40);
  AutomaticPlanningWorkspace& page = *fixture.page;
  page.set_mode(QStringLiteral("full_regeneration"));
  ModalAnswers answers;
  // The expectations inside the handler run only if the dialog opens. This flag makes the test
  // fail when it does not, instead of passing with nothing checked.
  bool checked = false;
  answers.on<PlanningModeDialog>([&checked](PlanningModeDialog& dialog) {
    EXPECT_EQ(dialog.selected_scope_key(), "project");
    EXPECT_FALSE(dialog.scope_selector->isEnabled());
    EXPECT_FALSE(dialog.unplaced_only->isChecked());
    EXPECT_FALSE(dialog.unplaced_only->isEnabled());
    EXPECT_EQ(dialog.start_button->text(), "Teljes újragenerálás indítása");
    EXPECT_FALSE(dialog.regeneration_summary->text().isEmpty());
    checked = true;
    dialog.accept();
  });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
  page.action_bar->run_button->click();
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(page.settings_panel().full_regeneration());
  EXPECT_EQ(page.mode(), PlanningMode::Regeneration);
  // The page was scoped to one class at first. A full regeneration moves its scope to the whole
  // project, and the page keeps that scope after the run.
  EXPECT_EQ(page.settings_panel().scope_key(), "project");
  EXPECT_EQ(StandInState::get().mode, "regeneration");
  EXPECT_TRUE(page.results_view().stored.regeneration_result.has_value());
}

TEST(PlanningRunPreparation, TheCardSetSizeAndTheDepthDecideThePreparation) {
  testing::install_application_theme();
  struct Case {
    int unplaced;
    int placed;
    const char* mode;
    int depth;
    // The expected candidate limit. An empty value means that no preparation is requested at all,
    // which is different from a limit of zero.
    std::optional<int> limit;
  };
  // The rows sit on both sides of the bounds. At the thorough depth a placement of 31 cards gets
  // no preparation, 32 and 240 get a limit of 128, and 241 gets none. At the very thorough depth
  // 241 cards still get one, but with a limit of 80, while 100 get 192. For a regeneration, 1
  // unplaced and 240 placed cards are accepted while 0 and 241 are not, though both add up to 241.
  // Optimisation gets none.
  const Case cases[] = {
      {31, 0, "placement", THOROUGH, std::nullopt},   {32, 0, "placement", THOROUGH, 128},
      {240, 0, "placement", THOROUGH, 128},           {241, 0, "placement", THOROUGH, std::nullopt},
      {241, 0, "placement", VERY_THOROUGH, 80},       {40, 0, "placement", 1, std::nullopt},
      {1, 240, "regeneration", VERY_THOROUGH, 80},    {0, 241, "regeneration", VERY_THOROUGH, std::nullopt},
      {0, 100, "regeneration", VERY_THOROUGH, 192},   {0, 100, "optimisation", VERY_THOROUGH, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(QStringLiteral("%1+%2 %3 %4").arg(row.unplaced).arg(row.placed).arg(row.mode).arg(row.depth).toStdString());
    ClassPage fixture(row.unplaced, row.placed);
    AutomaticPlanningWorkspace& page = *fixture.page;
    page.set_mode(QString::fromLatin1(row.mode));
    page.settings_panel().budget_combo->setCurrentIndex(row.depth);
    const std::optional<DomainPreparationRequest> request =
        global_domain_preparation_request(page.run_inputs(true));
    ASSERT_EQ(request.has_value(), row.limit.has_value());
    // The assertion before this has already matched presence against the row, so a missing request
    // here is the expected outcome and there is nothing more to compare.
    if (!request) continue;
    EXPECT_EQ(request->candidate_limit, *row.limit);
    // Unplaced and placed cards both count as targets: the row with 1 and 240 must list 241 ids.
    // In the placement rows the placed count is zero.
    EXPECT_EQ(request->lesson_ids.size(), row.unplaced + row.placed);
    // The ids become part of the key below, and the comparison there depends on their order.
    // Sorting makes the same set of cards give the same key however it was collected.
    EXPECT_TRUE(std::is_sorted(request->lesson_ids.begin(), request->lesson_ids.end()));
    EXPECT_TRUE(request->context.assign_rooms);
    // Everything that decides whether prepared domains may be used again: the state of the
    // project, the mode, the cards, room assignment and the candidate limit. A new input that
    // affects the domains belongs in the key as well, or stale domains would be taken for matching
    // ones.
    const DomainPreparationKey expected{.snapshot_fingerprint = page.settings_panel().snapshot()->fingerprint,
                                        .mode = *parse_planning_mode(QString::fromLatin1(row.mode)),
                                        .lesson_ids = request->lesson_ids,
                                        .assign_rooms = true,
                                        .candidate_limit = *row.limit};
    EXPECT_EQ(request->key, expected);
    // A regeneration hands the current places over as preferences, off the candidate project.
    EXPECT_EQ(request->preferred_placements.size(), std::string_view(row.mode) == "regeneration" ? row.placed : 0);
    for (const auto& [card_id, placement] : request->preferred_placements) {
      // Two projects are compared here: the request's own candidate project, where the card has
      // been lifted off the timetable, and the session's project, which preparing a request must
      // leave untouched.
      EXPECT_FALSE(request->project.placements.contains(card_id));
      EXPECT_TRUE(fixture.project.session->commands().project().placements.contains(card_id))
          << "the live project keeps it";
    }
  }
}

TEST_F(PlanningRunTest, ARepeatedRequestReusesThePreparedDomains) {
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  start_at_depth(page, THOROUGH);
  EXPECT_EQ(page.run_controller().progress().stage(), PREPARATION_STAGE);
  EXPECT_TRUE(page.has_active_workers());
  ASSERT_TRUE(wait_until([&] { return idle(page); }, 30000));
  ASSERT_EQ(StandInState::get().call_count(), 1);
  // Kept for comparison with the later runs. Since pointers are compared, the checks below ask for
  // the very same prepared object and not just for equal contents.
  const auto prepared = StandInState::get().domains;
  ASSERT_NE(prepared, nullptr) << "the run got the prepared domains";
  ASSERT_TRUE(page.run_controller().prepared_global_domains().has_value());
  EXPECT_EQ(page.run_controller().prepared_global_domains()->second, prepared);

  // The same inputs are handed over again, so the key matches the kept one and the preparation
  // stage is skipped. The stage must be read before waiting, as the run moves on afterwards.
  page.run_controller().start_with_domain_preparation(page.run_inputs());
  EXPECT_NE(page.run_controller().progress().stage(), PREPARATION_STAGE) << "the run starts at once";
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(StandInState::get().call_count(), 2);
  EXPECT_EQ(StandInState::get().domains, prepared);

  // Another depth is another key: the domains are prepared anew.
  start_at_depth(page, VERY_THOROUGH);
  EXPECT_EQ(page.run_controller().progress().stage(), PREPARATION_STAGE);
  ASSERT_TRUE(wait_until([&] { return idle(page); }, 30000));
  // The newly prepared domains must be another object, so the ones kept from the thorough runs
  // were not passed on to the very thorough one.
  EXPECT_NE(StandInState::get().domains, prepared);
}

TEST_F(PlanningRunTest, AFailedPreparationStillStartsTheRunAndACancelledOneEndsWithoutIt) {
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  start_at_depth(page, THOROUGH);
  ASSERT_EQ(page.run_controller().progress().stage(), PREPARATION_STAGE);
  // The failure is reported by hand while the real preparation is still working. It carries the
  // controller's current generation so that it is taken as belonging to this run.
  page.run_controller().domain_preparation_failed(page.run_controller().generation(), QStringLiteral("nem sikerült"));
  // The call count is part of the condition so that the wait cannot end at a moment when the page
  // is idle but the planner has not been reached yet.
  ASSERT_TRUE(wait_until([&] { return idle(page) && StandInState::get().call_count() == 1; }, 30000));
  EXPECT_EQ(StandInState::get().domains, nullptr) << "the planner builds its own domains";
  EXPECT_FALSE(page.run_controller().prepared_global_domains().has_value()) << "the late real preparation is dropped";
  EXPECT_TRUE(page.results_view().stored.feasibility_result.has_value());

  // Nothing was kept from the failed preparation, so the very same request has to prepare again.
  // That gives the second half of the test a preparation to cancel.
  page.run_controller().start_with_domain_preparation(page.run_inputs());
  ASSERT_EQ(page.run_controller().progress().stage(), PREPARATION_STAGE);
  page.cancel_run();
  // Cancelling takes two steps. The page first says that the cancellation is under way and
  // disables the button, because the worker needs time to stop; the final text appears once the
  // worker has ended.
  EXPECT_EQ(page.header().status_label->text(), "Megszakítás folyamatban…");
  EXPECT_FALSE(page.action_bar->cancel_button->isEnabled());
  ASSERT_TRUE(wait_until([&] { return idle(page); }, 30000));
  EXPECT_EQ(page.header().status_label->text(), "Megszakítva");
  EXPECT_EQ(page.results_view().right_panel->right_status->text(), "Megszakítva");
  // The one call is the run from the first half of the test, so a count of two would mean that the
  // cancelled preparation had gone on to the planner.
  EXPECT_EQ(StandInState::get().call_count(), 1) << "no run after a cancelled preparation";
}

TEST_F(PlanningRunTest, ALateEndSignalAfterForgettingChangesNothing) {
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  StandInState::get().hold = true;
  StandInState::get().ignore_cancel = true;
  page.start_run();
  // The planner must have been entered before the page forgets the run; otherwise there would be
  // no held worker whose end could arrive late.
  ASSERT_TRUE(wait_until([] { return StandInState::get().call_count() == 1; }));
  const int forgotten = page.run_controller().generation();
  page.cancel_and_forget();
  EXPECT_FALSE(page.is_busy());
  // The generation moves on when a run is forgotten. This sets a signal that belongs to the old
  // generation apart from one of the current run.
  EXPECT_GT(page.run_controller().generation(), forgotten);
  EXPECT_FALSE(page.action_bar->cancel_button->isVisible());
  EXPECT_TRUE(page.action_bar->run_button->isEnabled());
  // Taken after the forgetting, so the comparisons at the end show what the late end signal
  // changed and not what cancel_and_forget() did.
  const QString status = page.header().status_label->text();
  const int generation = page.run_controller().generation();
  wait_until([] { return false; }, 60);
  EXPECT_TRUE(page.has_active_workers()) << "the forgotten run has not ended yet";

  StandInState::get().hold = false;
  // Waits for the workers alone, because the page stopped being busy at the forgetting and idle()
  // would add nothing.
  ASSERT_TRUE(wait_until([&] { return !page.has_active_workers(); }));
  EXPECT_EQ(page.run_controller().generation(), generation);
  EXPECT_EQ(page.header().status_label->text(), status);
  EXPECT_FALSE(page.results_view().stored.feasibility_result.has_value());
  EXPECT_TRUE(page.results_view().planning_variants().empty());
  EXPECT_FALSE(page.is_busy());
}

TEST_F(PlanningRunTest, AShutdownThatDoesNotFinishInTimeLeavesThePageReadyInsteadOfBusy) {
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  // A child widget counts as visible only when its window is shown, so the check of the cancel
  // button below needs the page on screen.
  page.show();
  StandInState::get().hold = true;
  StandInState::get().ignore_cancel = true;
  page.start_run();
  ASSERT_TRUE(wait_until([] { return StandInState::get().call_count() == 1; }));

  // The window stays open when its close could not stop the planner in time.
  EXPECT_FALSE(page.shutdown_workers(50));
  // From here the page and its worker are in different states: the page is ready for a new run,
  // while the old worker is still held and shows up only in has_active_workers().
  EXPECT_FALSE(page.is_busy());
  EXPECT_TRUE(page.action_bar->run_button->isEnabled()) << "no run of the page is active any more";
  EXPECT_FALSE(page.action_bar->cancel_button->isVisible()) << "a cancel button that cancels nothing is not offered";
  EXPECT_FALSE(page.run_controller().progress().timer().isActive());
  EXPECT_TRUE(page.has_active_workers()) << "the stopped run has not ended yet";

  StandInState::get().hold = false;
  ASSERT_TRUE(wait_until([&] { return !page.has_active_workers(); }));
  EXPECT_FALSE(page.results_view().stored.feasibility_result.has_value()) << "the stopped run's end is not shown";
  // With the worker gone, the same call that failed at its time limit above now succeeds, so an
  // earlier failed shutdown does not stop the window from closing later.
  EXPECT_TRUE(page.shutdown_workers());
}

// The rooms finding as the dialog's "Termek" tab lists it, detail and guidance as one text;
// empty when the tab has none.
QString shown_room_finding(PlanningTestDialog& dialog) {
  // The tabs and the tables of the dialog follow the order of PLANNING_TEST_CATEGORIES, so the
  // position of the category serves as the index for both.
  const auto position = std::find(PLANNING_TEST_CATEGORIES.begin(), PLANNING_TEST_CATEGORIES.end(), u"Termek");
  dialog.tabs->setCurrentIndex(static_cast<int>(position - PLANNING_TEST_CATEGORIES.begin()));
  QTableWidget* table = dialog.category_tables().at(static_cast<std::size_t>(dialog.tabs->currentIndex()));
  for (int row = 0; row < table->rowCount(); ++row) {
    // current_finding() answers for the selected row, so each row is selected in turn. On a match
    // the dialog stays on that tab and row, and a caller can go on to read the row's other cells.
    table->selectRow(row);
    const PlanningTestFinding* finding = dialog.current_finding();
    if (finding != nullptr && finding->title_hu == QStringLiteral("Helyiség nélküli órák")) {
      return finding->detail_hu + u' ' + finding->guidance_hu;
    }
  }
  return {};
}

TEST_F(PlanningRunTest, AFailedRunShowsTheFixedTextsAndKeepsTheReason) {
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  StandInState::get().fail = true;
  page.start_run();
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(page.header().status_label->text(), "Hiba");
  EXPECT_TRUE(page.header().status_label->toolTip().contains(QStringLiteral("próba hiba")));
  EXPECT_EQ(page.results_view().right_panel->right_status->text(), "A tervezés nem fejezhető be");
  EXPECT_EQ(page.results_view().right_panel->right_status->property("tone").toString(), "danger");
  // A failed run leaves neither a stored result nor a variant behind, so there is nothing from it
  // that could be opened or applied.
  EXPECT_FALSE(page.results_view().stored.feasibility_result.has_value());
  EXPECT_TRUE(page.results_view().planning_variants().empty());
}

TEST_F(PlanningRunTest, ADismissedRedGateStartsNothing) {
  // Forty lessons a week for one teacher with thirty lesson slots: a proven obstacle.
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  bool override_asked = false;
  QString rooms;
  EXPECT_EQ(run_into_the_gate(page,
                              [&override_asked, &rooms](PlanningTestDialog& dialog) {
                                // What the dialog shows is copied out while it is open and checked
                                // after it has closed. The pointer is null when the gate offers no
                                // override.
                                override_asked = dialog.override_checkbox != nullptr;
                                rooms = shown_room_finding(dialog);
                                // The close button must come last in the handler, since the click
                                // ends the dialog that the lines before it read from.
                                dialog.close_button->click();
                              }),
            1);
  EXPECT_TRUE(override_asked);
  // The gate also says that none of the forty has a room, and where to give them one.
  EXPECT_EQ(rooms, cards_without_room_text(40));
  EXPECT_TRUE(rooms.contains(QStringLiteral("Adatok · Órakártyák"))) << rooms.toStdString();
  expect_the_gate_ended_the_request(page);
}

// A school whose cards have no room, as a teaching-assignment import leaves it, and nothing
// tight: a roomless lesson is placed without a room, so the run starts without the gate.
TEST_F(PlanningRunTest, LessonsWithoutARoomAloneGoToPlanningWithoutTheGate) {
  // Five lessons against the thirty slots of one teacher leave plenty of space, so the missing
  // rooms are the one thing the gate could have objected to.
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  // Only the start dialog gets an answer. A gate that opened anyway would be left unanswered and
  // fail the test through that count.
  ModalAnswers answers;
  answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) { dialog.accept(); });
  page.action_bar->run_button->click();
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(answers.seen<PlanningTestDialog>(), 0) << "no gate over a warning";
  EXPECT_EQ(answers.unanswered(), 0);
  EXPECT_EQ(StandInState::get().call_count(), 1) << "the run started";
}

// Where the gate opens for a tight condition, its note says what a roomless card means, not that
// planning may take longer and leave lessons unplaced, and the row says it is a warning.
TEST_F(PlanningRunTest, TheGateSaysThatRoomlessCardsArePlacedWithoutARoomAndWhereToGiveThemOne) {
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  QString rooms;
  QString status;
  QString note;
  EXPECT_EQ(run_into_the_gate(page,
                              [&rooms, &status, &note](PlanningTestDialog& dialog) {
                                rooms = shown_room_finding(dialog);
                                // Relies on shown_room_finding() having left the dialog on the
                                // rooms tab with the finding's row selected. Calling it later, or
                                // changing the selection in between, would read the status of some
                                // other row.
                                const QTableWidget* table = dialog.category_tables().at(
                                    static_cast<std::size_t>(dialog.tabs->currentIndex()));
                                status = table->item(table->currentRow(), 0)->text();
                                note = dialog.note->text();
                                dialog.close_button->click();
                              }),
            1);
  EXPECT_EQ(rooms, cards_without_room_text(40));
  EXPECT_EQ(status, QStringLiteral("Figyelmeztetés"));
  EXPECT_TRUE(note.contains(QStringLiteral("helyiség nélkül kerülnek az órarendbe"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("Adatok · Órakártyák"))) << note.toStdString();
}

TEST_F(PlanningRunTest, OpeningAFindingFromTheGateEndsTheRequestAndPassesTheNavigationOn) {
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  // A spy records only what is emitted after it was created, so it has to exist before the run
  // that opens the gate.
  QSignalSpy navigation(&page, &AutomaticPlanningWorkspace::navigationRequested);
  run_into_the_gate(page, [](PlanningTestDialog& dialog) {
    // Clicking a disabled button does nothing, and the modal dialog would then stay open. The
    // handler therefore records the failure and closes the dialog itself, as ADD_FAILURE does not
    // leave the function.
    if (!dialog.open_button->isEnabled()) {
      ADD_FAILURE() << "the first finding names nothing to open";
      dialog.reject();
      return;
    }
    dialog.open_button->click();
  });
  // Fatal, because the next line takes the first recorded signal and there must be one.
  ASSERT_EQ(navigation.count(), 1);
  EXPECT_FALSE(navigation.front().at(0).toString().isEmpty());
  expect_the_gate_ended_the_request(page);
}

TEST_F(PlanningRunTest, AGroupFindingOpenedFromTheGateLeadsToTheGroupsOfItsClass) {
  ClassPage fixture(40, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  QSignalSpy navigation(&page, &AutomaticPlanningWorkspace::navigationRequested);
  EXPECT_EQ(run_into_the_gate(page,
                              [](PlanningTestDialog& dialog) {
                                // The signal is emitted by hand, as if the user had opened a
                                // finding about group g2, so the test does not depend on the gate
                                // having such a finding. The page has to translate it: the kind
                                // "group" becomes the target "groups", and the id g2 becomes its
                                // class, k1.
                                emit dialog.navigationRequested(QStringLiteral("group"), QStringLiteral("g2"));
                                dialog.reject();
                              }),
            1);
  ASSERT_EQ(navigation.count(), 1);
  EXPECT_EQ(navigation.front().at(0).toString(), "groups");
  EXPECT_EQ(navigation.front().at(1).toString(), "k1") << "g2's primary class";
  expect_the_gate_ended_the_request(page);
}

TEST_F(PlanningRunTest, TheStartDialogCarriesItsScopeAndDepthOverToThePage) {
  ClassPage fixture(3, 3);
  AutomaticPlanningWorkspace& page = *fixture.page;
  ModalAnswers answers;
  answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) {
    // The dialog takes over the scope set by ClassPage, the single class kx, so a user who just
    // accepts it plans what the page was showing.
    EXPECT_EQ(dialog.selected_scope_key(), "classes") << "the page's own kind comes first";
    EXPECT_EQ(dialog.selected_scope_ids(), QStringList{"kx"});
    dialog.depth_selector->setCurrentIndex(0);
    // This box decides the mode of the run. With it unchecked, the three placed cards are planned
    // again too, and the page changes to regeneration although nobody chose that mode on the page.
    dialog.unplaced_only->setChecked(false);
    dialog.accept();
  });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
  page.action_bar->run_button->click();
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(page.settings_panel().budget_combo->currentIndex(), 0);
  EXPECT_EQ(page.mode(), PlanningMode::Regeneration) << "without unplaced-only the cards are planned again";
  EXPECT_EQ(page.settings_panel().scope_key(), "classes");
  EXPECT_EQ(page.settings_panel().scope().class_ids, QStringList{"kx"});
  EXPECT_EQ(StandInState::get().mode, "regeneration");
}

// The page as the window opens it over a timetable with every card placed: the change budget
// and the protection live only in the settings drawer, so its opener must be there at every
// width, and what is set in it must reach the run.
TEST_F(PlanningRunTest, TheSettingsDrawerOpensFromTheModeRowAndItsChangeBudgetReachesTheRun) {
  for (const int width : {1280, 1440, 1600}) {
    SCOPED_TRACE(width);
    StandInState::get().reset();
    OpenProject project(testing::school_with_class_cards(0, 40));
    AutomaticPlanningWorkspace page(*project.session);
    page.resize(width, 760);
    page.show();
    page.set_mode(QStringLiteral("regeneration"));
    page.refresh_context();
    page.apply_width_mode(width, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    PlanningSettingsPanel& settings = page.settings_panel();
    ASSERT_TRUE(page.header().settings_toggle->isVisible());
    EXPECT_FALSE(page.side_panels().settings_drawer->isVisible());
    QTest::mouseClick(page.header().settings_toggle, Qt::LeftButton);
    EXPECT_TRUE(page.header().settings_toggle->isChecked());
    EXPECT_TRUE(page.side_panels().settings_drawer->isVisible());
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(settings.protection_list->isVisible()) << "the protection tab is the one a change-set mode opens on";

    QTabBar* tabs = settings.settings_sections->tabBar();
    // The tab is clicked where a user would click it. tabRect() gives coordinates within the tab
    // bar, so the click has to be sent to the bar and not to the tab widget around it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(settings.change_budget->isVisible());
    // The selected tab's bolder label widens its bar once the posted layout request is handled.
    QApplication::processEvents();
    testing::expect_readable_layout(page, QStringLiteral("a nyitott beállítások"));
    // The click gives the field the focus, and Ctrl+A selects the old value so that typing
    // replaces it. Without the selection the 7 would be added to the digits already there.
    QTest::mouseClick(settings.change_budget, Qt::LeftButton);
    QTest::keyClick(settings.change_budget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(settings.change_budget, QStringLiteral("7"));
    EXPECT_EQ(settings.change_budget->value(), 7);

    ModalAnswers answers;
    answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) { dialog.accept(); });
    answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
    QTest::mouseClick(page.action_bar->run_button, Qt::LeftButton);
    ASSERT_TRUE(wait_until([&] { return idle(page); }));
    EXPECT_EQ(StandInState::get().mode, "regeneration");
    // Fatal, because the following lines look inside the optional, which is empty if no settings
    // reached the planner.
    ASSERT_TRUE(StandInState::get().settings.has_value());
    EXPECT_EQ(StandInState::get().settings->change_budget, 7);
    EXPECT_FALSE(StandInState::get().settings->full_regeneration);
  }
}

TEST(PlanningStartData, ActiveEntitiesByNameAndDaysInWeekOrder) {
  testing::install_application_theme();
  ProjectAggregate project = testing::school_with_class_cards(2, 0);
  // A copy of k1 with an id of its own, so the insertion adds a class and does not overwrite k1.
  // Its name starts with "Aaa", so it would stand near the top of the list by name if inactive
  // classes were let in.
  NamedEntity retired = *project.classes.find(QStringLiteral("k1"));
  retired.id = QStringLiteral("k0");
  retired.name = QStringLiteral("Aaa megszűnt");
  retired.active = false;
  project.classes.insert_or_assign(retired.id, retired);
  // The retired class has to be in the project before the session is opened. The local project is
  // still used further down to look up the expected label of a day.
  OpenProject open(project);
  AutomaticPlanningWorkspace page(*open.session);
  const PlanningStartScopeData data = planning_start_scope_data(page.settings_panel(), open.session->commands(), open.session->grid());

  ASSERT_EQ(data.scope_options.size(), page.settings_panel().scope_combo->count());
  EXPECT_EQ(data.scope_options.front().value, "view");
  EXPECT_EQ(data.scope_options.back().value, "project");
  QStringList classes;
  for (const PlanningChoice& choice : data.entities_by_key.value(QStringLiteral("classes"))) classes << choice.value;
  EXPECT_FALSE(classes.contains(QStringLiteral("k0"))) << "inactive classes are not offered";
  EXPECT_TRUE(classes.contains(QStringLiteral("kx")));
  const QList<PlanningChoice> days = data.entities_by_key.value(QStringLiteral("days"));
  ASSERT_FALSE(days.isEmpty());
  // Goes from the first day offered to its teaching day and on to that day's schedule profile,
  // since the label must begin with the name of this profile.
  const ScheduleProfile* profile = project.schedule_profiles.find(project.teaching_days.find(days.front().value)->schedule_profile_id);
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(days.front().label.startsWith(profile->name + QStringLiteral(" · ")));
  const QList<PlanningChoice> cards = data.entities_by_key.value(QStringLiteral("selected"));
  QStringList card_ids;
  for (const PlanningChoice& choice : cards) card_ids << choice.value;
  // The class's own cards have ids that begin with x, and x000 is one of the two unplaced ones.
  // The list for picking single cards must offer it and leave out c1, which already has a place.
  EXPECT_TRUE(card_ids.contains(QStringLiteral("x000")));
  EXPECT_FALSE(card_ids.contains(QStringLiteral("c1"))) << "placed cards are not offered";
}

// Two conditions have to hold together, and each of the false rows takes away just one: in the
// second the class's cards have rooms, in the third the cards are roomless but no room is active.
TEST(PlanningRoomDecision, RoomsAreAssignedOnlyWhenACardLacksOneAndRoomsExist) {
  testing::install_application_theme();
  struct Case {
    const char* name;
    bool rooms_active;
    bool card_room;
    bool expected;
  };
  for (const Case& row : {Case{"roomless card", true, false, true}, Case{"every card has a room", true, true, false},
                          Case{"no active room", false, false, false}}) {
    SCOPED_TRACE(row.name);
    ProjectAggregate project = testing::school_with_class_cards(3, 0);
    for (const QString& id : project.lesson_cards.keys()) {
      // Only the cards of the class in scope, with ids starting with x, are given a room. Other
      // cards stay as they are, so the row also shows that cards outside the scope do not matter.
      if (!id.startsWith(u'x') || !row.card_room) continue;
      LessonCard card = *project.lesson_cards.find(id);
      card.set_rooms({QStringLiteral("r2")});
      project.lesson_cards.insert_or_assign(id, card);
    }
    if (!row.rooms_active) {
      for (const QString& id : project.rooms.keys()) {
        Room room = *project.rooms.find(id);
        room.active = false;
        room.home_class_id.reset();
        project.rooms.insert_or_assign(id, room);
      }
    }
    OpenProject open(project);
    AutomaticPlanningWorkspace page(*open.session);
    scope_to_class(page);
    EXPECT_EQ(page.settings_panel().room_assignment_option_summary(), row.expected);
    page.set_mode(QStringLiteral("optimisation"));
    // This says most in the first row, where the same page answered true a moment earlier and only
    // the mode has changed.
    EXPECT_FALSE(page.settings_panel().room_assignment_option_summary()) << "optimisation never assigns rooms";
  }
}

// No run takes place. Results are built by hand and passed to completed_run_status(), which makes
// exact counts possible without a planner.
TEST(PlanningCompletionText, ByModeAndChangeSet) {
  testing::install_application_theme();
  OpenProject open(testing::school_with_class_cards(0, 0));
  AutomaticPlanningWorkspace page(*open.session);

  EXPECT_EQ(page.completed_run_status(PlanningMode::Placement, FeasibilityResult{.status = FeasibilityStatus::Feasible}),
            feasibility_status_label(FeasibilityStatus::Feasible));
  // A default result has no change set, which gives the fixed text for a run without a new plan.
  // The regeneration below has none either but brings its own message, and that message is shown
  // instead.
  EXPECT_EQ(page.completed_run_status(PlanningMode::Optimisation, OptimizationResult{}), "Nem készült új terv");
  EXPECT_EQ(page.completed_run_status(PlanningMode::Regeneration,
                                      RegenerationResult{.message_hu = QStringLiteral("Nincs jobb terv.")}),
            "Nincs jobb terv.");

  RegenerationResult result;
  PlanningChangeSet change_set;
  // Builds 120 target cards: numbers 0 to 99 as movable and 100 to 119 as unplaced. Numbers 0 to
  // 117 get a placement, which gives the 118 of 120 in the expected texts. The split shows that
  // both lists count towards the total.
  for (int index = 0; index < 120; ++index) {
    const QString id = QStringLiteral("card%1").arg(index, 3, 10, QLatin1Char('0'));
    (index < 100 ? result.movable_scope.movable_card_ids : result.movable_scope.unplaced_card_ids).push_back(id);
    if (index < 118) change_set.after_placements.push_back(Placement{.id = u'p' + id, .lesson_card_id = id});
  }
  // A placement of a card outside the targets does not count.
  change_set.after_placements.push_back(Placement{.id = QStringLiteral("px"), .lesson_card_id = QStringLiteral("other")});
  // These ids match none of the targets, and the expected text still says 131 changes. The number
  // of changes is thus the length of this list, independent of the counts of placed and target
  // cards.
  for (int index = 0; index < 131; ++index) change_set.changed_card_ids.push_back(QStringLiteral("c%1").arg(index));
  result.change_set = change_set;

  EXPECT_EQ(page.completed_run_status(PlanningMode::Regeneration, result),
            "Újratervezés elkészült · 118/120 érintett órakártya elhelyezve · 131 változtatás");
  // The result and the mode passed in stay the same; only the page's setting changes. The opening
  // words of the text therefore depend on the page as well as on the arguments.
  page.set_mode(QStringLiteral("full_regeneration"));
  EXPECT_EQ(page.completed_run_status(PlanningMode::Regeneration, result),
            "Teljes terv elkészült · 118/120 érintett órakártya elhelyezve · 131 változtatás");
  OptimizationResult optimisation{.movable_scope = result.movable_scope, .change_set = change_set};
  EXPECT_EQ(page.completed_run_status(PlanningMode::Optimisation, optimisation),
            "Optimalizálás elkészült · 118/120 érintett órakártya elhelyezve · 131 változtatás");
}

// A plan of one class says beforehand what it covers, and afterwards what stays without a
// place in the rest of the school, with one click to plan all of it.
TEST_F(PlanningRunTest, TheScopeIsCountedBeforeTheRunAndTheRestOfTheSchoolAfterIt) {
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  const ProjectAggregate& project = fixture.project.session->commands().project();
  const int total = static_cast<int>(project.lesson_cards.size());
  int waiting = 0;
  // Counts the cards that are open to planning and have no placement, adding one for each that
  // meets both conditions. It is taken before the run, while the total above includes every card
  // of the school.
  for (const auto& [id, card] : project.lesson_cards) waiting += card.planning_enabled && !project.placements.contains(id);
  // If just the class's five cards were waiting, the message about the rest of the school could
  // not be told from one about the class alone.
  ASSERT_GT(waiting, 5) << "the school holds unplaced cards outside the class";
  page.resize(1366, 768);
  page.show();

  ModalAnswers answers;
  QString before_run;
  answers.on<PlanningModeDialog>([&before_run](PlanningModeDialog& dialog) {
    // A hidden label gives an empty string, so the comparison after the run fails when the count
    // is there but not visible to the user.
    before_run = dialog.scope_count->isVisible() ? dialog.scope_count->text() : QString();
    dialog.accept();
  });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
  QTest::mouseClick(page.action_bar->run_button, Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  EXPECT_EQ(before_run, QStringLiteral("9.X · ") + lessons_of_total_text(5, total) + u'\n' +
                            QStringLiteral("5 órának nincs helyisége. Helyiséget az Adatok · Órakártyák lapon adhatsz "
                                           "nekik: szűrd a kártyákat, majd „Szűrt kártyák módosítása” · „Terem "
                                           "módosítása”."));
  EXPECT_EQ(StandInState::get().call_count(), 1);

  PlanningAdvisorPanel& panel = *page.results_view().right_panel;
  ASSERT_TRUE(panel.school_remaining->isVisible());
  EXPECT_EQ(panel.school_remaining->text(),
            QStringLiteral("Az iskolában a terv után is elhelyezetlen: ") + lessons_of_total_text(waiting, total));
  ASSERT_TRUE(panel.plan_whole_project->isVisible());
  EXPECT_EQ(panel.plan_whole_project->text(), "Teljes projekt tervezése");

  QTest::mouseClick(panel.plan_whole_project, Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  // The count of start dialogs stays at one after the second run, which shows that the button
  // starts planning directly. It also moves the page from the class to the whole project.
  EXPECT_EQ(StandInState::get().call_count(), 2) << "one click plans the project, without the start dialog";
  EXPECT_EQ(answers.seen<PlanningModeDialog>(), 1);
  EXPECT_EQ(page.settings_panel().scope_key(), "project");
  EXPECT_EQ(page.mode(), PlanningMode::Placement);
  // Once the project itself has been the scope there is nothing wider to offer, so the button goes
  // away.
  EXPECT_FALSE(panel.plan_whole_project->isVisible()) << "the whole project was planned";
}

// A stand-in placement run that plans every unplaced card of its scope.
FeasibilityResult planning_every_unplaced_card(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options) {
  testing::stand_in_enter(snapshot, QStringLiteral("placement"), options.cancel_event);
  BatchPlacementPlan plan{.snapshot_fingerprint = snapshot.fingerprint};
  for (const QString& id : snapshot.scope.unplaced_card_ids) {
    // Every card gets the same default cell, so this is no workable timetable. It is enough here
    // because the text under test depends on which cards are planned and not on where they go.
    plan.items.push_back(BatchPlacementItem{.lesson_id = id, .target = GridCell{}, .status = QStringLiteral("allowed")});
  }
  return {.status = FeasibilityStatus::Feasible,
          .snapshot_fingerprint = snapshot.fingerprint,
          .scope = snapshot.scope,
          .witness_plan = std::move(plan),
          .message_hu = QStringLiteral("kész")};
}

// The planned cards that have no room are named after the run, beside what the rest of the
// school keeps without a place.
TEST_F(PlanningRunTest, ThePlanNamesItsCardsWithoutARoom) {
  ClassPage fixture(5, 0);
  AutomaticPlanningWorkspace& page = *fixture.page;
  page.resize(1366, 768);
  page.show();
  // Replaces the placement entry that the fixture's services put in, so it has to come after the
  // fixture is set up and before the click that starts the run.
  planning_service_entries().placement = &planning_every_unplaced_card;
  ModalAnswers answers;
  answers.on<PlanningModeDialog>([](PlanningModeDialog& dialog) { dialog.accept(); });
  answers.on<PlanningTestDialog>(testing::continue_past_the_gate);
  QTest::mouseClick(page.action_bar->run_button, Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return idle(page); }));
  ASSERT_EQ(StandInState::get().call_count(), 1);
  const QString said = page.results_view().right_panel->school_remaining->text();
  EXPECT_TRUE(said.contains(QStringLiteral("Az iskolában a terv után is elhelyezetlen: "))) << said.toStdString();
  // The closing sentence depends on whether applying the plan would try to assign rooms. The
  // expected text follows the stored result's own answer, so the test holds for either setting;
  // the count must be five in both.
  const bool assigns = page.results_view().stored.assigns_rooms(PlanningMode::Placement);
  EXPECT_TRUE(said.endsWith(assigns ? QStringLiteral("A tervben 5 órának még nincs helyisége; alkalmazáskor a tervező "
                                                     "megpróbál termet rendelni hozzájuk.")
                                    : QStringLiteral("A tervben: ") + cards_without_room_text(5)))
      << said.toStdString();
}

}  // namespace
}  // namespace zorvek
