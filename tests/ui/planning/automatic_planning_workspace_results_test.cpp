/*
 * Checks how the planning page turns a stored result into table rows, metric tiles, status texts
 * and button states. The fixture loads one demonstration run and builds a page on that run's
 * session. A test then edits a copy of the result or builds a change set, puts it into the results
 * view's stored fields, has the view redrawn and reads the widgets. Placement results go through
 * show_result; optimisation and regeneration tests switch the page's mode first. Fingerprints tie
 * a result to the project, scope and settings it was made under, so they are taken from the page
 * after any edit that should not make the result stale.
 */
#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/editing_session.h"
#include "tests/ui/planning/demo_planning_run.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// The smallest demonstration school with its quick placement run shown on the page.
class PlanningResultsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests may use run and page
  // without checking them again. The load is asserted before the page is built because the page is
  // constructed from the dereferenced session.
  void SetUp() override {
    testing::install_application_theme();
    run = std::make_unique<testing::DemoPlanningRun>();
    ASSERT_TRUE(run->loaded()) << "the build writes demo-projects beside the program";
    page = std::make_unique<AutomaticPlanningWorkspace>(*run->school.session);
    page->resize(1500, 860);
    // The width mode gets the same width as the resize, so the layout variant fits the real size
    // of the page.
    page->apply_width_mode(1500, true);
  }

  // Fills both stored fields before drawing, so the table and the buttons work from the same run.
  // A result without a witness plan leaves the stored plan empty. The page's mode is not touched;
  // the tests that call this stay in the mode the page starts with.
  void show_result(const FeasibilityResult& result) {
    page->results_view().stored.feasibility_result = result;
    page->results_view().stored.placement_plan = result.witness_plan;
    page->results_view().show_placement_result();
  }

  // Filter and search hide rows instead of removing them, so rowCount alone cannot tell what the
  // user sees. Each row adds 0 when hidden and 1 when shown.
  int visible_rows() const {
    int count = 0;
    for (int row = 0; row < page->results_view().center_panel->table_stack->table->rowCount(); ++row) count += page->results_view().center_panel->table_stack->table->isRowHidden(row) ? 0 : 1;
    return count;
  }

  // The unplaced cards of the page's scope that planning may place.
  int waiting_cards() const {
    // Recomputes the number expected on the tile from the project, independently of the page's own
    // counting. The ids come from the snapshot and are checked against the live project.
    const ProjectAggregate& project = run->project();
    int count = 0;
    for (const QString& id : page->settings_panel().snapshot()->scope.unplaced_card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      // The whole condition is added as 0 or 1. An id without a card stops at the null test and
      // adds 0, so card is never dereferenced when null; a card with planning switched off or one
      // already placed adds 0 as well.
      count += card != nullptr && card->planning_enabled && !project.placements.contains(id);
    }
    return count;
  }

  // The order of these two members matters: members are destroyed in reverse, so the page goes
  // away before the run whose session it was built on.
  std::unique_ptr<testing::DemoPlanningRun> run;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
};

// A case's tile that counts the cards waiting for a place.
constexpr const char* WAITING = "waiting";

// An optimisation's change set without changes, made under the page's current project, scope
// and settings.
PlanningChangeSet empty_current_change_set(AutomaticPlanningWorkspace& page) {
  // Scope, project and settings fingerprints are read from the page at the time of the call. Any
  // later edit or change of settings can make the change set stale, so callers set the mode first
  // and build it just before use. The mode field is Optimisation whatever the page shows; a
  // regeneration test overwrites it.
  const MaterializedMovableScope scope = page.settings_panel().current_movable_scope();
  return {.run_id = QStringLiteral("0123456789abcdef01234567"),
          .mode = PlanningMode::Optimisation,
          .source_snapshot_fingerprint = page.results_view().current_fingerprint(),
          .scope_fingerprint = scope.scope_fingerprint,
          .protection_fingerprint = scope.protection_fingerprint,
          .settings_fingerprint = page.settings_panel().settings().fingerprint()};
}

