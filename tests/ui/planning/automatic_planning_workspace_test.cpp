/*
 * Runs the automatic planning page on a demonstration school and checks the state its widgets and
 * panels reach, without a real planning run. A test drives the page through its public parts:
 * width modes, mode keys, scope and settings fields, or the run controller's begin, progress and
 * end calls. It then reads back labels, button states and the settings that a run would be given.
 * Much of this hangs on the run generation and the panel's project snapshot: an edit to the
 * project renews both. A busy state opened by the run controller has to be ended, by the
 * controller or by an edit, before the page takes another mode.
 */
#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/editing_session.h"
#include "tests/support/built_demo_school.h"
#include "tests/support/validation_message.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// The second demonstration school, which has unplaced cards, open in a session with the page.
class AutomaticPlanningWorkspaceTest : public ::testing::Test {
 protected:
  // The fatal assertion ends the set-up before the session is dereferenced for the page, and
  // GoogleTest then skips the test body. The theme goes in before any widget is built, since the
  // font sizes checked below depend on it.
  void SetUp() override {
    testing::install_application_theme();
    school = std::make_unique<testing::BuiltDemoSchool>(QStringLiteral("zorvek_demo_2_altalanos_es_gimnazium.zorvek"));
    ASSERT_TRUE(school->session) << "the build writes demo-projects beside the program";
    page = std::make_unique<AutomaticPlanningWorkspace>(*school->session);
    page->resize(1500, 860);
  }

  // QLayout::indexOf gives -1 for a widget the layout does not hold, so this is false while the
  // panel sits in the drawer.
  bool right_panel_docked() const { return page->content_layout->indexOf(page->results_view().right_panel) >= 0; }

  // Members are destroyed in reverse order, so the page goes before the school whose session it
  // was built on. Keep this order of declaration.
  std::unique_ptr<testing::BuiltDemoSchool> school;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
};

// The rows stand on both sides of each bound: 1365 is still compact and 1366 normal, 1499 is still
// normal and 1500 wide. Width 0 covers the lowest end.
TEST_F(AutomaticPlanningWorkspaceTest, WidthModesAtTheirBounds) {
  const ProjectMetadata& metadata = school->session->commands().project().metadata;
  struct Case {
    int width;
    ResponsiveMode mode;
  };
  for (const Case& row : {Case{0, ResponsiveMode::Compact}, Case{1365, ResponsiveMode::Compact},
                          Case{1366, ResponsiveMode::Normal}, Case{1499, ResponsiveMode::Normal},
                          Case{1500, ResponsiveMode::Wide}}) {
    SCOPED_TRACE(row.width);
    page->apply_width_mode(row.width, true);
    const bool compact = row.mode == ResponsiveMode::Compact;
    const bool wide = row.mode == ResponsiveMode::Wide;
    EXPECT_EQ(page->responsive_mode(), row.mode);
    EXPECT_EQ(page->drawer_layout_active(), compact);
    EXPECT_EQ(page->header().page_title->property("compact").toBool(), compact);
    // A style sheet's font reaches a widget when it is polished, which normally happens on first
    // show. This page is not shown, so the polish is forced before the pixel size is read.
    page->header().page_title->ensurePolished();
    EXPECT_EQ(page->header().page_title->font().pixelSize(), compact ? 20 : 22);
    // isHidden reports whether the widget itself was hidden. isVisible would be false here for
    // every child, because the page was never shown.
    EXPECT_EQ(page->header().subtitle->isHidden(), compact);
    EXPECT_EQ(page->header().project_badge->isHidden(), !wide);
    EXPECT_EQ(page->results_view().center_panel->mode_explanation->isHidden(), !wide);
    // One right panel serves both layouts. In compact it is the drawer's content, otherwise it
    // sits in the content layout, so this check and the next together show that it moved rather
    // than being in both places.
    EXPECT_EQ(page->side_panels().advisor_drawer->panel() == page->results_view().right_panel, compact);
    EXPECT_EQ(right_panel_docked(), !compact);
    EXPECT_EQ(page->results_view().right_panel->right_panel_title->isHidden(), compact);
    EXPECT_EQ(page->results_view().right_panel->property("drawerMode").toBool(), compact);
    EXPECT_EQ(page->root_layout->contentsMargins().left(), compact ? 12 : 24);
  }
  // The loop ended at 1500, so the page is wide here, the only mode in which the badge is shown.
  EXPECT_EQ(page->header().project_badge->text(),
            metadata.display_name + QStringLiteral("  ·  ") + metadata.school_year);
  EXPECT_FALSE(page->header().settings_toggle->isHidden()) << "the drawer's opener stands at every width";
}

