/*
 * Drives the planning page through its tools, header, results view and run controller, and checks
 * what a user would see: status text, dialogs, stored results, undo steps and navigation. A test
 * builds a small school with open_page, which opens the editing session and creates the page on
 * it. Calls that open a modal dialog block in a nested event loop, so a ModalScript has to exist
 * before the call; its timer answers the dialogs from inside that loop. The test then reads the
 * script's counters together with the page and project state. Variant tests feed hand-made engine
 * results to the results view instead of running an engine.
 */
#include "ui/planning/automatic_planning_workspace.h"

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_protection.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_repair_dialog.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui/planning/planning_variants_dialog.h"
#include "ui/planning/timetable_quality_report_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

// Answers the modal dialogs the page opens, one script per dialog in order. A dialog beyond
// the scripts is rejected and counted, so a loop that reopens too often fails instead of hanging.
class ModalScript {
 public:
  using Answer = std::function<void(QDialog&)>;

  // The lambda captures this, so the object must stay where it was built; its QTimer member
  // already rules out copying. Polling starts at once, and the first dialog is answered when the
  // tested call enters its own event loop.
  explicit ModalScript(std::vector<Answer> answers) : answers_(std::move(answers)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }

  // Counts the scripts that were started, including one whose assertion failed halfway, so tests
  // compare it with the number of scripts they passed.
  int answered() const { return answered_; }
  int unexpected() const { return unexpected_; }

 private:
  void poll() {
    // The active modal widget is the innermost open one. A modal widget that is not a QDialog
    // casts to null and is left alone.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Dialogs built one after another may share an address; the mark tells them apart.
    if (dialog == nullptr || dialog->property("scripted").toBool()) return;
    // Marked before the answer runs, so the 5 ms timer cannot hand the same dialog to the next
    // script as well.
    dialog->setProperty("scripted", true);
    // With two scripts, the third dialog finds answered_ at 2, is rejected and raises unexpected_
    // to 1, while answered() stays at 2.
    if (answered_ >= static_cast<int>(answers_.size())) {
      ++unexpected_;
      dialog->reject();
      return;
    }
    // The index moves on before the answer is called: the first dialog gets script 0 and answered_
    // is already 1 while that script runs.
    answers_[static_cast<std::size_t>(answered_++)](*dialog);
    // An answer that left the dialog open would block the test; close it as a failure.
    if (dialog->isVisible()) {
      // This also catches an ASSERT_ macro that fails inside an answer: it returns from the lambda
      // alone, before the click that would have closed the dialog.
      ADD_FAILURE() << "the script left its dialog open";
      dialog->reject();
    }
  }

  std::vector<Answer> answers_;
  int answered_ = 0;
  int unexpected_ = 0;
  // Declared last and so destroyed first: no timeout can reach poll() once the scripts are gone.
  QTimer timer_;
};

// Gives an answer typed access to the dialog's own buttons and lists. The reference is the dialog
// that was passed in, so it is valid only while that dialog lives.
template <typename Dialog>
Dialog& expect_dialog(QDialog& dialog) {
  auto* typed = qobject_cast<Dialog*>(&dialog);
  if (typed == nullptr) throw std::logic_error("another dialog opened than the script expected");
  return *typed;
}

// Checks the repairs whose id begins with the given text and unchecks the other checkable ones, so
// the dialog's initial ticks don't matter. The text is compared with the id stored under
// Qt::UserRole, not with PlanningRepairAction::code: the afternoon repair is ticked by
// "disable_afternoon_cards" although its code is "afternoon_cards_in_automatic_planning". A text
// that matches no id clears every tick.
void tick_only(PlanningRepairDialog& dialog, const QString& code) {
  for (int row = 0; row < dialog.actions->count(); ++row) {
    QListWidgetItem* item = dialog.actions->item(row);
    // Rows without a check box are skipped, because setting a check state on them would give them
    // one in the list.
    if (!item->flags().testFlag(Qt::ItemIsUserCheckable)) continue;
    const QString id = item->data(Qt::UserRole).toString();
    item->setCheckState(id.startsWith(code) ? Qt::Checked : Qt::Unchecked);
  }
}

// The duration differs from run to run, so the status is matched by pattern, for example "Gyors
// órarendteszt kész · 0,3 mp": a decimal comma and exactly one decimal.
const QRegularExpression QUICK_STATUS(QStringLiteral("^Gyors órarendteszt kész · \\d+,\\d mp$"));
const QRegularExpression DETAILED_STATUS(QStringLiteral("^Részletes órarendteszt kész · \\d+,\\d mp$"));
// A marker the tests write into the status label themselves. If it is still there after a call,
// that call reported nothing; if it has gone, the call wrote a status of its own.
const QString UNTOUCHED = QStringLiteral("— érintetlen —");