TEST_F(PlanningResultsTest, QuickPlacementResultListsEveryCardWithItsStatusAndTheCounts) {
  const FeasibilityResult& result = run->result;
  ASSERT_TRUE(result.witness_plan.has_value()) << "the quick run places cards of the demonstration school";
  const BatchPlacementPlan& plan = *result.witness_plan;
  show_result(result);

  // Rows follow a fixed order: planned items first, then skipped cards, each in plan order. The
  // row count is compared with >= because more rows may follow, such as locked cards or cards
  // named by evidence.
  const int listed = static_cast<int>(plan.items.size() + plan.skipped.size());
  ASSERT_GE(page->results_view().center_panel->table_stack->table->rowCount(), listed);
  for (int row = 0; row < static_cast<int>(plan.items.size()); ++row) {
    SCOPED_TRACE(row);
    const BatchPlacementItem& item = plan.items[static_cast<size_t>(row)];
    // Column 0 carries the card's id in UserRole beside its visible text. Tests and row_of
    // identify rows by this id, since the text is meant for the reader.
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 0)->data(Qt::UserRole).toString(), item.lesson_id);
    // The rejected texts are the fallbacks for an unknown card and an unknown timetable profile;
    // seeing one would mean that an id of the plan was not resolved against the project.
    EXPECT_NE(page->results_view().center_panel->table_stack->table->item(row, 0)->text(), QStringLiteral("Ismeretlen órakártya"));
    EXPECT_NE(page->results_view().center_panel->table_stack->table->item(row, 1)->text(), QStringLiteral("Ismeretlen órarendi profil"));
    // A planned card's target names a real cell of its profile's grid.
    EXPECT_NE(page->results_view().center_panel->table_stack->table->item(row, 2)->text(), QStringLiteral("Ismeretlen időpont"));
    EXPECT_TRUE(page->results_view().center_panel->table_stack->table->item(row, 2)->text().contains(QStringLiteral(" · ")));
    const QString status = page->results_view().center_panel->table_stack->table->item(row, 4)->text();
    // A planned row has one of two statuses, planned or emergency placement. Which one a card gets
    // depends on the run, so both are accepted here; the hand-made result below pins each to a
    // row.
    EXPECT_TRUE(status == QStringLiteral("Tervbe kerül") || status == QStringLiteral("Kényszermegoldás")) << status.toStdString();
    // The detail role stays empty for planned cards. It is filled for left-out cards, which need
    // an explanation.
    EXPECT_TRUE(page->results_view().center_panel->table_stack->table->item(row, 0)->data(RESULT_DETAIL_ROLE).toString().isEmpty());
  }
  for (size_t index = 0; index < plan.skipped.size(); ++index) {
    // Skipped cards start right after the planned ones: with 10 items, skipped[0] is in row 10 and
    // skipped[1] in row 11.
    const int row = static_cast<int>(plan.items.size() + index);
    SCOPED_TRACE(row);
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 0)->data(Qt::UserRole).toString(), plan.skipped[index].lesson_id);
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 2)->text(), QStringLiteral("—"));
    EXPECT_FALSE(page->results_view().center_panel->table_stack->table->item(row, 0)->data(RESULT_DETAIL_ROLE).toString().isEmpty());
    // The target role holds two strings, the kind of thing to open and its id; the open button's
    // navigation signal carries such a pair.
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 0)->data(RESULT_TARGET_ROLE).toStringList().size(), 2);
  }

  EXPECT_EQ(page->results_view().center_panel->metric_primary->title->text(), QStringLiteral("Tervbe kerül"));
  EXPECT_EQ(page->results_view().center_panel->metric_primary->value->text(), QString::number(result.breakdown.planned_now));
  // Cards shown as left unplaced are the sum of two separate counts, because remaining_after_apply
  // does not include locked cards. With 2 remaining and 1 locked the tile reads 3.
  EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(),
            QString::number(result.breakdown.remaining_after_apply + result.breakdown.locked_excluded));
  EXPECT_EQ(page->results_view().center_panel->metric_tertiary->value->text(), feasibility_status_label(result.status));
  EXPECT_EQ(page->results_view().right_panel->right_status->text(), feasibility_status_label(result.status));
  // Only the start of the text is compared, as what follows the first separator depends on the
  // run.
  EXPECT_TRUE(page->results_view().right_panel->right_stats->text().startsWith(
      QStringLiteral("Tervbe kerül: %1 · ").arg(result.breakdown.planned_now)));
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->table);
  EXPECT_TRUE(page->results_view().preview_button->isEnabled());
  // A current placement plan can be applied at once, without a preview. Change sets differ: they
  // keep this button disabled until their preview has been opened.
  EXPECT_TRUE(page->results_view().apply_button->isEnabled());
  EXPECT_TRUE(page->results_view().plan_is_current(plan));
  page->show();
  // The layout is checked on the shown page with a real result in it, so that filled cells and
  // long labels take part. The callback brings the page to each screen size and switches the width
  // mode along with it.
  testing::check_page_at_screen_sizes(*page, QStringLiteral("planning_placement_result"), [this](QSize screen) {
    page->resize(screen.width(), screen.height() - 120);
    page->apply_width_mode(screen.width(), true);
  });
}

TEST_F(PlanningResultsTest, AnEditAfterTheRunMakesTheResultStale) {
  ASSERT_TRUE(run->result.witness_plan.has_value());
  const BatchPlacementPlan& plan = *run->result.witness_plan;
  // Any card of the project will do: locking it changes the project's fingerprint.
  const QString card = run->project().lesson_cards.begin()->first;
  // The edit happens after the run but before the result is shown. The result still carries the
  // old fingerprint while the session already has the new one, and that mismatch is what marks it
  // as stale.
  ASSERT_TRUE(run->school.session->card_edits().set_lesson_card_locked(card, true));
  show_result(run->result);

  EXPECT_FALSE(page->results_view().plan_is_current(plan));
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("Elavult eredmény"));
  EXPECT_EQ(page->results_view().right_panel->right_status->text(), QStringLiteral("Elavult eredmény"));
  // The tone is a dynamic property on the label, separate from its text, so it is checked on its
  // own.
  EXPECT_EQ(page->results_view().right_panel->right_status->property("tone").toString(), QStringLiteral("warning"));
  // The stale plan can still be looked at, but never applied.
  EXPECT_TRUE(page->results_view().preview_button->isEnabled());
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
}

TEST_F(PlanningResultsTest, APlanWithoutAFingerprintIsNeverCurrent) {
  ASSERT_TRUE(run->result.witness_plan.has_value());
  BatchPlacementPlan plan = *run->result.witness_plan;
  // The untouched copy is asserted to be current first, so the refusal below can come only from
  // the cleared fingerprint.
  ASSERT_TRUE(page->results_view().plan_is_current(plan));
  plan.snapshot_fingerprint.clear();
  EXPECT_FALSE(page->results_view().plan_is_current(plan));
}

TEST_F(PlanningResultsTest, AChangeSetIsCurrentOnlyUnderTheSameProjectScopeProtectionAndSettings) {
  page->set_mode(QStringLiteral("optimisation"));
  ASSERT_TRUE(page->settings_panel().snapshot().has_value());
  const PlanningChangeSet current = empty_current_change_set(*page);
  // The unchanged set has to pass first; without this the four negative cases could succeed for an
  // unrelated reason.
  EXPECT_TRUE(page->results_view().change_set_is_current(current));
  // Pointers to members let one loop spoil a different fingerprint in each case while the other
  // three stay valid. This shows that each of the four is compared by itself and that none covers
  // for another.
  const struct {
    const char* name;
    QString PlanningChangeSet::* field;
  } cases[] = {{"source", &PlanningChangeSet::source_snapshot_fingerprint},
               {"scope", &PlanningChangeSet::scope_fingerprint},
               {"protection", &PlanningChangeSet::protection_fingerprint},
               {"settings", &PlanningChangeSet::settings_fingerprint}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh copy for each case keeps the spoiled field of one case from carrying over into the
    // next.
    PlanningChangeSet other = current;
    other.*row.field = QStringLiteral("elavult");
    EXPECT_FALSE(page->results_view().change_set_is_current(other));
  }
}