TEST_F(AutomaticPlanningWorkspaceTest, CompactHidesTheAdvisorAndLeavingItDocksItAgain) {
  // 1400 lies in the normal range, which gives a docked panel with its toggle on as the starting
  // point.
  page->apply_width_mode(1400, true);
  ASSERT_TRUE(page->header().advisor_toggle->isChecked());
  // Crossing 1366 downwards turns the toggle off as well as hiding the panel, so the button and
  // the panel agree.
  page->apply_width_mode(1300);
  EXPECT_FALSE(page->header().advisor_toggle->isChecked());
  EXPECT_TRUE(page->results_view().right_panel->isHidden());

  // The user opens the advisor over the results: the drawer shows it.
  page->header().advisor_toggle->setChecked(true);
  EXPECT_FALSE(page->results_view().right_panel->isHidden());
  EXPECT_FALSE(page->side_panels().advisor_drawer->isHidden());
  // The same mode again only moves the drawers.
  page->apply_width_mode(1200);
  EXPECT_TRUE(page->header().advisor_toggle->isChecked());
  EXPECT_FALSE(page->side_panels().advisor_drawer->isHidden());

  // The advisor is switched off while still compact, so the checked toggle after 1450 can only
  // come from leaving that mode.
  page->header().advisor_toggle->setChecked(false);
  page->apply_width_mode(1450);
  EXPECT_TRUE(right_panel_docked());
  EXPECT_TRUE(page->header().advisor_toggle->isChecked()) << "leaving compact turns the advisor on again";
  // With the panel docked again the drawer has nothing to show and must be closed.
  EXPECT_TRUE(page->side_panels().advisor_drawer->isHidden());

  // Between normal and wide the user's choice stays.
  page->header().advisor_toggle->setChecked(false);
  // 1450 to 1600 crosses only the bound at 1500. Compact is not involved, so the toggle is neither
  // cleared nor restored.
  page->apply_width_mode(1600);
  EXPECT_FALSE(page->header().advisor_toggle->isChecked());
  EXPECT_TRUE(page->results_view().right_panel->isHidden());
}

TEST_F(AutomaticPlanningWorkspaceTest, ApplyButtonTakesTheEmphasisWhileEnabled) {
  // Just one of the two buttons is primary at a time. The test changes nothing but the apply
  // button's enabled state, so the page must follow that change itself, whoever causes it.
  EXPECT_EQ(page->action_bar->run_button->property("uiRole").toString(), "primary");
  EXPECT_EQ(page->results_view().apply_button->property("uiRole").toString(), "secondary");
  page->results_view().apply_button->setEnabled(true);
  EXPECT_EQ(page->action_bar->run_button->property("uiRole").toString(), "secondary");
  EXPECT_EQ(page->results_view().apply_button->property("uiRole").toString(), "primary");
  page->results_view().apply_button->setEnabled(false);
  EXPECT_EQ(page->action_bar->run_button->property("uiRole").toString(), "primary");
}

TEST_F(AutomaticPlanningWorkspaceTest, BackButtonAsksToReturn) {
  int returns = 0;
  QObject::connect(page.get(), &AutomaticPlanningWorkspace::returnRequested, [&returns] { ++returns; });
  // click() emits synchronously, so the counter is up to date on the next line without an event
  // loop.
  page->action_bar->back_button->click();
  EXPECT_EQ(returns, 1);
}

