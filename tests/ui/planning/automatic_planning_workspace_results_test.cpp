#include "ui/planning/automatic_planning_workspace.h"

#include "models/prototype_session.h"
#include "tests/ui/planning/demo_planning_run.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QListWidget>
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
  void SetUp() override {
    testing::install_application_theme();
    run = std::make_unique<testing::DemoPlanningRun>();
    ASSERT_TRUE(run->loaded()) << "the build writes demo-projects beside the program";
    page = std::make_unique<AutomaticPlanningWorkspace>(*run->school.session);
    page->resize(1500, 860);
    page->apply_width_mode(1500, true);
  }

  void show_result(const FeasibilityResult& result) {
    page->feasibility_result = result;
    page->placement_plan = result.witness_plan;
    page->show_placement_result();
  }

  int visible_rows() const {
    int count = 0;
    for (int row = 0; row < page->table->rowCount(); ++row) count += page->table->isRowHidden(row) ? 0 : 1;
    return count;
  }

  std::unique_ptr<testing::DemoPlanningRun> run;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
};

TEST_F(PlanningResultsTest, QuickPlacementResultListsEveryCardWithItsStatusAndTheCounts) {
  const FeasibilityResult& result = run->result;
  ASSERT_TRUE(result.witness_plan.has_value()) << "the quick run places cards of the demonstration school";
  const BatchPlacementPlan& plan = *result.witness_plan;
  show_result(result);

  const int listed = static_cast<int>(plan.items.size() + plan.skipped.size());
  ASSERT_GE(page->table->rowCount(), listed);
  for (int row = 0; row < static_cast<int>(plan.items.size()); ++row) {
    SCOPED_TRACE(row);
    const BatchPlacementItem& item = plan.items[static_cast<size_t>(row)];
    EXPECT_EQ(page->table->item(row, 0)->data(Qt::UserRole).toString(), item.lesson_id);
    EXPECT_NE(page->table->item(row, 0)->text(), QStringLiteral("Ismeretlen órakártya"));
    EXPECT_NE(page->table->item(row, 1)->text(), QStringLiteral("Ismeretlen órarendi profil"));
    // A planned card's target names a real cell of its profile's grid.
    EXPECT_NE(page->table->item(row, 2)->text(), QStringLiteral("Ismeretlen időpont"));
    EXPECT_TRUE(page->table->item(row, 2)->text().contains(QStringLiteral(" · ")));
    const QString status = page->table->item(row, 4)->text();
    EXPECT_TRUE(status == QStringLiteral("Tervbe kerül") || status == QStringLiteral("Kényszermegoldás")) << status.toStdString();
    EXPECT_TRUE(page->table->item(row, 0)->data(RESULT_DETAIL_ROLE).toString().isEmpty());
  }
  for (size_t index = 0; index < plan.skipped.size(); ++index) {
    const int row = static_cast<int>(plan.items.size() + index);
    SCOPED_TRACE(row);
    EXPECT_EQ(page->table->item(row, 0)->data(Qt::UserRole).toString(), plan.skipped[index].lesson_id);
    EXPECT_EQ(page->table->item(row, 2)->text(), QStringLiteral("—"));
    EXPECT_FALSE(page->table->item(row, 0)->data(RESULT_DETAIL_ROLE).toString().isEmpty());
    EXPECT_EQ(page->table->item(row, 0)->data(RESULT_TARGET_ROLE).toStringList().size(), 2);
  }

  EXPECT_EQ(page->metric_primary->title->text(), QStringLiteral("Tervbe kerül"));
  EXPECT_EQ(page->metric_primary->value->text(), QString::number(result.breakdown.planned_now));
  EXPECT_EQ(page->metric_secondary->value->text(),
            QString::number(result.breakdown.remaining_after_apply + result.breakdown.locked_excluded));
  EXPECT_EQ(page->metric_tertiary->value->text(), feasibility_status_label(result.status));
  EXPECT_EQ(page->right_status->text(), feasibility_status_label(result.status));
  EXPECT_TRUE(page->right_stats->text().startsWith(
      QStringLiteral("Tervbe kerül: %1 · ").arg(result.breakdown.planned_now)));
  EXPECT_EQ(page->table_stack->currentWidget(), page->table);
  EXPECT_TRUE(page->preview_button->isEnabled());
  EXPECT_TRUE(page->apply_button->isEnabled());
  EXPECT_TRUE(page->plan_is_current(plan));
  testing::save_screenshot(*page, QStringLiteral("planning_placement_result"));
}