// A result made by hand: one planned card, an emergency placement and two left-out cards.
FeasibilityResult made_result(const testing::DemoPlanningRun& run) {
  FeasibilityResult result = run.result;
  // This function returns a value, and GoogleTest's fatal assertions work only in functions
  // returning void, hence the EXPECT. The demonstration run has to plan at least two cards, since
  // items[0] and items[1] are both used.
  EXPECT_TRUE(result.witness_plan && result.witness_plan->items.size() >= 2);
  BatchPlacementPlan& plan = *result.witness_plan;
  // Two planned items remain: row 0 is the ordinary placement, row 1 the emergency one. What makes
  // row 1 an emergency is its message, which starts with the word for emergency solution.
  plan.items.resize(2);
  plan.items[1].message = QStringLiteral("Kényszermegoldás: csak alapelvi kivétellel fér el");
  plan.skipped.clear();
  QStringList spare;
  // The spare cards are the first two in the project's order that are not planned here. Leaving
  // out both planned ids keeps every card to one row, which row_of and the row counts rely on.
  for (const auto& [id, card] : run.project().lesson_cards) {
    if (id != plan.items[0].lesson_id && id != plan.items[1].lesson_id) spare.push_back(id);
    if (spare.size() == 2) break;
  }
  // The reason codes decide the status shown: zero_domain becomes "found no place" and
  // search_limit "needs more time". The filter test counts one row for each.
  plan.skipped.push_back({.lesson_id = spare[0], .reason = QStringLiteral("Nincs szabad terem"),
                          .reason_code = QStringLiteral("zero_domain")});
  plan.skipped.push_back({.lesson_id = spare[1], .reason = QStringLiteral("A keresés nem ért végig"),
                          .reason_code = QStringLiteral("search_limit")});
  // Evidence can add rows and causes, and advice can select a tab, so both are emptied. The result
  // then gives exactly four rows, and tests add their own evidence or advice on top.
  result.evidence.clear();
  result.advisor.clear();
  return result;
}

TEST_F(PlanningResultsTest, TheFilterAndTheSearchHideRowsAndSayWhenNothingMatches) {
  show_result(made_result(*run));
  // Two planned and two skipped cards make four rows. The three status filters show one row each,
  // three together; the fourth row is the emergency placement, which shows up only under "Minden",
  // the entry for all.
  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 4);
  const struct {
    const char* entry;
    int visible;
  } cases[] = {{"Minden", 4}, {"Tervbe kerül", 1}, {"Nem talált helyet", 1}, {"Több idő szükséges", 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.entry);
    page->results_view().center_panel->result_filter->setCurrentText(QString::fromUtf8(row.entry));
    EXPECT_EQ(visible_rows(), row.visible);
  }
  // No card in this result is locked, so this filter hides every row and the stack switches from
  // the table to the "no match" notice.
  page->results_view().center_panel->result_filter->setCurrentText(QStringLiteral("Zárolt"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
  EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->title->text(), QStringLiteral("Nincs találat"));

  // The filter is put back to all entries first, so that the empty view which follows is caused by
  // the search alone.
  page->results_view().center_panel->result_filter->setCurrentText(QStringLiteral("Minden"));
  page->results_view().center_panel->search->setText(QStringLiteral("ilyen szöveg egyik sorban sincs"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
  // Clearing the search must bring back the table widget as well as the rows, since the stack had
  // switched to the notice.
  page->results_view().center_panel->search->clear();
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->table);
  EXPECT_EQ(visible_rows(), 4);
}

TEST_F(PlanningResultsTest, AGroupTargetOpensTheGroupsOfItsClass) {
  const ProjectAggregate& project = run->project();
  ASSERT_FALSE(project.groups.empty()) << "the demonstration school has groups";
  const Group& group = project.groups.begin()->second;
  FeasibilityResult result = made_result(*run);
  // The advice targets a group, but the page that opens is reached through the class: the signal
  // carries "groups" and the group's class_id, not the group's own id.
  result.advisor.push_back({.title_hu = QStringLiteral("Párhuzamos csoportok"),
                            .explanation_hu = QStringLiteral("A csoportok párhuzamosan futhatnak."),
                            .target_kind = QStringLiteral("group"),
                            .target_id = group.id});
  show_result(result);

  // With advice and no evidence, the advice tab at index 1 is opened and its first entry selected,
  // so the open button has a target without any click by the user.
  EXPECT_EQ(page->results_view().right_panel->advisor_tabs->currentIndex(), 1);
  EXPECT_EQ(page->results_view().right_panel->advisor->currentRow(), 0);
  EXPECT_EQ(page->results_view().right_panel->advisor_open->text(), QStringLiteral("Párhuzamos csoportok ellenőrzése"));
  // click() does nothing on a disabled button, so asserting this first gives a clearer failure
  // than a missing signal would.
  ASSERT_TRUE(page->results_view().right_panel->advisor_open->isEnabled());
  QSignalSpy spy(page.get(), &AutomaticPlanningWorkspace::navigationRequested);
  page->results_view().right_panel->advisor_open->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("groups"));
  EXPECT_EQ(spy.at(0).at(1).toString(), group.class_id);

  // A selected left-out row leads the button to its own target until the advisor changes.
  page->results_view().center_panel->table_stack->table->selectRow(2);
  // Row 2 is the first skipped card, after the two planned rows. Selecting it replaces the advice
  // as the button's target. The spy keeps earlier signals, so the new one is at index 1.
  page->results_view().right_panel->advisor_open->click();
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("cards"));
  EXPECT_EQ(spy.at(1).at(1).toString(), page->results_view().center_panel->table_stack->table->item(2, 0)->data(Qt::UserRole).toString());
}

TEST_F(PlanningResultsTest, AResultWithoutABreakdownCountsFromItsPlan) {
  FeasibilityResult result = made_result(*run);
  BatchPlacementPlan& plan = *result.witness_plan;
  // Three cards expected: the two planned ones and one with no skip entry at all, which
  // counts as needing more time; the two listed skips are not expected and do not count.
  plan.expected_cards.clear();
  // The expected cards are collected before the skip entry is erased, because the third id is read
  // from skipped[0]. After the erase that card is expected but neither planned nor explained.
  for (const QString& id : {plan.items[0].lesson_id, plan.items[1].lesson_id, plan.skipped[0].lesson_id}) {
    plan.expected_cards.push_back(*run->project().lesson_cards.find(id));
  }
  plan.skipped.erase(plan.skipped.begin());
  // An all-zero breakdown makes the page count from the plan itself: 3 expected cards minus 2
  // planned leaves 1 unplaced.
  result.breakdown = {};
  // The scope names one card that is already planned, which must not raise the unplaced count
  // above 1.
  result.scope.unplaced_card_ids = {plan.items[0].lesson_id};
  show_result(result);

  EXPECT_EQ(page->results_view().center_panel->metric_primary->value->text(), QStringLiteral("2"));
  EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(), QStringLiteral("1"));
  const QStringList lines = page->results_view().right_panel->right_stats->text().split(u'\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Tervbe kerül: 2 · Elhelyezetlen marad: 1"));
  EXPECT_EQ(lines[1], QStringLiteral("Több idő szükséges: 1"));
  EXPECT_EQ(page->results_view().right_panel->right_status->property("tone").toString(), QStringLiteral("warning"));
}