TEST_F(AutomaticPlanningWorkspaceTest, FullRegenerationTakesTheWholeProjectWithTheMaximumBudget) {
  // The key "full_regeneration" stands for two things: the internal mode Regeneration and a
  // separate flag in the settings panel. Both are checked, because the flag can end while the mode
  // stays.
  page->set_mode(QStringLiteral("full_regeneration"));
  EXPECT_EQ(page->mode(), PlanningMode::Regeneration);
  EXPECT_TRUE(page->settings_panel().full_regeneration());
  EXPECT_EQ(page->settings_panel().scope_key(), "project");
  EXPECT_TRUE(page->settings_panel().scope().whole_project);
  EXPECT_FALSE(page->settings_panel().unplaced_only->isChecked());
  EXPECT_EQ(page->action_bar->run_button->text(), "Teljes újragenerálás indítása");
  // The budget of 10000 belongs to the full regeneration only; once another scope ends it, the
  // same setting reads 24.
  EXPECT_EQ(page->settings_panel().settings().change_budget, 10000);
  EXPECT_TRUE(page->settings_panel().settings().full_regeneration);
  EXPECT_TRUE(page->header().mode_control->button(QStringLiteral("full_regeneration"))->isChecked());
  EXPECT_TRUE(page->settings_panel().change_set_settings->isHidden());
  EXPECT_FALSE(page->settings_panel().change_budget_settings->isHidden());
  // Section 2 is the protection tab, whose text begins with "Védelem (" in
  // ScopeSummaryCountsTheScope.
  EXPECT_EQ(page->settings_panel().settings_sections->currentIndex(), 2);

  // The protection is exactly the locked cards of the scope.
  const ProjectAggregate& project = school->session->commands().project();
  // QStringList equality depends on order, so the expected list is built by walking the snapshot's
  // card ids. The protection must keep that order too, not just hold the same cards.
  QStringList locked;
  for (const QString& id : page->settings_panel().snapshot()->scope.card_ids) {
    if (project.lesson_cards.at(id).is_locked) locked.push_back(id);
  }
  EXPECT_EQ(page->settings_panel().protection().protected_card_ids, locked);

  // Another scope key ends the full regeneration but keeps the internal mode.
  page->settings_panel().scope_combo->setCurrentIndex(
      page->settings_panel().scope_combo->findData(QStringLiteral("view")));
  EXPECT_FALSE(page->settings_panel().full_regeneration());
  EXPECT_EQ(page->mode(), PlanningMode::Regeneration);
  EXPECT_EQ(page->settings_panel().settings().change_budget, 24);
  // The header control does not mirror the internal mode one to one: the placement segment is
  // checked here in Regeneration, and in ModesSetTheirTextsAndFilters in optimisation.
  EXPECT_TRUE(page->header().mode_control->button(QStringLiteral("placement"))->isChecked());
}

TEST_F(AutomaticPlanningWorkspaceTest, ModesSetTheirTextsAndFilters) {
  // A filter other than "Minden" is chosen first, so that finding "Minden" after the switch shows
  // a reset and not an untouched default.
  page->results_view().center_panel->result_filter->setCurrentText(QStringLiteral("Zárolt"));
  page->set_mode(QStringLiteral("optimisation"));
  EXPECT_EQ(page->results_view().center_panel->results_title->text(), "Javasolt változtatások");
  EXPECT_EQ(page->action_bar->run_button->text(), "Optimalizálás indítása");
  // The filter's entries are rebuilt for each mode: three in optimisation and eight in placement.
  EXPECT_EQ(page->results_view().center_panel->result_filter->count(), 3);
  EXPECT_EQ(page->results_view().center_panel->result_filter->currentText(), "Minden");
  EXPECT_FALSE(page->settings_panel().accept_scope_closure->isHidden());
  EXPECT_TRUE(page->settings_panel().existing_protected->isHidden());
  EXPECT_TRUE(page->header().mode_control->button(QStringLiteral("placement"))->isChecked());

  page->set_mode(QStringLiteral("placement"));
  EXPECT_EQ(page->action_bar->run_button->text(), "Terv készítése");
  EXPECT_EQ(page->results_view().center_panel->result_filter->count(), 8);
  EXPECT_EQ(page->results_view().center_panel->result_filter->currentText(), "Minden");
  EXPECT_TRUE(page->settings_panel().change_budget_settings->isHidden());
  EXPECT_EQ(page->settings_panel().settings_sections->currentIndex(), 0);

  // An unknown key is ignored and the page keeps its mode, here the Placement set just before.
  page->set_mode(QStringLiteral("no_such_mode"));
  EXPECT_EQ(page->mode(), PlanningMode::Placement);
}