// Class k1 with the cards c1 to c8 of teacher t1 (c1 and c2 placed, c4 an afternoon card
// still in automatic planning), two mandatory daily minimums of t1 and a daily maximum of k1
// beyond its grade's latest lesson: each of the three is a repair the analysis proposes.
// Overloaded, class k2 gets 31 lessons of t2 for 30 slots, a proven obstacle naming them,
// and x1 is an afternoon card too.
class PlanningToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }

  // Finishes the project, then opens the session and the page on it. A test that needs more in the
  // school must add it to the fixture before this call, as the group and quality report tests do.
  void open_page(bool overloaded) {
    testing::CheckProject& school = fixture.school;
    // The cards have their room: a card without one would be a finding of its own.
    for (int index = 1; index <= 8; ++index) school.add_card(QStringLiteral("c%1").arg(index), {.room = "r1"});
    // Both placed cards take the first lesson, on different days, so class k1 starts out without a
    // gap and the slots after c1 on d1 are free for the plans built further down.
    school.place("c1", "d1", "l1");
    school.place("c2", "d2", "l1");
    // This flag is what makes c4 an afternoon card here; its planning stays enabled, which is what
    // the repair later switches off.
    school.project.lesson_cards.mutable_at("c4").counts_towards_class_daily_max = false;
    // m1 and m2 differ in their minimum, 2 and 3, and share teacher and type. That lets a test ask
    // for the repair of one rule and notice if the other comes along.
    school.add_rule("m1", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory",
                    QJsonObject{{"min_lessons_per_day", 2}});
    school.add_rule("m2", "teacher_daily_min", {.teachers = {"t1"}}, "mandatory",
                    QJsonObject{{"min_lessons_per_day", 3}});
    // The array is indexed from zero, so grade 9 sits at index 8. Its latest lesson becomes the
    // 5th.
    school.project.schedule_profiles.mutable_at("p").latest_periods_by_grade[8] = 5;  // grade 9
    // The label ties k1 to grade 9 and so to the limit of 5 set above; without it the daily
    // maximum below would have no such limit to conflict with.
    school.project.classes.mutable_at("k1").grade_label = "9.A";
    // Six lessons a day are allowed while the grade's day ends with the 5th, so the sixth can
    // never be used: this is the profile_daily_max_conflict repair.
    school.add_rule("max8", "class_daily_max", {.classes = {"k1"}}, "mandatory",
                    QJsonObject{{"max_lessons_per_day", 6}});
    // Adds 31 unplaced cards to the six of k1 (c3 to c8), 37 in all, two of them afternoon cards:
    // c4 and x1.
    if (overloaded) {
      school.add_class("k2");
      for (int index = 1; index <= 31; ++index) {
        school.add_card(QStringLiteral("x%1").arg(index), {.teacher = "t2", .class_id = "k2"});
      }
      school.project.lesson_cards.mutable_at("x1").counts_towards_class_daily_max = false;
    }
    // The session is opened after the last project change above, and the page is built on that
    // session.
    session = &fixture.open();
    page = std::make_unique<AutomaticPlanningWorkspace>(*session);
    page->resize(1500, 860);
  }

  // Keeps one entry per action, in report order and with repeats, so comparing the list also
  // reveals a second repair with the same code.
  QStringList action_codes(const PlanningRepairReport& report) const {
    QStringList codes;
    for (const PlanningRepairAction& action : report.actions) codes.push_back(action.code);
    return codes;
  }

  // Chooses the scope first and reads the entity list afterwards, so the loop runs over the rows
  // the list holds for the new scope. Entities missing from the list argument are deselected; the
  // default therefore clears any earlier selection. An unknown key gives index -1 from findData,
  // which leaves the combo box without a choice.
  void select_scope(const QString& key, const QStringList& ticked = {}) {
    page->settings_panel().scope_combo->setCurrentIndex(page->settings_panel().scope_combo->findData(key));
    for (int row = 0; row < page->settings_panel().scope_entities->count(); ++row) {
      QListWidgetItem* item = page->settings_panel().scope_entities->item(row);
      item->setSelected(ticked.contains(item->data(Qt::UserRole).toString()));
    }
  }

  // The member order matters: the page is destroyed before the fixture whose session it works on.
  // The session pointer is a borrowed one and stays null until open_page has run.
  testing::SessionSchool fixture;
  EditingSession* session = nullptr;
  std::unique_ptr<AutomaticPlanningWorkspace> page;
};

// The status label shows whether a test really ran, because a remembered report compares equal to
// a fresh one and would not give it away.
TEST_F(PlanningToolsTest, TwoQuickTestsOfOneSelectionRunOnceAndAnotherSelectionRunsAgain) {
  open_page(false);
  const PlanningTestReport first = page->tools().run_planning_test();
  EXPECT_TRUE(QUICK_STATUS.match(page->header().status_label->text()).hasMatch())
      << page->header().status_label->text().toStdString();
  EXPECT_FALSE(first.exact_resource_test_performed);
  // The report carries the fingerprint of the snapshot it was made from, which ties it to one
  // state of the project.
  EXPECT_EQ(first.project_fingerprint, page->settings_panel().snapshot()->fingerprint);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is given back";

  page->header().status_label->setText(UNTOUCHED);
  // Same project, same selection: the equal report comes back and the marker stays, so no second
  // run took place.
  EXPECT_EQ(page->tools().run_planning_test(), first);
  EXPECT_EQ(page->header().status_label->text(), UNTOUCHED);

  // The change-set modes test the whole scope, not only its unplaced cards.
  page->set_mode(QStringLiteral("optimisation"));
  // Written again after the mode switch, so that the quick status found below can come only from
  // the run that follows.
  page->header().status_label->setText(UNTOUCHED);
  const PlanningTestReport whole = page->tools().run_planning_test();
  EXPECT_TRUE(QUICK_STATUS.match(page->header().status_label->text()).hasMatch());
  // Optimisation takes c1 to c8, while the first placement test took the unplaced c3 to c8.
  EXPECT_NE(whole.selected_card_ids, first.selected_card_ids);
}