TEST_F(PlanningResultsTest, ACurrentChangeSetMustBePreviewedBeforeItIsApplied) {
  page->set_mode(QStringLiteral("optimisation"));
  // Switching to optimisation alone must show the "no proposal yet" notice, as nothing has been
  // stored for this mode.
  EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
  EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->title->text(), QStringLiteral("Még nincs javaslat"));

  const ProjectAggregate& project = run->project();
  // Any placed card will do. Before and after get the same placement, which is enough here: the
  // row is listed because the change set names it, not because the position differs.
  const auto& [card_id, placement] = *project.placements.begin();
  PlanningChangeSet change_set = empty_current_change_set(*page);
  change_set.changes.push_back({.card_id = card_id,
                                .atomic_unit_id = card_id,
                                .change_type = QStringLiteral("Move"),
                                .before = placement,
                                .after = placement,
                                .reason_hu = QStringLiteral("Kevesebb lyukas óra")});
  change_set.changed_card_ids = {card_id};
  // Different values on the two sides show that the tile reads both metrics in the right order, "3
  // → 1" and not the reverse.
  change_set.before_metrics.severe_deviations = 3;
  change_set.after_metrics.severe_deviations = 1;
  page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved, .change_set = change_set};
  // Storing a result draws nothing by itself; the view has to be refreshed before the widgets are
  // read.
  page->results_view().refresh_result_view();

  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 1);
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(0, 4)->text(), QStringLiteral("Áthelyezés"));
  // The expected text comes from the view's own formatter, so this checks that the right placement
  // was passed to it, not how the placement is worded.
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(0, 2)->text(), page->results_view().texts().placement_text(placement));
  EXPECT_EQ(page->results_view().center_panel->metric_primary->value->text(), QStringLiteral("3 → 1"));
  EXPECT_EQ(page->results_view().center_panel->metric_tertiary->value->text(), QStringLiteral("1"));
  EXPECT_TRUE(page->results_view().preview_button->isEnabled());
  // Preview is offered while apply is still closed. The change set is current, so the missing
  // preview is the reason, and the tooltip and the header status confirm that it is not staleness.
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_TRUE(page->results_view().apply_button->toolTip().contains(QStringLiteral("előnézet megnyitása után")))
      << "the disabled button says why";
  EXPECT_NE(page->header().status_label->text(), QStringLiteral("Elavult eredmény"));
}

// Cards of the demonstration school that the hand-made result does not list yet.
QStringList unlisted_cards(const testing::DemoPlanningRun& run, const FeasibilityResult& result, int wanted) {
  // Collects the ids of both planned and skipped cards, as either kind already has a row. Choosing
  // one of them again would break the tests that expect a new row.
  QSet<QString> listed;
  for (const BatchPlacementItem& item : result.witness_plan->items) listed.insert(item.lesson_id);
  for (const BatchPlacementSkip& skip : result.witness_plan->skipped) listed.insert(skip.lesson_id);
  QStringList spare;
  for (const auto& [id, card] : run.project().lesson_cards) {
    if (!listed.contains(id)) spare.push_back(id);
    // The size is compared after a possible append, so wanted has to be at least 1; the callers
    // ask for one or two. If the project runs out of cards, the loop ends by itself and the EXPECT
    // reports the shortfall.
    if (spare.size() == wanted) break;
  }
  EXPECT_EQ(spare.size(), wanted);
  return spare;
}

// Finds a card by the id in column 0 and returns its first row, or -1 if it is not listed. Hidden
// rows are found too, since the search ignores the filter.
int row_of(const QTableWidget& table, const QString& card_id) {
  for (int row = 0; row < table.rowCount(); ++row) {
    if (table.item(row, 0)->data(Qt::UserRole).toString() == card_id) return row;
  }
  return -1;
}

TEST_F(PlanningResultsTest, LockedUnplacedCardsOfTheScopeAreListedAsLockedOnceEach) {
  FeasibilityResult result = made_result(*run);
  const QStringList spare = unlisted_cards(*run, result, 2);
  const QString locked = spare[0];
  const QString unlocked = spare[1];
  const QString skipped = result.witness_plan->skipped[0].lesson_id;
  // The skipped card is locked too: it keeps its own row and gets no second one.
  ASSERT_TRUE(run->school.session->card_edits().set_lesson_card_locked(locked, true));
  ASSERT_TRUE(run->school.session->card_edits().set_lesson_card_locked(skipped, true));
  // Locking the two cards changed the project's fingerprint. The result is stamped anew after the
  // edits, otherwise it would count as stale and the view would show that instead.
  result.snapshot_fingerprint = page->results_view().current_fingerprint();
  // Each id tests one rule: the skipped card already has a row, the locked card should gain one,
  // the unlocked card should not, and the last id belongs to no card and must be passed over.
  result.scope.unplaced_card_ids = {skipped, locked, unlocked, QStringLiteral("nincs-ilyen-kartya")};
  // The numbers fit together: 2 planned and 2 remaining make the 4 eligible cards, and the 2
  // remaining split into 1 without a place and 1 unresolved. The locked card stands outside these
  // 4.
  result.breakdown = {.eligible_total = 4,
                      .planned_now = 2,
                      .remaining_after_apply = 2,
                      .no_target_found = 1,
                      .search_unresolved = 1,
                      .locked_excluded = 1};
  show_result(result);

  // Four rows from the hand-made result and one for the locked card, which goes to the end as row
  // 4. The skipped card stays in row 2 although it is locked too.
  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 5);
  EXPECT_EQ(row_of(*page->results_view().center_panel->table_stack->table, unlocked), -1);
  EXPECT_EQ(row_of(*page->results_view().center_panel->table_stack->table, skipped), 2);
  const int row = row_of(*page->results_view().center_panel->table_stack->table, locked);
  ASSERT_EQ(row, 4);
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 2)->text(), QStringLiteral("—"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 4)->text(), QStringLiteral("Zárolt"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 5)->text(), QStringLiteral("Feloldás szükséges"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 6)->text(),
            QStringLiteral("A tervező ezt az órát nem módosíthatja."));
  EXPECT_NE(page->results_view().center_panel->table_stack->table->item(row, 1)->text(), QStringLiteral("Ismeretlen órarendi profil"));
  // The full explanation is stored on column 6, beside the short text shown there. The tooltip and
  // the advisor panel must give the same words, so this one string is compared with both.
  const QString detail = page->results_view().center_panel->table_stack->table->item(row, 6)->data(RESULT_DETAIL_ROLE).toString();
  EXPECT_TRUE(detail.contains(QStringLiteral("Az óra elhelyezetlen és zárolt."))) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QStringLiteral("A tervező zárolt órát nem helyezhet el."))) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QStringLiteral("Oldd fel az órakártya zárolását, majd készíts új tervet.")));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 6)->toolTip(), detail);

  // Locked cards count among those left unplaced.
  EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(), QStringLiteral("3"));
  const QStringList lines = page->results_view().right_panel->right_stats->text().split(u'\n');
  ASSERT_GE(lines.size(), 2);
  // The total is 3: the 2 remaining cards and the 1 locked card. The next line splits the same 3
  // into 1, 1 and 1.
  EXPECT_EQ(lines[0], QStringLiteral("Tervbe kerül: 2 · Elhelyezetlen marad: 3"));
  EXPECT_EQ(lines[1], QStringLiteral("Nem talált helyet: 1 · Több idő szükséges: 1 · Zárolt, ezért nem tervezhető: 1"));

  page->results_view().center_panel->result_filter->setCurrentText(QStringLiteral("Zárolt"));
  EXPECT_EQ(visible_rows(), 1);
  EXPECT_FALSE(page->results_view().center_panel->table_stack->table->isRowHidden(row));
  // All rows are shown again before one is selected, so the selection below does not depend on the
  // filter just tried.
  page->results_view().center_panel->result_filter->setCurrentText(QStringLiteral("Minden"));

  page->results_view().center_panel->table_stack->table->selectRow(row);
  EXPECT_EQ(page->results_view().right_panel->advisor_detail->text(), detail);
  QSignalSpy spy(page.get(), &AutomaticPlanningWorkspace::navigationRequested);
  page->results_view().right_panel->advisor_open->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("cards"));
  // The button leads to the locked card itself, where the lock can be released.
  EXPECT_EQ(spy.at(0).at(1).toString(), locked);

  // Without locked cards in the breakdown a locked card of the scope is not listed.
  result.breakdown.locked_excluded = 0;
  show_result(result);
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 4);
  EXPECT_EQ(row_of(*page->results_view().center_panel->table_stack->table, locked), -1);
  EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(), QStringLiteral("2"));
  EXPECT_FALSE(page->results_view().right_panel->right_stats->text().contains(QStringLiteral("Zárolt")));
}