TEST_F(AutomaticPlanningWorkspaceTest, ModeSwitchIsRefusedWhileBusy) {
  const int before = page->run_controller().generation();
  // Starting busy work raises the generation by one and locks the inputs. No planner is started,
  // so the busy state lasts until end_busy_work.
  page->run_controller().begin_busy_work(page->mode());
  EXPECT_EQ(page->run_controller().generation(), before + 1);
  EXPECT_FALSE(page->action_bar->run_button->isEnabled());
  EXPECT_FALSE(page->settings_panel().scope_combo->isEnabled());
  EXPECT_FALSE(page->action_bar->cancel_button->isHidden());
  page->set_mode(QStringLiteral("full_regeneration"));
  // The refusal is told in the status label, and neither the mode nor the full regeneration flag
  // may have moved. A half-applied switch would leave the running work and the panel at odds.
  EXPECT_EQ(page->header().status_label->text(), "Aktív futás közben a mód nem váltható.");
  EXPECT_EQ(page->mode(), PlanningMode::Placement);
  EXPECT_FALSE(page->settings_panel().full_regeneration());
  page->run_controller().end_busy_work();
  EXPECT_TRUE(page->action_bar->run_button->isEnabled());
  EXPECT_TRUE(page->action_bar->cancel_button->isHidden());
  // The same call now succeeds, which shows that the refusal came from the busy state and not from
  // the key.
  page->set_mode(QStringLiteral("full_regeneration"));
  EXPECT_TRUE(page->settings_panel().full_regeneration());
}

TEST_F(AutomaticPlanningWorkspaceTest, DomainEditForgetsTheResultsAndSaysSo) {
  // The event returned here shares its state with the run: the page sets it during the edit, and
  // the test sees that through its own object.
  const CancellationEvent running = page->run_controller().begin_busy_work(page->mode());
  const int generation = page->run_controller().generation();
  page->results_view().apply_button->setEnabled(true);
  // The signal is emitted by hand and the project itself is not changed, so this covers the page's
  // reaction alone.
  emit school->session->events().domainEdited();
  EXPECT_TRUE(running.is_set()) << "the run of the earlier state is cancelled";
  EXPECT_FALSE(page->is_busy());
  // The generation moves on once more without a new run. Progress carrying the old number is then
  // dropped, as ProgressOfTheCurrentRunOnly shows.
  EXPECT_EQ(page->run_controller().generation(), generation + 1);
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_FALSE(page->results_view().variants_button->isEnabled());
  EXPECT_EQ(page->results_view().variants_button->text(), "Tervváltozatok");
  EXPECT_TRUE(page->action_bar->cancel_button->isHidden());
  EXPECT_EQ(page->header().status_label->text(), "A projekt adatai módosultak · új tervezés szükséges");
}

TEST_F(AutomaticPlanningWorkspaceTest, AnEditGivesTheNextSnapshotTheNewProjectState) {
  page->set_mode(QStringLiteral("full_regeneration"));
  const QString before = page->settings_panel().snapshot()->fingerprint;
  // The change budget is a setting and not project state, so it must leave the fingerprint alone.
  page->settings_panel().change_budget->setValue(12);
  EXPECT_EQ(page->settings_panel().snapshot()->fingerprint, before);

  // A real edit: the page takes a new copy, and the lock it made joins the protection.
  const QString card = page->settings_panel().snapshot()->scope.placed_card_ids.front();
  // The card must start unlocked, otherwise locking it would change nothing and the fingerprint
  // check would prove nothing.
  ASSERT_FALSE(school->session->commands().project().lesson_cards.at(card).is_locked);
  ASSERT_TRUE(school->session->card_edits().set_lesson_card_locked(card, true));
  EXPECT_NE(page->settings_panel().snapshot()->fingerprint, before);
  EXPECT_TRUE(page->settings_panel().snapshot()->project.lesson_cards.at(card).is_locked);
  // In full regeneration the protected cards are the locked ones of the scope, so the new lock has
  // to appear without the mode being set again.
  EXPECT_TRUE(page->settings_panel().protection().protected_card_ids.contains(card));
  EXPECT_EQ(page->header().status_label->text(), "A projekt adatai módosultak · új tervezés szükséges");
}

TEST_F(AutomaticPlanningWorkspaceTest, PlacementModeKeepsItsResultOnSettingsChanges) {
  page->results_view().apply_button->setEnabled(true);
  // Row 2 is the thorough depth. It is still in force at the end of the test, so the choice of
  // depth outlives the switch to optimisation.
  page->settings_panel().budget_combo->setCurrentIndex(2);
  EXPECT_TRUE(page->results_view().apply_button->isEnabled());

  page->set_mode(QStringLiteral("optimisation"));
  // The button is enabled again after the mode switch, so the loss seen below comes from the
  // changed budget and not from the switch.
  page->results_view().apply_button->setEnabled(true);
  page->settings_panel().change_budget->setValue(30);
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_EQ(page->header().status_label->text(), "Beállítások módosultak · újraszámítás szükséges");
  EXPECT_EQ(page->settings_panel().settings().change_budget, 30);
  EXPECT_EQ(page->settings_panel().settings().budget, SearchBudget::thorough());
}