// Reuse goes one way: a detailed report satisfies a later quick request, but an explicit detailed
// request runs afresh.
TEST_F(PlanningToolsTest, ADetailedTestAnswersALaterQuickOneButIsAlwaysRunAgain) {
  open_page(false);
  const PlanningTestReport detailed = page->tools().run_planning_test(true);
  EXPECT_TRUE(DETAILED_STATUS.match(page->header().status_label->text()).hasMatch())
      << page->header().status_label->text().toStdString();
  EXPECT_TRUE(detailed.exact_resource_test_performed);
  // A run started next finds the test's preflight on the snapshot.
  ASSERT_TRUE(detailed.prepared_preflight.has_value());
  EXPECT_EQ(page->settings_panel().snapshot()->prepared_preflight, detailed.prepared_preflight);

  page->header().status_label->setText(UNTOUCHED);
  // Asks for the quick test and gets the detailed report back; the untouched label confirms that
  // nothing was run for it.
  EXPECT_EQ(page->tools().run_planning_test(false), detailed);
  EXPECT_EQ(page->header().status_label->text(), UNTOUCHED);

  // The new report equals the old one, so the rerun can be told only from the label, where the
  // detailed status has replaced the marker.
  EXPECT_EQ(page->tools().run_planning_test(true), detailed);
  EXPECT_TRUE(DETAILED_STATUS.match(page->header().status_label->text()).hasMatch());
}

// In placement mode the selection narrows to unplaced cards whether or not the check box is set;
// if the scope has none, the whole scope is tested. Regeneration never narrows it.
TEST_F(PlanningToolsTest, TheTestSelectionIsTheUnplacedPartOfAPlacementScopeWhenItHasOne) {
  open_page(false);
  // One row per selection. The expected ids are compared as a list, so their order counts too.
  struct Case {
    const char* what;
    QString mode;
    QString scope;
    QStringList ticked;
    bool unplaced_only;
    QStringList expected;
  };
  // c1 and c2 are missing here because open_page places them on d1 and d2. The row that selects
  // just those two days therefore has nothing unplaced and expects exactly c1 and c2.
  const QStringList unplaced{"c3", "c4", "c5", "c6", "c7", "c8"};
  const QStringList all{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};
  const std::vector<Case> cases{
      {"placement, unplaced only", "placement", "project", {}, true, unplaced},
      {"placement, every card of the scope", "placement", "project", {}, false, unplaced},
      {"placement, a scope with nothing unplaced", "placement", "days", {"d1", "d2"}, false, {"c1", "c2"}},
      {"regeneration, the whole scope", "regeneration", "project", {}, false, all},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    // All rows share one page, so each sets mode, scope and check box anew; a setting left out
    // here would leak from the row before.
    page->set_mode(row.mode);
    select_scope(row.scope, row.ticked);
    page->settings_panel().unplaced_only->setChecked(row.unplaced_only);
    EXPECT_EQ(page->tools().run_planning_test().selected_card_ids, row.expected);
  }
}