TEST_F(PlanningResultsTest, EvidenceListsItsAffectedCardsThatHaveNoRowUnderItsCategory) {
  // Each category maps to a pair of texts, the status in column 4 and the short explanation in
  // column 5. A new category needs its own pair here to be covered.
  const struct {
    const char* category;
    const char* status;
    const char* sixth;
  } cases[] = {{"zero_domain", "Nem talált helyet", "Ebben a futásban"},
               {"group_source_schedule_incomplete", "Előfeltétel hiányzik", "Függőségre vár"},
               {"profile_missing", "Beállítás kell", "Hiányzó beállítás"},
               {"user_skipped", "Beállítás szükséges", "Elhelyezési mód hiányzik"},
               {"budget_exhausted", "Több idő szükséges", "A tervezés nem ért végig"}};
  for (const auto& row_case : cases) {
    SCOPED_TRACE(row_case.category);
    // The result is rebuilt for every case, so evidence does not pile up and each pass starts
    // again from four rows.
    FeasibilityResult result = made_result(*run);
    const QString listed = result.witness_plan->items[0].lesson_id;
    const QString fresh = unlisted_cards(*run, result, 1).front();
    result.evidence.push_back({.category = QString::fromUtf8(row_case.category),
                               .title_hu = QStringLiteral("Kevés a szabad terem"),
                               .explanation_hu = QStringLiteral("A tornaterem minden órában foglalt."),
                               .affected_card_ids = {listed, fresh, QStringLiteral("nincs-ilyen-kartya")},
                               .exclusion_count = 5,
                               .guidance_hu = QStringLiteral("Adj meg még egy termet."),
                               .detail_hu = QStringLiteral("Hétfőtől péntekig")});
    show_result(result);

    // Only the card that exists and has no row yet gets one, at the end.
    ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 5);
    EXPECT_EQ(row_of(*page->results_view().center_panel->table_stack->table, listed), 0);
    // Of the three affected ids, the first already has row 0 and the last belongs to no card, so
    // one row is added after the four: 4 + 1 = 5, at index 4.
    ASSERT_EQ(row_of(*page->results_view().center_panel->table_stack->table, fresh), 4);
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(4, 4)->text(), QString::fromUtf8(row_case.status));
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(4, 5)->text(), QString::fromUtf8(row_case.sixth));
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(4, 6)->text(), QStringLiteral("A tornaterem minden órában foglalt."));
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(4, 0)->data(RESULT_TARGET_ROLE).toStringList(),
              (QStringList{QStringLiteral("cards"), fresh}));

    ASSERT_EQ(page->results_view().right_panel->bottlenecks->count(), 1);
    const QListWidgetItem* cause = page->results_view().right_panel->bottlenecks->item(0);
    // The leading number is the count of affected ids as given. It is 3 even though one of them
    // has no card, so it can be larger than the number of rows the evidence leads to.
    EXPECT_EQ(cause->text(), QStringLiteral("3 · Kevés a szabad terem"));
    // The cause leads to the first affected card when the evidence names no target.
    EXPECT_EQ(cause->data(Qt::UserRole).toStringList(), (QStringList{QStringLiteral("cards"), listed}));
    const QString detail = cause->data(Qt::ToolTipRole).toString();
    // The 5 excluded time slots are shown because they differ from the 3 affected cards. The next
    // test has equal numbers and expects this part to be missing.
    EXPECT_TRUE(detail.contains(QStringLiteral("A tornaterem minden órában foglalt.\nHétfőtől péntekig · Érintett órák: "
                                               "3 · Nem használható időpontok: 5")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Adj meg még egy termet.")));
    // The tooltip text is repeated as the accessible description, so a screen reader gets the same
    // explanation as a mouse user.
    EXPECT_EQ(cause->data(Qt::AccessibleDescriptionRole).toString(), detail);
    // The table's copy of the detail has passed through public_planning_text, so the same
    // conversion is applied to the cause's text before comparing.
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(4, 0)->data(RESULT_DETAIL_ROLE).toString(),
              public_planning_text(detail));
  }
}