TEST_F(AutomaticPlanningWorkspaceTest, TheDepthSelectorKeepsEachDepthByItsKeyAndRefusesAKeyThatNamesNone) {
  ComboField& depths = *page->settings_panel().budget_combo;
  // A fatal check, because the loop uses the row number as an index into PLANNING_MODE_OPTIONS.
  // Rows and options must also keep the same order.
  ASSERT_EQ(depths.count(), 4);
  for (int row = 0; row < depths.count(); ++row) {
    depths.setCurrentIndex(row);
    EXPECT_EQ(page->settings_panel().current_budget(), PLANNING_MODE_OPTIONS[static_cast<std::size_t>(row)].budget());
  }
  // A kept depth whose key is misspelt runs at no depth instead of silently at normal.
  depths.setItemData(depths.currentIndex(), QStringLiteral("nromal"));
  EXPECT_EQ(validation_message([&] { (void)page->settings_panel().settings(); }),
            "Ismeretlen tervezési mód: „nromal”. Válassz a gyors, a normál, az alapos és a nagyon alapos mód közül.");
}

TEST_F(AutomaticPlanningWorkspaceTest, ScopeKeysFillTheirDimension) {
  const ProjectAggregate& project = school->session->commands().project();
  page->settings_panel().scope_combo->setCurrentIndex(
      page->settings_panel().scope_combo->findData(QStringLiteral("classes")));
  // Fatal, since item(0) returns null for an empty list and the line that reads it would crash.
  ASSERT_GT(page->settings_panel().scope_entities->count(), 0);
  EXPECT_FALSE(page->settings_panel().scope_entities->isHidden());
  const QString first_class = page->settings_panel().scope_entities->item(0)->data(Qt::UserRole).toString();
  // On choosing the class dimension only the first row is ticked, so the scope starts with one
  // class rather than none or all of them.
  EXPECT_EQ(page->settings_panel().scope().class_ids, QStringList{first_class});
  EXPECT_FALSE(page->settings_panel().scope().current_view);
  // Toggling unplaced-only keeps the ticks.
  page->settings_panel().unplaced_only->setChecked(false);
  EXPECT_EQ(page->settings_panel().scope().class_ids, QStringList{first_class});
  EXPECT_FALSE(page->settings_panel().scope().unplaced_only);

  page->settings_panel().scope_combo->setCurrentIndex(
      page->settings_panel().scope_combo->findData(QStringLiteral("days")));
  // An unplaced card has no day, so a scope by day cannot be limited to unplaced cards. The box is
  // both cleared and locked, and the tooltip gives the reason.
  EXPECT_FALSE(page->settings_panel().unplaced_only->isChecked());
  EXPECT_FALSE(page->settings_panel().unplaced_only->isEnabled());
  EXPECT_EQ(page->settings_panel().unplaced_only->toolTip(),
            "A nap szerinti hatókör csak már elhelyezett órákra értelmezhető.");
  EXPECT_EQ(page->settings_panel().scope_entities->count(), static_cast<int>(project.teaching_days.size()));

  // Chosen cards force the regeneration mode and list only unplaced, planning-enabled cards.
  page->settings_panel().scope_combo->setCurrentIndex(
      page->settings_panel().scope_combo->findData(QStringLiteral("selected")));
  // The mode changes as a side effect of the scope key; set_mode was not called.
  EXPECT_EQ(page->mode(), PlanningMode::Regeneration);
  EXPECT_FALSE(page->settings_panel().scope_search->isHidden());
  for (int row = 0; row < page->settings_panel().scope_entities->count(); ++row) {
    const QString id = page->settings_panel().scope_entities->item(row)->data(Qt::UserRole).toString();
    EXPECT_FALSE(project.placements.contains(id));
    EXPECT_TRUE(project.lesson_cards.at(id).planning_enabled);
  }
  // The search hides rows that do not match.
  page->settings_panel().scope_search->setText(QStringLiteral("zzz-nincs-ilyen"));
  // Rows are hidden and not removed, so they can still be counted and read while the search text
  // matches none of them.
  for (int row = 0; row < page->settings_panel().scope_entities->count(); ++row) {
    EXPECT_TRUE(page->settings_panel().scope_entities->item(row)->isHidden());
  }

  // Placement moves the scope from "selected" back to the view.
  page->set_mode(QStringLiteral("placement"));
  EXPECT_EQ(page->settings_panel().scope_key(), "view");
  EXPECT_TRUE(page->settings_panel().scope().current_view);
}