// The findings filter the list of repairs by card, by rule or by class target. Each of the first
// three rows uses one of these links alone.
TEST_F(PlanningToolsTest, OnlyTheRepairsSharingACardRuleOrClassWithTheFindingsAreOffered) {
  open_page(true);
  select_scope(QStringLiteral("project"));
  // A null report means no filter: this is the full list of repairs for the selection, and the
  // yardstick for the filtered reports.
  const PlanningRepairReport all = page->tools().planning_repair_report(nullptr);
  // Makes sure all three repairs exist before filtering, so that a row failing below points to the
  // filter and not to the analysis.
  for (const char* code : {"afternoon_cards_in_automatic_planning", "mandatory_teacher_daily_minimum",
                           "profile_daily_max_conflict"}) {
    ASSERT_TRUE(action_codes(all).contains(QString::fromLatin1(code))) << code;
  }

  // The row with kind "teacher" and id "k1" expects nothing: a target id counts as a class only if
  // its kind says so. In the last row c8 is a real card that no repair touches, while the rule and
  // the class do not exist.
  struct Case {
    const char* what;
    PlanningTestFinding finding;
    QStringList expected;
  };
  const std::vector<Case> cases{
      {"a card", {.card_ids = {"c4"}}, {"afternoon_cards_in_automatic_planning"}},
      {"a rule", {.rule_ids = {"m2"}}, {"mandatory_teacher_daily_minimum"}},
      {"a class target", {.target_kind = "class", .target_id = "k1"}, {"profile_daily_max_conflict"}},
      {"a class id of another kind", {.target_kind = "teacher", .target_id = "k1"}, {}},
      {"nothing shared", {.card_ids = {"c8"}, .rule_ids = {"gone"}, .target_kind = "class", .target_id = "k9"}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const PlanningTestReport report{.findings = {row.finding}};
    const PlanningRepairReport relevant = page->tools().planning_repair_report(&report);
    // For rule m2 the list must hold one code. Had the filter matched on teacher t1 instead of the
    // rule, m1's repair would appear as a second equal entry.
    EXPECT_EQ(action_codes(relevant), row.expected);
    // Filtering shortens the actions only; the report still speaks of the same selected cards.
    EXPECT_EQ(relevant.selected_card_ids, all.selected_card_ids);
  }
}

// Repairs can be proposed for a project that passes the test. The dialog must not offer them then,
// as there is no finding they could belong to.
TEST_F(PlanningToolsTest, AGreenReportOpensTheTestDialogWithoutRepairs) {
  open_page(false);
  // Without this check a missing repair button would prove little, since there might simply be
  // nothing to repair.
  ASSERT_FALSE(page->tools().planning_repair_report(nullptr).actions.isEmpty());
  ModalScript script({[](QDialog& dialog) {
    auto& test = expect_dialog<PlanningTestDialog>(dialog);
    EXPECT_EQ(test.report().level(), PlanningTestLevel::Green);
    EXPECT_EQ(test.repair_button, nullptr);
    EXPECT_EQ(test.continue_button, nullptr) << "the test button's dialog only reads";
    test.close_button->click();
  }});
  // The click returns only after the script has closed the dialog, so the checks below see the
  // finished state.
  page->header().test_button->click();
  EXPECT_EQ(script.answered(), 1);
  EXPECT_EQ(script.unexpected(), 0);
  // The header button asks for the detailed test, not the quick one.
  EXPECT_TRUE(DETAILED_STATUS.match(page->header().status_label->text()).hasMatch());
}

// Accepting the repair dialog normally leads back to the test. With an empty choice nothing has
// changed, so the test must not open again.
TEST_F(PlanningToolsTest, RepairsAcceptedWithNothingTickedChangeNothingAndEndTheTestLoop) {
  open_page(true);
  // The fingerprint and the undo count are both kept: the first shows a changed project, the
  // second an empty edit that changes nothing but still adds an undo step.
  const QString before = page->results_view().current_fingerprint();
  const int steps = session->commands().undo_stack().count();
  ModalScript script({[](QDialog& dialog) {
                        auto& test = expect_dialog<PlanningTestDialog>(dialog);
                        EXPECT_EQ(test.report().level(), PlanningTestLevel::Red);
                        ASSERT_NE(test.repair_button, nullptr);
                        test.repair_button->click();
                      },
                      [](QDialog& dialog) {
                        auto& repairs = expect_dialog<PlanningRepairDialog>(dialog);
                        // No action id begins with this word, so every tick is removed. accept()
                        // is called directly, which keeps the test independent of the state of the
                        // apply button.
                        tick_only(repairs, QStringLiteral("nothing"));
                        repairs.accept();
                      }});
  page->tools().show_planning_test();
  // Two dialogs and no third: a reopened test would have been rejected by the script and counted
  // as unexpected.
  EXPECT_EQ(script.answered(), 2);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
  EXPECT_EQ(session->commands().undo_stack().count(), steps);
}

// Control goes from the test dialog to the repairs and back to a second test dialog, which has to
// report on the project as repaired.
TEST_F(PlanningToolsTest, AnAppliedRepairIsOneUndoableEditAndTheTestRunsAgainOnTheRepairedProject) {
  open_page(true);
  const QString before = page->results_view().current_fingerprint();
  // Starts at a value no list size can have, so the check at the end fails if the third script
  // never runs.
  int reopened_cards = -1;
  ModalScript script({[](QDialog& dialog) {
                        auto& test = expect_dialog<PlanningTestDialog>(dialog);
                        ASSERT_NE(test.repair_button, nullptr);
                        test.repair_button->click();
                      },
                      [](QDialog& dialog) {
                        auto& repairs = expect_dialog<PlanningRepairDialog>(dialog);
                        tick_only(repairs, QStringLiteral("disable_afternoon_cards"));
                        // A single action covers both afternoon cards, c4 and x1. That is why the
                        // unplaced selection drops by two, from 37 to 35.
                        ASSERT_EQ(repairs.selected_action_ids().size(), 1);
                        repairs.apply_button->click();
                      },
                      [&reopened_cards](QDialog& dialog) {
                        auto& test = expect_dialog<PlanningTestDialog>(dialog);
                        reopened_cards = static_cast<int>(test.report().selected_card_ids.size());
                        EXPECT_FALSE(test.report().selected_card_ids.contains("x1"));
                        test.close_button->click();
                      }});
  page->tools().show_planning_test();
  EXPECT_EQ(script.answered(), 3);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(reopened_cards, 35) << "the two afternoon cards of the 37 unplaced left automatic planning";
  EXPECT_FALSE(session->commands().project().lesson_cards.at("x1").planning_enabled);
  // One undo has to restore the old fingerprint. If the repair had been split into an edit per
  // card, one of the two cards would still be changed here.
  session->commands().undo_stack().undo();
  EXPECT_EQ(page->results_view().current_fingerprint(), before);
}

// The return value says whether repairs were applied: false after closing the dialog, true after
// applying a choice.
TEST_F(PlanningToolsTest, OpenPlanningRepairsAppliesOnlyAnAcceptedChoice) {
  open_page(true);
  const PlanningRepairReport report = page->tools().planning_repair_report(nullptr);
  const QString before = page->results_view().current_fingerprint();

  {
    // This script lives in a block of its own so that its timer is gone before the next one
    // starts. Left running, it could reject the second dialog as one too many.
    ModalScript script({[](QDialog& dialog) { expect_dialog<PlanningRepairDialog>(dialog).close_button->click(); }});
    page->header().status_label->setText(UNTOUCHED);
    EXPECT_FALSE(page->tools().open_planning_repairs(report));
    EXPECT_EQ(script.answered(), 1);
    EXPECT_EQ(page->results_view().current_fingerprint(), before);
    EXPECT_EQ(page->header().status_label->text(), UNTOUCHED);
  }

  // Read inside the dialog and used for the expected status text, so the test does not fix how
  // many repairs the analysis proposes.
  qsizetype ticked = 0;
  ModalScript script({[&ticked](QDialog& dialog) {
    auto& repairs = expect_dialog<PlanningRepairDialog>(dialog);
    for (int row = 0; row < repairs.actions->count(); ++row) {
      QListWidgetItem* item = repairs.actions->item(row);
      if (item->flags().testFlag(Qt::ItemIsUserCheckable)) item->setCheckState(Qt::Checked);
    }
    ticked = repairs.selected_action_ids().size();
    repairs.apply_button->click();
  }});
  EXPECT_TRUE(page->tools().open_planning_repairs(report));
  // At least two are needed, because the checks below look at the effect of two different repairs:
  // the afternoon card c4 and the rule m1.
  EXPECT_GE(ticked, 2);
  EXPECT_EQ(page->header().status_label->text(),
            QStringLiteral("%1 javítás alkalmazva · Ctrl+Z: visszavonás").arg(ticked));
  EXPECT_FALSE(session->commands().project().lesson_cards.at("c4").planning_enabled);
  // The repair keeps the rule and lowers it from mandatory to recommended.
  EXPECT_EQ(session->commands().project().timetable_rules.at("m1").requirement_level, QStringLiteral("recommended"));
}

// A placement result without a witness plan. Fingerprint and scope are taken from the page's
// current snapshot, so the result belongs to the project as it stands; the 42 states and 1500 ms
// come back in the summary text.
FeasibilityResult unplanned_result(const AutomaticPlanningWorkspace& page) {
  return FeasibilityResult{.status = FeasibilityStatus::NotProven,
                           .snapshot_fingerprint = page.settings_panel().snapshot()->fingerprint,
                           .scope = page.settings_panel().snapshot()->scope,
                           .explored_states = 42,
                           .elapsed_ms = 1500.0,
                           .message_hu = QStringLiteral("Nem készült terv.")};
}

// The plan that keeps the project's placements and places c3 on Monday in the slot.
BatchPlacementPlan plan_placing_c3(const ProjectAggregate& project, const FeasibilityResult& result,
                                   const QString& slot) {
  // The items name only what is newly placed, c3, whereas after_placements must describe the whole
  // timetable after the plan.
  BatchPlacementPlan plan{.items = {BatchPlacementItem{.lesson_id = "c3", .profile_id = "p"}},
                          .snapshot_fingerprint = result.snapshot_fingerprint};
  // Copies the existing placements of c1 and c2; with c3 added the list has three entries. Left
  // out, those two would look unplaced when the plan is measured.
  for (const auto& [id, placement] : project.placements) plan.after_placements.push_back(placement);
  plan.after_placements.push_back(
      Placement{.id = "p-c3", .lesson_card_id = "c3", .teaching_day_id = "d1", .bell_period_id = slot});
  return plan;
}

// Twenty variants are kept. The 21st pushes out the oldest, but the numbers go on: the list then
// runs from 2 to 21.
TEST_F(PlanningToolsTest, TheTwentyFirstRunDropsTheFirstVariant) {
  open_page(false);
  for (int run = 0; run < 21; ++run) {
    page->results_view().remember_planning_variant(PlanningMode::Placement, unplanned_result(*page), std::nullopt);
  }
  EXPECT_EQ(page->results_view().variants_button->text(), QStringLiteral("Tervváltozatok (20)"));
  EXPECT_TRUE(page->results_view().variants_button->isEnabled());
  ASSERT_EQ(page->results_view().planning_variants().size(), 20u);
  EXPECT_EQ(page->results_view().planning_variants().front().sequence, 2);
  EXPECT_EQ(page->results_view().planning_variants().back().name(), QStringLiteral("21. tervváltozat"));

  // A project edit forgets them, and the numbers start again.
  page->session_domain_edited();
  page->results_view().remember_planning_variant(PlanningMode::Placement, unplanned_result(*page), std::nullopt);
  EXPECT_EQ(page->results_view().planning_variants().back().name(), QStringLiteral("1. tervváltozat"));
  EXPECT_EQ(page->results_view().variants_button->text(), QStringLiteral("Tervváltozatok (1)"));
}

// Without a plan there is no timetable to measure, so the quality figures stay empty instead of
// showing a misleading zero.
TEST_F(PlanningToolsTest, APlacementVariantWithoutAPlanRecordsOnlyTheScopesUnplacedCards) {
  open_page(false);
  const FeasibilityResult result = unplanned_result(*page);
  // The last argument is the room assignment flag, which a placement summary mentions in its
  // closing sentence.
  page->results_view().remember_planning_variant(PlanningMode::Placement, result, SearchBudget::quick(), true);
  const PlanningVariant& variant = page->results_view().planning_variants().back();
  EXPECT_EQ(variant.mode, PlanningMode::Placement);
  EXPECT_EQ(variant.result_label, feasibility_status_label(result.status));
  EXPECT_FALSE(variant.mandatory_violations.has_value());
  EXPECT_FALSE(variant.class_gaps.has_value());
  EXPECT_FALSE(variant.late_days.has_value());
  // c3 to c8 are the scope's six unplaced cards, and with no plan all of them remain.
  EXPECT_EQ(variant.unplaced_count, 6);
  EXPECT_EQ(variant.changed_count, 0);
  EXPECT_TRUE(variant.assign_rooms);
  EXPECT_EQ(variant.summary,
            QStringLiteral("0 óra kerül tervbe, 6 elhelyezetlen marad. ") +
                result_search_stats_for_budget(42, 1500.0, SearchBudget::quick()) +
                QStringLiteral(" Teremkiosztás: bekapcsolva."));
}

TEST_F(PlanningToolsTest, APlacementVariantWithAPlanIsMeasuredOnThePlannedTimetable) {
  open_page(false);
  // c3 placed on Monday right after c1, or with a free lesson between them: a gap of class k1.
  const auto remember_plan = [this](const QString& slot) {
    // Each call begins with a fresh result without a plan, so the three variants differ in c3's
    // slot and in nothing else.
    FeasibilityResult result = unplanned_result(*page);
    result.witness_plan = plan_placing_c3(session->commands().project(), result, slot);
    page->results_view().remember_planning_variant(PlanningMode::Placement, result, std::nullopt);
    // The lambda's deduced return type drops the reference, so the caller gets a copy that the
    // next remembered variant cannot disturb.
    return page->results_view().planning_variants().back();
  };
  // On d1 card c1 holds l1. With c3 in l2 the class has no gap, in l3 the free l2 lies between
  // them, and in l1 the two cards collide.
  const PlanningVariant adjacent = remember_plan(QStringLiteral("l2"));
  const PlanningVariant gapped = remember_plan(QStringLiteral("l3"));
  const PlanningVariant clashing = remember_plan(QStringLiteral("l1"));

  // Mandatory errors are the check's: a clash with c1 adds to them, a class gap does not.
  ASSERT_TRUE(adjacent.mandatory_violations.has_value());
  // Checked first because two empty optionals compare equal, and the equality below would then
  // pass without any measurement.
  ASSERT_TRUE(clashing.mandatory_violations.has_value());
  EXPECT_EQ(gapped.mandatory_violations, adjacent.mandatory_violations);
  EXPECT_GT(*clashing.mandatory_violations, *adjacent.mandatory_violations);
  EXPECT_EQ(adjacent.class_gaps, 0);
  ASSERT_TRUE(gapped.class_gaps.has_value());
  EXPECT_GT(*gapped.class_gaps, 0);
  for (const PlanningVariant& variant : {adjacent, gapped}) {
    // Six cards were unplaced and the plan takes c3, which leaves five and makes one change.
    EXPECT_EQ(variant.unplaced_count, 5) << "the timetable's unplaced lessons, not the scope's";
    EXPECT_TRUE(variant.mandatory_violations.has_value());
    EXPECT_TRUE(variant.late_days.has_value());
    EXPECT_EQ(variant.changed_count, 1);
    EXPECT_TRUE(variant.summary.startsWith(QStringLiteral("1 óra kerül tervbe, 5 elhelyezetlen marad. ")));
    // These variants were remembered without the room assignment argument, so the summary has no
    // sentence about it.
    EXPECT_FALSE(variant.summary.contains(QStringLiteral("Teremkiosztás")));
  }
}

// For optimisation and regeneration the numbers are read from the proposal's metrics; no timetable
// is measured again. The made-up metrics here need not match the project for that reason.
TEST_F(PlanningToolsTest, ChangeSetVariantsTakeTheirNumbersFromTheProposalsMetrics) {
  open_page(false);
  PlanningChangeSet change_set{.mode = PlanningMode::Optimisation,
                               .changes = {PlacementChange{.card_id = "c1"}, PlacementChange{.card_id = "c2"}},
                               .before_metrics = {.unplaced_count = 4, .student_quality_penalty = 30},
                               .after_metrics = {.unplaced_count = 1,
                                                 .mandatory_violations = 2,
                                                 .class_gaps = 3,
                                                 .leading_empty_class_periods = 1,
                                                 .overlong_class_days = 2,
                                                 .student_quality_penalty = 12}};
  const OptimizationResult improved{.status = OptimisationStatus::Improved,
                                    .change_set = change_set,
                                    .explored_states = 7,
                                    .elapsed_ms = 250.0};
  page->results_view().remember_planning_variant(PlanningMode::Optimisation, improved, SearchBudget::quick(), true);
  const PlanningVariant& with_metrics = page->results_view().planning_variants().back();
  // The summary sets the earlier value beside the later one, 4 → 1 and 30 → 12. The room flag was
  // passed as true, yet the exact text has no room sentence: that belongs to placement variants.
  EXPECT_EQ(with_metrics.summary,
            QStringLiteral("2 óra változik. Elhelyezetlen: 4 → 1; tanulói minőség: 30 → 12. ") +
                result_search_stats_for_budget(7, 250.0, SearchBudget::quick()));
  EXPECT_EQ(with_metrics.result_label, optimisation_status_label(OptimisationStatus::Improved));
  EXPECT_EQ(with_metrics.mandatory_violations, 2);
  EXPECT_EQ(with_metrics.class_gaps, 3);
  // The expected 3 equals the one leading empty period plus the two overlong days of
  // after_metrics.
  EXPECT_EQ(with_metrics.late_days, 3);
  EXPECT_EQ(with_metrics.unplaced_count, 1);
  EXPECT_EQ(with_metrics.changed_count, 2);

  // No change set means no metrics. The engine's message then opens the summary, and even the
  // unplaced count stays empty, unlike in a placement variant without a plan.
  const RegenerationResult nothing{.status = RegenerationStatus::NotProven,
                                   .explored_states = 3,
                                   .elapsed_ms = 10.0,
                                   .message_hu = QStringLiteral("Nem talált jobb megoldást.")};
  page->results_view().remember_planning_variant(PlanningMode::Regeneration, nothing, std::nullopt);
  const PlanningVariant& without = page->results_view().planning_variants().back();
  EXPECT_EQ(without.summary, QStringLiteral("Nem talált jobb megoldást. ") +
                                 result_search_stats_for_budget(3, 10.0, std::nullopt));
  EXPECT_FALSE(without.mandatory_violations.has_value());
  EXPECT_FALSE(without.unplaced_count.has_value());
  EXPECT_EQ(without.changed_count, 0);
}

// Opening a variant switches the page to the mode it was made in and shows its result there, with
// the variant's number in the status.
TEST_F(PlanningToolsTest, AReopenedVariantBecomesTheShownResultOfItsMode) {
  open_page(false);
  const FeasibilityResult placement = unplanned_result(*page);
  page->results_view().remember_planning_variant(PlanningMode::Placement, placement, SearchBudget::quick());
  const RegenerationResult regeneration{.status = RegenerationStatus::NotProven,
                                        .message_hu = QStringLiteral("Nem talált jobb megoldást.")};
  page->results_view().remember_planning_variant(PlanningMode::Regeneration, regeneration, std::nullopt);
  // A mode that neither variant has, so that staying put and switching can both be recognised.
  page->set_mode(QStringLiteral("optimisation"));

  {
    // Closing the dialog changes nothing.
    ModalScript script({[](QDialog& dialog) { expect_dialog<PlanningVariantsDialog>(dialog).close_button->click(); }});
    page->header().status_label->setText(UNTOUCHED);
    page->results_view().variants_button->click();
    EXPECT_EQ(script.answered(), 1);
    EXPECT_EQ(page->mode(), PlanningMode::Optimisation);
    EXPECT_EQ(page->header().status_label->text(), UNTOUCHED);
  }

  // One script serves both calls of show_planning_variants: the first dialog opens the placement
  // run, the second the regeneration.
  ModalScript script({[](QDialog& dialog) {
                        auto& variants = expect_dialog<PlanningVariantsDialog>(dialog);
                        variants.table->selectRow(1);  // newest first: the placement run
                        variants.open_button->click();
                      },
                      [](QDialog& dialog) {
                        auto& variants = expect_dialog<PlanningVariantsDialog>(dialog);
                        variants.table->selectRow(0);
                        variants.open_button->click();
                      }});
  page->tools().show_planning_variants();
  EXPECT_EQ(page->mode(), PlanningMode::Placement);
  EXPECT_EQ(page->results_view().stored.feasibility_result, placement);
  // The result came without a witness plan, so reopening it must not leave a plan behind that
  // could be applied.
  EXPECT_FALSE(page->results_view().stored.placement_plan.has_value());
  EXPECT_TRUE(page->results_view().right_panel->right_stats->text().contains(QStringLiteral("Tervezési mód: Gyors")))
      << "the variant's budget is the shown result's";
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("1. tervváltozat megnyitva"));

  page->tools().show_planning_variants();
  EXPECT_EQ(script.answered(), 2);
  EXPECT_EQ(page->mode(), PlanningMode::Regeneration);
  EXPECT_EQ(page->results_view().stored.regeneration_result, regeneration);
  // The regeneration has no change set, so there is nothing to apply.
  EXPECT_FALSE(page->results_view().apply_button->isEnabled());
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("2. tervváltozat megnyitva"));
}