TEST_F(PlanningResultsTest, AnEditAfterTheRunMakesTheResultStale) {
  ASSERT_TRUE(run->result.witness_plan.has_value());
  const BatchPlacementPlan& plan = *run->result.witness_plan;
  // Any card of the project will do: locking it changes the project's fingerprint.
  const QString card = run->project().lesson_cards.begin()->first;
  ASSERT_TRUE(run->school.session->set_lesson_card_locked(card, true));
  show_result(run->result);

  EXPECT_FALSE(page->plan_is_current(plan));
  EXPECT_EQ(page->status_label->text(), QStringLiteral("Elavult eredmény"));
  EXPECT_EQ(page->right_status->text(), QStringLiteral("Elavult eredmény"));
  EXPECT_EQ(page->right_status->property("tone").toString(), QStringLiteral("warning"));
  // The stale plan can still be looked at, but never applied.
  EXPECT_TRUE(page->preview_button->isEnabled());
  EXPECT_FALSE(page->apply_button->isEnabled());
}

TEST_F(PlanningResultsTest, APlanWithoutAFingerprintIsNeverCurrent) {
  ASSERT_TRUE(run->result.witness_plan.has_value());
  BatchPlacementPlan plan = *run->result.witness_plan;
  ASSERT_TRUE(page->plan_is_current(plan));
  plan.snapshot_fingerprint.clear();
  EXPECT_FALSE(page->plan_is_current(plan));
}

TEST_F(PlanningResultsTest, AChangeSetIsCurrentOnlyUnderTheSameProjectScopeProtectionAndSettings) {
  page->set_mode(QStringLiteral("optimisation"));
  ASSERT_TRUE(page->snapshot().has_value());
  const MaterializedMovableScope scope = page->current_f7_scope();
  const PlanningChangeSet current{.run_id = QStringLiteral("0123456789abcdef01234567"),
                                  .mode = QStringLiteral("optimisation"),
                                  .source_snapshot_fingerprint = page->current_fingerprint(),
                                  .scope_fingerprint = scope.scope_fingerprint,
                                  .protection_fingerprint = scope.protection_fingerprint,
                                  .settings_fingerprint = page->settings().fingerprint()};
  EXPECT_TRUE(page->change_set_is_current(current));
  const struct {
    const char* name;
    QString PlanningChangeSet::* field;
  } cases[] = {{"source", &PlanningChangeSet::source_snapshot_fingerprint},
               {"scope", &PlanningChangeSet::scope_fingerprint},
               {"protection", &PlanningChangeSet::protection_fingerprint},
               {"settings", &PlanningChangeSet::settings_fingerprint}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    PlanningChangeSet other = current;
    other.*row.field = QStringLiteral("elavult");
    EXPECT_FALSE(page->change_set_is_current(other));
  }
}

// A result made by hand: one planned card, an emergency placement and two left-out cards.
FeasibilityResult made_result(const testing::DemoPlanningRun& run) {
  FeasibilityResult result = run.result;
  EXPECT_TRUE(result.witness_plan && result.witness_plan->items.size() >= 2);
  BatchPlacementPlan& plan = *result.witness_plan;
  plan.items.resize(2);
  plan.items[1].message = QStringLiteral("Kényszermegoldás: csak alapelvi kivétellel fér el");
  plan.skipped.clear();
  QStringList spare;
  for (const auto& [id, card] : run.project().lesson_cards) {
    if (id != plan.items[0].lesson_id && id != plan.items[1].lesson_id) spare.push_back(id);
    if (spare.size() == 2) break;
  }
  plan.skipped.push_back({.lesson_id = spare[0], .reason = QStringLiteral("Nincs szabad terem"),
                          .reason_code = QStringLiteral("zero_domain")});
  plan.skipped.push_back({.lesson_id = spare[1], .reason = QStringLiteral("A keresés nem ért végig"),
                          .reason_code = QStringLiteral("search_limit")});
  result.evidence.clear();
  result.advisor.clear();
  return result;
}

TEST_F(PlanningResultsTest, TheFilterAndTheSearchHideRowsAndSayWhenNothingMatches) {
  show_result(made_result(*run));
  ASSERT_EQ(page->table->rowCount(), 4);
  const struct {
    const char* entry;
    int visible;
  } cases[] = {{"Minden", 4}, {"Tervbe kerül", 1}, {"Nem talált helyet", 1}, {"Több idő szükséges", 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.entry);
    page->result_filter->setCurrentText(QString::fromUtf8(row.entry));
    EXPECT_EQ(visible_rows(), row.visible);
  }
  page->result_filter->setCurrentText(QStringLiteral("Zárolt"));
  EXPECT_EQ(page->table_stack->currentWidget(), page->empty_results);
  EXPECT_EQ(page->empty_results->title->text(), QStringLiteral("Nincs találat"));

  page->result_filter->setCurrentText(QStringLiteral("Minden"));
  page->search->setText(QStringLiteral("ilyen szöveg egyik sorban sincs"));
  EXPECT_EQ(page->table_stack->currentWidget(), page->empty_results);
  page->search->clear();
  EXPECT_EQ(page->table_stack->currentWidget(), page->table);
  EXPECT_EQ(visible_rows(), 4);
}