TEST_F(AutomaticPlanningWorkspaceTest, ScopeSummaryCountsTheScope) {
  page->settings_panel().scope_combo->setCurrentIndex(
      page->settings_panel().scope_combo->findData(QStringLiteral("project")));
  // The reference points into the panel's current snapshot, so it is used only before the mode
  // switch further down.
  const MaterializedPlanningScope& resolved = page->settings_panel().snapshot()->scope;
  EXPECT_EQ(page->settings_panel().scope_total_metric->value->text(), QString::number(resolved.card_ids.size()));
  EXPECT_EQ(page->settings_panel().scope_unplaced_metric->value->text(),
            QString::number(resolved.unplaced_card_ids.size()));
  EXPECT_TRUE(page->settings_panel().scope_summary->text().contains(QStringLiteral(" órarendi profil · Heti rend: ")));
  EXPECT_TRUE(page->settings_panel().context_summary->text().contains(QStringLiteral("Aktív szűrők: 0")));
  // Optimisation works on cards that already have a place, so the summary gains the number that
  // can be moved.
  page->set_mode(QStringLiteral("optimisation"));
  EXPECT_TRUE(page->settings_panel().scope_summary->text().contains(QStringLiteral("Mozgatható: ")));
  EXPECT_TRUE(page->settings_panel().settings_sections->tabText(2).startsWith(QStringLiteral("Védelem (")));
}

TEST(PlanningPhase, StagesFallIntoTheirPhase) {
  struct Case {
    const char* stage;
    int phase;
  };
  // The second stage text also mentions placement ("elhelyezés"), yet it belongs to phase 4. The
  // words for the final check must therefore win over those of an earlier phase.
  for (const Case& row : {Case{"Hiteles végellenőrzés", 4}, Case{"Végső ellenőrzés az elhelyezés után", 4},
                          Case{"Lyukasórák csökkentése", 3}, Case{"Globális órarend keresése", 2},
                          Case{"Tervezőfolyamat indítása…", 1}}) {
    SCOPED_TRACE(row.stage);
    EXPECT_EQ(PlanningRunProgress::planning_phase(QString::fromUtf8(row.stage)).first, row.phase);
  }
  // The pair holds the number and the name of the phase, which the page joins into a label such as
  // "4/4 · Végellenőrzés".
  EXPECT_EQ(PlanningRunProgress::planning_phase(QStringLiteral("Hiteles végellenőrzés")).second,
            "Végellenőrzés");
}