// While a run is busy the page must stay in the running mode. The reopened result is stored for
// its own mode and the status still confirms it.
TEST_F(PlanningToolsTest, AVariantReopenedDuringARunIsKeptForItsModeWithoutSwitching) {
  open_page(false);
  const RegenerationResult regeneration{.status = RegenerationStatus::NotProven,
                                        .message_hu = QStringLiteral("Nem talált jobb megoldást.")};
  page->results_view().remember_planning_variant(PlanningMode::Regeneration, regeneration, SearchBudget::quick());
  // Puts the page into its busy state without starting an engine, which keeps the test free of
  // timing. The matching end_busy_work closes the test.
  page->run_controller().begin_busy_work(page->mode());
  EXPECT_TRUE(page->results_view().variants_button->isEnabled());

  // No row is selected here: with a single variant in the list the open button works on it
  // straight away.
  ModalScript script({[](QDialog& dialog) { expect_dialog<PlanningVariantsDialog>(dialog).open_button->click(); }});
  page->results_view().variants_button->click();
  EXPECT_EQ(script.answered(), 1);
  EXPECT_EQ(page->mode(), PlanningMode::Placement);
  EXPECT_EQ(page->results_view().stored.regeneration_result, regeneration);
  EXPECT_EQ(page->header().status_label->text(), QStringLiteral("1. tervváltozat megnyitva"));
  page->run_controller().end_busy_work();
}