TEST_F(PlanningResultsTest, EvidenceWhoseCardsAllHaveRowsAddsOnlyItsCause) {
  FeasibilityResult result = made_result(*run);
  // One planned and one skipped card: both have rows already, so the evidence may add a cause but
  // no row.
  const QStringList affected{result.witness_plan->items[0].lesson_id, result.witness_plan->skipped[0].lesson_id};
  result.evidence.push_back({.category = QStringLiteral("mandatory_rule"),
                             .title_hu = QStringLiteral("Kötelező szabály zár ki"),
                             .explanation_hu = QStringLiteral("A szabály minden helyet kizár."),
                             .affected_card_ids = affected,
                             .exclusion_count = 2,
                             .target_kind = QStringLiteral("rule"),
                             .target_id = QStringLiteral("szabaly-1")});
  // A cause with neither a target nor affected cards cannot be opened.
  result.evidence.push_back({.category = QStringLiteral("zero_domain"), .title_hu = QStringLiteral("Általános ok")});
  show_result(result);

  EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 4);
  ASSERT_EQ(page->results_view().right_panel->bottlenecks->count(), 2);
  // Evidence that names its own target keeps it. The fallback to the first affected card, seen in
  // the test above, applies when no target is given.
  EXPECT_EQ(page->results_view().right_panel->bottlenecks->item(0)->data(Qt::UserRole).toStringList(),
            (QStringList{QStringLiteral("rule"), QStringLiteral("szabaly-1")}));
  // An exclusion count equal to the affected cards says nothing new and is left out.
  const QString detail = page->results_view().right_panel->bottlenecks->item(0)->data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(detail.contains(QStringLiteral("Érintett órák: 2"))) << detail.toStdString();
  EXPECT_FALSE(detail.contains(QStringLiteral("Nem használható időpontok")));
  // Without affected cards the number is 0 and UserRole stays unset. An invalid variant, not an
  // empty list, is what marks a cause that leads nowhere.
  EXPECT_EQ(page->results_view().right_panel->bottlenecks->item(1)->text(), QStringLiteral("0 · Általános ok"));
  EXPECT_FALSE(page->results_view().right_panel->bottlenecks->item(1)->data(Qt::UserRole).isValid());

  // The causes are on tab 0. It is chosen explicitly so that the button follows the selection in
  // this list and not one on the advice tab.
  page->results_view().right_panel->advisor_tabs->setCurrentIndex(0);
  page->results_view().right_panel->bottlenecks->setCurrentRow(0);
  EXPECT_TRUE(page->results_view().right_panel->advisor_open->isEnabled());
  page->results_view().right_panel->bottlenecks->setCurrentRow(1);
  EXPECT_FALSE(page->results_view().right_panel->advisor_open->isEnabled());
}

TEST_F(PlanningResultsTest, AnEmergencyPlacementIsListedOnlyUnderEveryStatus) {
  show_result(made_result(*run));
  ASSERT_GE(page->results_view().center_panel->table_stack->table->rowCount(), 2);
  // Column 4 gives the status and column 5 the rule verdict. The emergency row differs from the
  // ordinary one in both, although both cards are planned.
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(1, 4)->text(), QStringLiteral("Kényszermegoldás"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(1, 5)->text(), QStringLiteral("Alapelvi kivétel"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(0, 4)->text(), QStringLiteral("Tervbe kerül"));
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(0, 5)->text(), QStringLiteral("Megfelel"));
  // Every entry of the filter is tried, not just the known ones, so an entry added later that
  // shows the emergency row will fail here. Row 1 may be visible only under "Minden".
  for (int index = 0; index < page->results_view().center_panel->result_filter->count(); ++index) {
    const QString entry = page->results_view().center_panel->result_filter->itemText(index);
    SCOPED_TRACE(entry.toStdString());
    page->results_view().center_panel->result_filter->setCurrentIndex(index);
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->isRowHidden(1), entry != QStringLiteral("Minden"));
  }
}

// A change set of three changes made under the page's current project, scope and settings.
PlanningChangeSet current_change_set(AutomaticPlanningWorkspace& page, const ProjectAggregate& project) {
  PlanningChangeSet change_set = empty_current_change_set(page);
  auto placed = project.placements.begin();
  const auto add = [&](const QString& type, const QString& reason) {
    // Each call takes the next placement of the project, so the three changes concern three
    // different cards. The project needs at least three placements, which the tests assert before
    // calling this.
    const auto& [card_id, placement] = *placed++;
    change_set.changes.push_back({.card_id = card_id,
                                  .atomic_unit_id = card_id,
                                  .change_type = type,
                                  .before = type == u"Place" ? std::nullopt : std::optional<Placement>(placement),
                                  .after = placement,
                                  .reason_hu = reason});
    change_set.changed_card_ids.push_back(card_id);
  };
  add(QStringLiteral("Place"), QStringLiteral("Szabad hely"));
  add(QStringLiteral("Move"), QStringLiteral("Kevesebb lyukas óra"));
  // Its type is "Place" like the first change, but the reason starts with the word for emergency
  // solution. That turns row 2 into an emergency row, the same way the message does in
  // made_result.
  add(QStringLiteral("Place"), QStringLiteral("Kényszermegoldás: alapelvi kivétellel"));
  return change_set;
}

TEST_F(PlanningResultsTest, AnEmergencyChangeIsListedOnlyUnderEveryStatus) {
  ASSERT_GE(run->project().placements.size(), 3u);
  page->set_mode(QStringLiteral("optimisation"));
  page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved,
                                                 .change_set = current_change_set(*page, run->project())};
  page->results_view().refresh_result_view();

  ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 3);
  EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(0, 2)->text(), QStringLiteral("Elhelyezetlen"));
  const struct {
    const char* status;
    const char* rule;
  } expected[] = {{"Elhelyezés", "Megfelel"}, {"Áthelyezés", "Megfelel"}, {"Kényszermegoldás", "Alapelvi kivétel"}};
  // Rows 0 and 2 have the same change type, yet only row 2 gets the emergency status and the
  // principle exception. The reason text therefore takes precedence over the type.
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 4)->text(), QString::fromUtf8(expected[row].status));
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->item(row, 5)->text(), QString::fromUtf8(expected[row].rule));
    // Change rows carry neither a detail nor a target, unlike the left-out cards of a placement
    // result. The detail reads as an empty string, while the target is not set at all.
    EXPECT_TRUE(page->results_view().center_panel->table_stack->table->item(row, 0)->data(RESULT_DETAIL_ROLE).toString().isEmpty());
    EXPECT_FALSE(page->results_view().center_panel->table_stack->table->item(row, 0)->data(RESULT_TARGET_ROLE).isValid());
  }
  const struct {
    const char* entry;
    int visible;
  } filters[] = {{"Minden", 3}, {"Elhelyezés", 1}, {"Áthelyezés", 1}};
  for (const auto& filter : filters) {
    SCOPED_TRACE(filter.entry);
    page->results_view().center_panel->result_filter->setCurrentText(QString::fromUtf8(filter.entry));
    // A non-editable combo box ignores a text that matches none of its entries. Without this check
    // a missing entry would leave the previous filter active and make the row counts misleading.
    ASSERT_EQ(page->results_view().center_panel->result_filter->currentText(), QString::fromUtf8(filter.entry));
    EXPECT_EQ(visible_rows(), filter.visible);
    // Row 2 is the emergency change. It is visible when all three rows are shown and hidden under
    // either status, "Elhelyezés" included, although its type is "Place".
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->isRowHidden(2), filter.visible != 3);
  }
}