TEST_F(PlanningResultsTest, AGroupTargetOpensTheGroupsOfItsClass) {
  const ProjectAggregate& project = run->project();
  ASSERT_FALSE(project.groups.empty()) << "the demonstration school has groups";
  const Group& group = project.groups.begin()->second;
  FeasibilityResult result = made_result(*run);
  result.advisor.push_back({.title_hu = QStringLiteral("Párhuzamos csoportok"),
                            .explanation_hu = QStringLiteral("A csoportok párhuzamosan futhatnak."),
                            .target_kind = QStringLiteral("group"),
                            .target_id = group.id});
  show_result(result);

  EXPECT_EQ(page->advisor_tabs->currentIndex(), 1);
  EXPECT_EQ(page->advisor->currentRow(), 0);
  EXPECT_EQ(page->advisor_open->text(), QStringLiteral("Párhuzamos csoportok ellenőrzése"));
  ASSERT_TRUE(page->advisor_open->isEnabled());
  QSignalSpy spy(page.get(), &AutomaticPlanningWorkspace::navigationRequested);
  page->advisor_open->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("groups"));
  EXPECT_EQ(spy.at(0).at(1).toString(), group.class_id);

  // A selected left-out row leads the button to its own target until the advisor changes.
  page->table->selectRow(2);
  page->advisor_open->click();
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("cards"));
  EXPECT_EQ(spy.at(1).at(1).toString(), page->table->item(2, 0)->data(Qt::UserRole).toString());
}

TEST_F(PlanningResultsTest, AResultWithoutABreakdownCountsFromItsPlan) {
  FeasibilityResult result = made_result(*run);
  BatchPlacementPlan& plan = *result.witness_plan;
  // Three cards expected: the two planned ones and one with no skip entry at all, which
  // counts as needing more time; the two listed skips are not expected and do not count.
  plan.expected_cards.clear();
  for (const QString& id : {plan.items[0].lesson_id, plan.items[1].lesson_id, plan.skipped[0].lesson_id}) {
    plan.expected_cards.push_back(*run->project().lesson_cards.find(id));
  }
  plan.skipped.erase(plan.skipped.begin());
  result.breakdown = {};
  result.scope.unplaced_card_ids = {plan.items[0].lesson_id};
  show_result(result);

  EXPECT_EQ(page->metric_primary->value->text(), QStringLiteral("2"));
  EXPECT_EQ(page->metric_secondary->value->text(), QStringLiteral("1"));
  const QStringList lines = page->right_stats->text().split(u'\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Tervbe kerül: 2 · Elhelyezetlen marad: 1"));
  EXPECT_EQ(lines[1], QStringLiteral("Több idő szükséges: 1"));
  EXPECT_EQ(page->right_status->property("tone").toString(), QStringLiteral("warning"));
}

TEST_F(PlanningResultsTest, ACurrentChangeSetMustBePreviewedBeforeItIsApplied) {
  page->set_mode(QStringLiteral("optimisation"));
  EXPECT_EQ(page->table_stack->currentWidget(), page->empty_results);
  EXPECT_EQ(page->empty_results->title->text(), QStringLiteral("Még nincs javaslat"));

  const ProjectAggregate& project = run->project();
  const auto& [card_id, placement] = *project.placements.begin();
  const MaterializedMovableScope scope = page->current_f7_scope();
  PlanningChangeSet change_set{.run_id = QStringLiteral("0123456789abcdef01234567"),
                               .mode = QStringLiteral("optimisation"),
                               .source_snapshot_fingerprint = page->current_fingerprint(),
                               .scope_fingerprint = scope.scope_fingerprint,
                               .protection_fingerprint = scope.protection_fingerprint,
                               .settings_fingerprint = page->settings().fingerprint()};
  change_set.changes.push_back({.card_id = card_id,
                                .atomic_unit_id = card_id,
                                .change_type = QStringLiteral("Move"),
                                .before = placement,
                                .after = placement,
                                .reason_hu = QStringLiteral("Kevesebb lyukas óra")});
  change_set.changed_card_ids = {card_id};
  change_set.before_metrics.severe_deviations = 3;
  change_set.after_metrics.severe_deviations = 1;
  page->optimization_result = OptimizationResult{.status = OptimisationStatus::Improved, .change_set = change_set};
  page->refresh_result_view();

  ASSERT_EQ(page->table->rowCount(), 1);
  EXPECT_EQ(page->table->item(0, 4)->text(), QStringLiteral("Áthelyezés"));
  EXPECT_EQ(page->table->item(0, 2)->text(), page->placement_text(placement));
  EXPECT_EQ(page->metric_primary->value->text(), QStringLiteral("3 → 1"));
  EXPECT_EQ(page->metric_tertiary->value->text(), QStringLiteral("1"));
  EXPECT_TRUE(page->preview_button->isEnabled());
  EXPECT_FALSE(page->apply_button->isEnabled());
  EXPECT_NE(page->status_label->text(), QStringLiteral("Elavult eredmény"));
}

}  // namespace
}  // namespace zorvek