// Here the variant has the same mode as the run, so it is shown at once; just the apply button has
// to wait.
TEST_F(PlanningToolsTest, APlacementVariantReopenedDuringARunOffersNoApplyUntilTheRunHasEnded) {
  open_page(false);
  FeasibilityResult result = unplanned_result(*page);
  // The slot after c1 is used, so the plan has no clash that could keep the apply button disabled
  // once the run is over.
  const BatchPlacementPlan plan = plan_placing_c3(session->commands().project(), result, QStringLiteral("l2"));
  result.witness_plan = plan;
  page->results_view().remember_planning_variant(PlanningMode::Placement, result, std::nullopt);
  // The script is local to the lambda, so each reopening has its own timer and its own count of
  // one.
  const auto reopen = [this] {
    ModalScript script({[](QDialog& dialog) { expect_dialog<PlanningVariantsDialog>(dialog).open_button->click(); }});
    page->results_view().variants_button->click();
    EXPECT_EQ(script.answered(), 1);
  };

  page->run_controller().begin_busy_work(page->mode());
  reopen();
  EXPECT_EQ(page->results_view().stored.placement_plan, plan) << "the variant is the shown result of the running mode";
  EXPECT_FALSE(page->results_view().apply_button->isEnabled()) << "nothing is applied under a running engine";

  page->run_controller().end_busy_work();
  // The variant is opened a second time after the run, and the button is judged on that newly
  // shown result.
  reopen();
  EXPECT_TRUE(page->results_view().apply_button->isEnabled())
      << "the current plan may be applied once the run has ended";
}