// A regeneration that ended without a complete plan offers the checked part it made, to be
// previewed like any proposal, with the advice on the cards it left out.
TEST_F(PlanningResultsTest, APartialRegenerationOffersItsPlanForPreviewWithItsAdvice) {
  ASSERT_GE(run->project().placements.size(), 3u);
  page->set_mode(QStringLiteral("regeneration"));
  PlanningChangeSet partial = current_change_set(*page, run->project());
  // The helper marks the set as an optimisation, so the mode is corrected to match the page. Its
  // fingerprints were taken after set_mode and stay valid.
  partial.mode = PlanningMode::Regeneration;
  const QString left_out = run->project().placements.begin()->first;
  // Regeneration has its own stored field, separate from the optimisation result; in this mode the
  // refresh reads this one.
  page->results_view().stored.regeneration_result =
      RegenerationResult{.status = RegenerationStatus::ImprovedScope,
                         .change_set = partial,
                         .advisor = {AdvisorSuggestion{.title_hu = QStringLiteral("Nincs szabad időpont"),
                                                       .explanation_hu = QStringLiteral("Mi történt?"),
                                                       .affected_card_ids = {left_out},
                                                       .severity = QStringLiteral("error"),
                                                       .target_kind = QStringLiteral("cards"),
                                                       .target_id = left_out}},
                         .message_hu = QStringLiteral("Részeredmény.")};
  page->results_view().refresh_result_view();

  EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 3);
  // An incomplete regeneration is handled like any other proposal: the preview is open, and
  // applying waits for it.
  EXPECT_TRUE(page->results_view().preview_button->isEnabled());
  EXPECT_FALSE(page->results_view().apply_button->isEnabled()) << "applied only after its preview";
  ASSERT_EQ(page->results_view().right_panel->advisor->count(), 1);
  // The entry joins the title with the number of affected cards, here 1, and its data holds the
  // target as kind and id.
  EXPECT_EQ(page->results_view().right_panel->advisor->item(0)->text(), QStringLiteral("Nincs szabad időpont · 1 kártya"));
  EXPECT_EQ(page->results_view().right_panel->advisor->item(0)->data(Qt::UserRole).toStringList(), (QStringList{"cards", left_out}));
  EXPECT_TRUE(page->results_view().right_panel->advisor_tabs->isVisibleTo(page.get()));
}

// The planner's own first tier adds principle violations to the check's errors; the page
// shows the check's count, the one the checks page shows, before and after the plan.
TEST_F(PlanningResultsTest, TheMandatoryErrorsOfAPlanAreTheChecksCount) {
  ASSERT_GE(run->project().placements.size(), 3u);
  page->set_mode(QStringLiteral("optimisation"));
  PlanningChangeSet change_set = current_change_set(*page, run->project());
  // Both sides get the project's present placements, so checking either one must find the same
  // errors as a check of the session. Before and after therefore have to show the same number.
  change_set.before_placements = placements_by_card(run->project().placements);
  change_set.after_placements = change_set.before_placements;
  // These planner metrics are deliberately far from the expected text: had the page used them, it
  // would read "54 → 0" instead of the check's count on both sides.
  change_set.before_metrics.mandatory_violations = 54;
  change_set.after_metrics.mandatory_violations = 0;
  page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved, .change_set = change_set};
  page->results_view().refresh_result_view();

  int check_errors = 0;
  // Only issues of severity "error" are counted; each comparison adds 0 or 1.
  for (const CheckIssue& issue : run->school.session->commands().check_service().run())
    check_errors += issue.severity == u"error";
  // arg replaces every %1 with the same value, so with 3 errors the expected text ends in "3 → 3".
  const QString expected = QStringLiteral("Kötelező hibák: %1 → %1").arg(check_errors);
  EXPECT_TRUE(page->results_view().right_panel->right_stats->text().contains(expected))
      << page->results_view().right_panel->right_stats->text().toStdString() << " / " << expected.toStdString();
}

TEST_F(PlanningResultsTest, AChangeSetModeWithoutAResultClearsTheViewAndWaits) {
  ASSERT_GE(run->project().placements.size(), 3u);
  const struct {
    const char* mode;
    const char* secondary;
    const char* tertiary;
  } cases[] = {{"optimisation", WAITING, "—"}, {"regeneration", WAITING, "—"}, {"full_regeneration", WAITING, "—"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.mode);
    page->set_mode(QString::fromUtf8(row.mode));
    // WAITING is compared as a pointer, not by its characters. That works because the case tables
    // use this same constant; a separate "waiting" literal is not guaranteed to have the same
    // address. The count is taken after set_mode, so it describes the scope the tile uses.
    const QString secondary = row.secondary == WAITING ? QString::number(waiting_cards()) : QString::fromUtf8(row.secondary);
    // A shown change set first, so the empty view must clear what it left.
    page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved,
                                                   .change_set = current_change_set(*page, run->project())};
    // The change set is drawn directly, whatever the mode, so that the table is filled even in the
    // regeneration cases. The three rows are asserted to prove that there is something to clear.
    page->results_view().show_change_set_outcome(&*page->results_view().stored.optimization_result);
    ASSERT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 3);
    // Both stored fields are emptied, as the loop covers modes that read one or the other; a
    // leftover result would otherwise be drawn again.
    page->results_view().stored.optimization_result.reset();
    page->results_view().stored.regeneration_result.reset();
    page->results_view().refresh_result_view();

    // Everything the earlier proposal could have left behind is checked: rows, causes, advice,
    // tiles, status and both buttons. Any part the refresh does not reset would still show its old
    // value.
    EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 0);
    EXPECT_EQ(page->results_view().right_panel->bottlenecks->count(), 0);
    EXPECT_EQ(page->results_view().right_panel->advisor->count(), 0);
    EXPECT_EQ(page->results_view().center_panel->metric_primary->title->text(), QStringLiteral("Súlyos eltérések"));
    EXPECT_EQ(page->results_view().center_panel->metric_primary->value->text(), QStringLiteral("—"));
    // Before a run the tiles count the cards that wait; no change is counted without a proposal.
    EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(), secondary);
    EXPECT_EQ(page->results_view().center_panel->metric_tertiary->value->text(), QString::fromUtf8(row.tertiary));
    EXPECT_EQ(page->results_view().right_panel->right_status->text(), QStringLiteral("Még nincs elemzés"));
    EXPECT_EQ(page->results_view().right_panel->right_status->property("tone").toString(), QStringLiteral("neutral"));
    EXPECT_FALSE(page->results_view().preview_button->isEnabled());
    EXPECT_FALSE(page->results_view().apply_button->isEnabled());
    EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
    EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->title->text(), QStringLiteral("Még nincs javaslat"));
    EXPECT_FALSE(page->results_view().right_panel->advisor_tabs->isVisibleTo(page.get()));
  }
}