TEST_F(AutomaticPlanningWorkspaceTest, ProgressOfTheCurrentRunOnly) {
  page->run_controller().begin_busy_work(page->mode());
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "1/4 · Előkészítés");
  // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a share.
  // That is the state while no total is known.
  EXPECT_EQ(page->results_view().center_panel->progress->maximum(), 0);

  // The first report has the number of an earlier run, the second the right number but another
  // mode. Both must match the current run, so the stage stays at its starting text.
  page->run_controller().progress_changed(page->run_controller().generation() - 1, PlanningMode::Placement, 3, 10,
                                          QStringLiteral("Régi"));
  page->run_controller().progress_changed(page->run_controller().generation(), PlanningMode::Optimisation, 3, 10,
                                          QStringLiteral("Más mód"));
  EXPECT_EQ(page->run_controller().progress().stage(), "Előkészítés…");

  // The child-process runtime's progress reaches the display.
  emit page->run_controller().process_runtime().progress(page->run_controller().generation(), PlanningMode::Placement, 0, 0,
                                        QStringLiteral("Tervezőfolyamat indítása…"));
  EXPECT_EQ(page->header().status_label->text(), "Tervezőfolyamat indítása…");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "1/4 · Előkészítés");

  // With 3 of 10 cards reported the bar gets a real range, and the hint gains the part "3/10
  // órakártya".
  page->run_controller().progress_changed(page->run_controller().generation(), PlanningMode::Placement, 3, 10,
                                          QStringLiteral("Hiteles végellenőrzés"));
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "4/4 · Végellenőrzés");
  EXPECT_EQ(page->header().status_label->text(), "Hiteles végellenőrzés");
  EXPECT_EQ(page->results_view().center_panel->progress->maximum(), 10);
  EXPECT_EQ(page->results_view().center_panel->progress->value(), 3);
  EXPECT_TRUE(page->results_view().center_panel->busy_hint->text().startsWith(
      QStringLiteral("A tervezőmotor dolgozik · 4/4 · Végellenőrzés · Hiteles végellenőrzés · 3/10 órakártya · "
                     "eltelt idő: ")));

  // A count of 0 out of 10 is treated as no measurable progress: the bar returns to the busy
  // indicator and the card count leaves the hint.
  page->run_controller().progress_changed(page->run_controller().generation(), PlanningMode::Placement, 0, 10,
                                          QStringLiteral("Elhelyezés…"));
  EXPECT_EQ(page->results_view().center_panel->progress->maximum(), 0);
  EXPECT_FALSE(page->results_view().center_panel->busy_hint->text().contains(QStringLiteral("órakártya")));

  // Cancelling only asks for a stop. The run counts as busy until end_busy_work, so the timer goes
  // on and the hint keeps showing the elapsed time.
  page->action_bar->cancel_button->click();
  EXPECT_TRUE(
      page->results_view().center_panel->busy_hint->text().startsWith(
          QStringLiteral("A tervezőmotor biztonságos leállítása folyamatban · eltelt idő: ")));
  EXPECT_TRUE(page->run_controller().progress().timer().isActive());
  page->run_controller().end_busy_work();
  EXPECT_FALSE(page->run_controller().progress().timer().isActive());
  EXPECT_TRUE(page->results_view().center_panel->busy_hint->isHidden());
}

// The counter shows the furthest phase of the run: a later stage that reads like an earlier
// phase changes the stage text only. The next run counts from the first phase again.
TEST_F(AutomaticPlanningWorkspaceTest, ThePhaseCounterNeverGoesBackDuringARun) {
  page->run_controller().begin_busy_work(page->mode());
  // The generation is read at each call and not captured once, so the same helper also serves the
  // second run below. A stored number would be stale there and its reports would be dropped.
  const auto report = [&](const char* stage) {
    page->run_controller().progress_changed(page->run_controller().generation(), PlanningMode::Placement, 0, 0,
                                            QString::fromUtf8(stage));
  };
  report("Globális órarend keresése");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "2/4 · Teljes terv készítése");
  report("Lyukasórák csökkentése");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "3/4 · Minőség javítása");
  // This stage alone would give a phase below 3. The label holds at 3/4 while the status line
  // still follows the stage text.
  report("Elhelyezés…");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "3/4 · Minőség javítása");
  EXPECT_EQ(page->header().status_label->text(), "Elhelyezés…");
  // Even a stage of phase 1 does not pull the counter back.
  report("Tervezőfolyamat indítása…");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "3/4 · Minőség javítása");
  page->run_controller().end_busy_work();

  // The furthest phase is kept per run. Without a reset here the second run would open at 3/4.
  page->run_controller().begin_busy_work(page->mode());
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "1/4 · Előkészítés");
  report("Globális órarend keresése");
  EXPECT_EQ(page->results_view().center_panel->phase_label->text(), "2/4 · Teljes terv készítése");
  page->run_controller().end_busy_work();
}

TEST_F(AutomaticPlanningWorkspaceTest, EmptyPagePictures) {
  // The pictures need a shown page, unlike the other tests, which read widget state without
  // showing it.
  page->show();
  testing::check_page_at_screen_sizes(*page, QStringLiteral("automatic_planning_workspace_empty"), [this](QSize screen) {
    page->resize(screen.width(), screen.height() - 120);
    // The mode is set from the screen's width straight after the resize, so each picture has the
    // layout that belongs to its size.
    page->apply_width_mode(screen.width(), true);
  });
  page->resize(1280, 800);
  // 1280 is below the bound of 1366, so this picture shows the compact layout.
  page->apply_width_mode(1280, true);
  testing::save_screenshot(*page, QStringLiteral("automatic_planning_workspace_empty_compact"));
  // currentWidget() returns a QWidget pointer, and the cast gives both sides of the comparison the
  // same type. With no run made, the stack must show its empty page.
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(),
            static_cast<QWidget*>(page->results_view().center_panel->table_stack->empty_results));
}

}  // namespace
}  // namespace zorvek