// A finding may point to a group, but navigation knows only the page of groups. The page therefore
// translates the group's id into the class it belongs to.
TEST_F(PlanningToolsTest, AGroupFindingOfTheReadinessTestOpensTheGroupsOfItsClass) {
  fixture.school.add_class("k2");
  fixture.school.add_group("g2", QStringLiteral("2. csoport"), {"k2"});
  // Class k2 was added by the test itself; the overloaded project would add a class with that id
  // too.
  open_page(false);
  QSignalSpy navigation(page.get(), &AutomaticPlanningWorkspace::navigationRequested);
  ModalScript script({[](QDialog& dialog) {
    auto& test = expect_dialog<PlanningTestDialog>(dialog);
    // What the dialog's open button sends for a finding of the group.
    emit test.navigationRequested(QStringLiteral("group"), QStringLiteral("g2"));
    // The signal alone leaves the dialog open here, so the script closes it before poll() would
    // report a failure.
    test.reject();
  }});
  page->tools().show_planning_test();
  EXPECT_EQ(script.answered(), 1);
  // An assertion and not an expectation, because front() on an empty spy would read a signal that
  // is not there.
  ASSERT_EQ(navigation.count(), 1);
  EXPECT_EQ(navigation.front().at(0).toString(), QStringLiteral("groups")) << "the window knows no single group";
  EXPECT_EQ(navigation.front().at(1).toString(), QStringLiteral("k2"));
}