TEST_F(PlanningResultsTest, AResultWithoutAChangeSetShowsItsVerdictAndOffersNothingToApply) {
  ASSERT_GE(run->project().placements.size(), 3u);
  // Only the two values the tiles show are set. As no proposal follows, they appear on both sides:
  // 4 severe deviations become "4 → 4" and 2 unplaced cards "2 → 2".
  PlanningComparisonMetrics baseline;
  baseline.unplaced_count = 2;
  baseline.severe_deviations = 4;
  // The first case has baseline metrics and the others do not, so those show a dash and the number
  // of waiting cards instead of a pair. In this table the warning tone goes with searched places
  // and a required closure, the neutral tone with neither.
  const struct {
    const char* name;
    const char* mode;
    std::optional<PlanningComparisonMetrics> baseline;
    int explored;
    bool closure;
    const char* primary;
    const char* secondary;
    const char* tertiary;
    const char* tone;
  } cases[] = {{"measured optimisation", "optimisation", baseline, 12, true, "4 → 4", "2 → 2", "—", "warning"},
               {"unmeasured optimisation", "optimisation", std::nullopt, 0, false, "—", WAITING, "—", "neutral"},
               {"regeneration", "regeneration", std::nullopt, 5, true, "—", WAITING, "—", "warning"},
               {"full regeneration", "full_regeneration", std::nullopt, 0, false, "—", WAITING, "—", "neutral"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    page->set_mode(QString::fromUtf8(row.mode));
    const QString secondary = row.secondary == WAITING ? QString::number(waiting_cards()) : QString::fromUtf8(row.secondary);
    // A proposal is shown first so that the preview button is really enabled. The later check that
    // it is disabled then proves that the refresh switched it off.
    page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::Improved,
                                                   .change_set = current_change_set(*page, run->project())};
    page->results_view().show_change_set_outcome(&*page->results_view().stored.optimization_result);
    ASSERT_TRUE(page->results_view().preview_button->isEnabled());
    MaterializedMovableScope scope{.closure_required = row.closure};
    const QString message = QStringLiteral("Nem található jobb órarend.");
    QString label;
    if (QString::fromUtf8(row.mode) == u"optimisation") {
      // The whole result is replaced, so the earlier change set is gone. A verdict without a
      // change set is what this test is about.
      page->results_view().stored.optimization_result = OptimizationResult{.status = OptimisationStatus::NoBetterPlan,
                                                     .movable_scope = scope,
                                                     .explored_states = row.explored,
                                                     .message_hu = message,
                                                     .baseline_metrics = row.baseline};
      label = optimisation_status_label(OptimisationStatus::NoBetterPlan);
    } else {
      // The optimisation result shown a moment ago is removed before the regeneration result is
      // stored, leaving one result for the refresh to draw.
      page->results_view().stored.optimization_result.reset();
      page->results_view().stored.regeneration_result = RegenerationResult{.status = RegenerationStatus::NoPlan,
                                                     .movable_scope = scope,
                                                     .explored_states = row.explored,
                                                     .message_hu = message};
      label = regeneration_status_label(RegenerationStatus::NoPlan);
    }
    page->results_view().refresh_result_view();

    EXPECT_EQ(page->results_view().center_panel->table_stack->table->rowCount(), 0);
    EXPECT_EQ(page->results_view().center_panel->metric_primary->value->text(), QString::fromUtf8(row.primary));
    // A run without a proposal changed nothing: the cards that wait are still counted.
    EXPECT_EQ(page->results_view().center_panel->metric_secondary->value->text(), secondary);
    EXPECT_EQ(page->results_view().center_panel->metric_tertiary->value->text(), QString::fromUtf8(row.tertiary));
    EXPECT_EQ(page->results_view().right_panel->right_status->text(), label);
    EXPECT_EQ(page->results_view().right_panel->right_summary->text(), message);
    // The number of places looked at is shown even when it is 0, so the text is expected in all
    // four cases.
    EXPECT_TRUE(page->results_view().right_panel->right_stats->text().contains(
        QStringLiteral("Átnézett lehetséges helyek: %1").arg(row.explored)));
    EXPECT_EQ(page->results_view().right_panel->right_status->property("tone").toString(), QString::fromUtf8(row.tone));
    EXPECT_FALSE(page->results_view().preview_button->isEnabled());
    EXPECT_FALSE(page->results_view().apply_button->isEnabled());
    EXPECT_EQ(page->results_view().center_panel->table_stack->currentWidget(), page->results_view().center_panel->table_stack->empty_results);
    // The notice over the empty table repeats the verdict and the message from the right panel, in
    // place of the "no proposal yet" title used before any run.
    EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->title->text(), label);
    EXPECT_EQ(page->results_view().center_panel->table_stack->empty_results->message->text(), message);
    // A required closure gives exactly one cause, which makes the tabs visible. It asks for
    // approval and names no card or rule, so the open button stays disabled.
    ASSERT_EQ(page->results_view().right_panel->bottlenecks->count(), row.closure ? 1 : 0);
    if (row.closure) {
      EXPECT_EQ(page->results_view().right_panel->bottlenecks->item(0)->text(),
                QStringLiteral("Az együtt kezelendő órák bevonását jóvá kell hagynod"));
      EXPECT_TRUE(page->results_view().right_panel->advisor_tabs->isVisibleTo(page.get()));
      EXPECT_FALSE(page->results_view().right_panel->advisor_open->isEnabled());
    }
  }
}

}  // namespace
}  // namespace zorvek