// An aspect of the report can name several cards; navigation goes to the first of them.
TEST_F(PlanningToolsTest, TheQualityReportNavigatesToTheFirstCardOfTheChosenAspect) {
  fixture.school.place("c3", "d1", "l3");  // a gap of class k1 on Monday
  open_page(false);
  QSignalSpy navigation(page.get(), &AutomaticPlanningWorkspace::navigationRequested);

  // An empty list has no first card, so the call must return without sending any navigation.
  page->tools().open_quality_cards({});
  EXPECT_EQ(navigation.count(), 0);

  QStringList requested;
  ModalScript script({[&requested](QDialog& dialog) {
    auto& quality = expect_dialog<TimetableQualityReportDialog>(dialog);
    const auto& items = quality.report().items;
    // Takes whichever aspect comes first with cards, so the test does not depend on how the report
    // orders them. The gap made by c3 in l3 is there to provide one.
    const auto with_cards = std::find_if(items.begin(), items.end(),
                                         [](const TimetableQualityReportItem& item) { return !item.card_ids.isEmpty(); });
    ASSERT_NE(with_cards, items.end());
    requested = with_cards->card_ids;
    // Rows of the list follow the order of the report's items, so the position of the item found
    // is also its row.
    quality.items->setCurrentRow(static_cast<int>(with_cards - items.begin()));
    quality.open_button->click();
  }});
  page->action_bar->quality_button->click();
  EXPECT_EQ(script.answered(), 1);
  ASSERT_EQ(navigation.count(), 1);
  // The predicate above accepted only items with cards, so requested has a first element once the
  // assertions in the script have passed.
  EXPECT_EQ(navigation.front(), (QVariantList{QStringLiteral("cards"), requested.front()}));
}

}  // namespace
}  // namespace zorvek
