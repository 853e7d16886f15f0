// The checks page over a session school: the empty states, a run, suppression with a reason,
// the error that cannot be suppressed, another project taking the open one's place, and the
// plain-text search.
#include "application/checks/check_service.h"
#include "application/project/demo_catalog.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/rules/checks_page.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace zorvek::testing {
namespace {

// One recommended daily maximum of one lesson for T1, who teaches two lessons on Monday: the
// full check finds exactly one warning.
struct OneWarningSchool : SessionSchool {
  // The two lessons take different slots and rooms, so they do not clash. Two lessons against a
  // maximum of one leave the daily limit as the one finding.
  OneWarningSchool() {
    school.add_card("c1", {.room = "r1"});
    school.place("c1", "d1", "l1");
    school.add_card("c2", {.room = "r2"});
    school.place("c2", "d1", "l2");
    school.add_rule("w", "teacher_daily_max", RuleTargets{.teachers = {"t1"}}, "recommended",
                    QJsonObject{{"max_lessons_per_day", 1}});
  }

  // Opens the session and builds the page on the first call, then returns the same page. A test
  // that changes the school's data has to do so before that call.
  ChecksPage& page() {
    if (!checks) {
      checks = std::make_unique<ChecksPage>(open().commands().check_service());
      checks->set_interactive_prompts(false);
    }
    return *checks;
  }

  // A member of the derived struct, so the page is destroyed before the SessionSchool base that
  // holds the session it works on.
  std::unique_ptr<ChecksPage> checks;
};

// Reads the text of a summary card. The result is dereferenced unchecked, so the key must be one
// the page has filled in, such as "error", "warning", "suggestion" or "total".
QString card_value(ChecksPage& page, const char* key) { return page.summary_values.value(key)->text(); }

TEST(ChecksPage, BeforeARunTheEmptyStateOffersTheFirstRun) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  EXPECT_EQ(page.results->currentWidget(), page.empty_state);
  EXPECT_EQ(page.empty_title->text(), "Még nem futott ellenőrzés");
  EXPECT_EQ(page.empty_button->text(), "Ellenőrzés futtatása");
  // isHidden() reports the button's own state. isVisible() would be false here whatever the page
  // decided, because the page itself is not shown yet.
  EXPECT_FALSE(page.empty_button->isHidden());
  // No count before the first check: "Hibák 0" or "Összesen: 0 probléma" would read as a clean
  // timetable.
  EXPECT_EQ(page.footer->count_label()->text(), "Még nem futott ellenőrzés");
  for (const char* key : {"error", "warning", "suggestion", "total"}) {
    EXPECT_EQ(card_value(page, key), "—") << key;
    EXPECT_EQ(page.summary_values.value(key)->toolTip(), "Még nem futott ellenőrzés") << key;
  }
  // The first run, started with the mouse, fills them in.
  page.show();
  QTest::mouseClick(page.empty_button, Qt::LeftButton);
  // After a run zero is a real result, so it replaces the dash, and the tooltip that explained the
  // dash goes away.
  EXPECT_EQ(card_value(page, "error"), "0");
  EXPECT_EQ(card_value(page, "warning"), "1");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 1 probléma");
  EXPECT_EQ(card_value(page, "total"), "1");
  EXPECT_TRUE(page.summary_values.value("error")->toolTip().isEmpty());
}

TEST(ChecksPage, ARunListsTheWarningAndSuppressionKeepsTheTrimmedReason) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  EXPECT_EQ(card_value(page, "warning"), "1");
  EXPECT_EQ(card_value(page, "total"), "1");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 1 probléma");
  ASSERT_EQ(page.results->currentWidget(), page.table);
  // A finding is selected after the run without a choice by the test; the suppress action below
  // works on that selection.
  ASSERT_TRUE(page.selected_issue());
  EXPECT_EQ(page.details->action_button("suppress")->text(), "Figyelmen kívül hagyás");
  EXPECT_FALSE(page.details->action_button("suppress")->isHidden());

  QString asked_for;
  // Stands in for the reason dialog, so the test can run without a modal window. It notes which
  // finding it was asked about and returns a reason with blanks around it.
  page.set_reason_provider([&](const CheckIssue& issue) {
    asked_for = issue.fingerprint;
    return std::optional<QString>("  ok  ");
  });
  page.run_action("suppress");
  EXPECT_EQ(asked_for, page.selected_issue()->fingerprint);
  const ProjectAggregate& project = school.service->project();
  // Guards the use of begin() below.
  ASSERT_EQ(project.issue_suppressions.size(), 1);
  // The blanks are cut before the reason is stored, not just where it is shown.
  EXPECT_EQ(project.issue_suppressions.begin()->second.reason, "ok");
  // Column 6 holds the status of a finding. The suppressed finding stays in the list with another
  // status.
  EXPECT_EQ(page.model->index(0, 6).data().toString(), "Figyelmen kívül hagyva");
  EXPECT_EQ(page.details->note->text(), "Figyelmen kívül hagyva: ok");
  EXPECT_EQ(page.details->action_button("suppress")->text(), "Visszaállítás");

  // The same action key works as a switch: on a suppressed finding it takes the suppression back.
  page.run_action("suppress");
  EXPECT_TRUE(school.service->project().issue_suppressions.empty());
  EXPECT_EQ(page.model->index(0, 6).data().toString(), "Nyitott");
}

// Two ways to get no suppression: an empty optional is a cancelled dialog, while a text over the
// limit is a refused one. Both must leave the domain revision as it was, and the second also
// reports an error.
TEST(ChecksPage, ACancelledOrRefusedReasonChangesNothing) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  const int revision = school.service->domain_revision();
  page.set_reason_provider([](const CheckIssue&) { return std::nullopt; });
  page.run_action("suppress");
  EXPECT_EQ(school.service->domain_revision(), revision);

  // One character over the limit, the shortest reason that is refused for its length.
  page.set_reason_provider([](const CheckIssue&) { return std::optional<QString>(QString(SUPPRESSION_REASON_LIMIT + 1, u'x')); });
  page.run_action("suppress");
  EXPECT_EQ(school.service->domain_revision(), revision);
  EXPECT_TRUE(school.service->project().issue_suppressions.empty());
  // last_error() holds the bare message; the notice puts its own sentence in front of it.
  EXPECT_EQ(page.last_error(), "Az „Indoklás” legfeljebb 1000 karakter lehet.");
  EXPECT_TRUE(page.notice->text().startsWith("A figyelmen kívül hagyás nem sikerült: "));
  EXPECT_FALSE(page.notice->isHidden());
}

// try_accept() is called directly, so no event loop is needed. A refused reason leaves the result
// at Rejected, which is also where a new QDialog starts.
TEST(ChecksPage, TheReasonDialogRefusesABlankOrTooLongReason) {
  SuppressionReasonDialog dialog;
  // Three blanks count as no reason, so the length has to be judged after trimming.
  dialog.reason->setText("   ");
  dialog.try_accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.reason->property("invalid").toBool());
  EXPECT_EQ(dialog.reason->toolTip(), "Az indoklás kötelező.");
  dialog.reason->setText(QString(SUPPRESSION_REASON_LIMIT + 1, u'x'));
  dialog.try_accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // A valid text after two refusals must pass: an earlier refusal does not block the dialog.
  dialog.reason->setText("  elfogadott  ");
  dialog.try_accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.apply_button->text(), "Alkalmazás");
  EXPECT_EQ(dialog.cancel_button->text(), "Mégse");
}

TEST(ChecksPage, AnErrorOffersNoSuppression) {
  OneWarningSchool school;
  // A second lesson of T1 in the first slot of Monday: a teacher overlap, an error.
  school.school.add_card("c3", {.room = "r2"});
  // Added before page() opens the session. c3 meets c1 in the slot but not in the room (r2 against
  // r1), and c2 uses r2 one lesson later, so the clash is the teacher's.
  school.school.place("c3", "d1", "l1");
  ChecksPage& page = school.page();
  page.rerun();
  ASSERT_NE(card_value(page, "error"), "0");
  // The daily maximum rule is still in the school, so the list can hold a warning too. The checks
  // below need the selection to be on the error.
  ASSERT_EQ(page.selected_issue()->severity, "error");
  EXPECT_TRUE(page.details->action_button("suppress")->isHidden());
  EXPECT_FALSE(page.row_menu_keys().contains("suppress"));
  // Fails the test if it is called at all: the refusal has to come before a reason is asked for.
  page.set_reason_provider([](const CheckIssue&) -> std::optional<QString> {
    ADD_FAILURE() << "an error asks no reason";
    return std::nullopt;
  });
  // Calls the action directly, past the hidden button and the missing menu entry, so the refusal
  // must sit in the action as well.
  page.run_action("suppress");
  EXPECT_TRUE(school.service->project().issue_suppressions.empty());
}

TEST(ChecksPage, AnotherProjectEmptiesTheList) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  ASSERT_EQ(page.model->rowCount(), 1);
  // A copy of the open project with another id and no rules. The new id is what makes it a
  // different project and not an edit of this one.
  ProjectAggregate other = school.service->project();
  other.metadata.id = "other";
  other.timetable_rules.clear();
  school.service->replace_with_new_project(other);
  // The page is told to look again after the replacement; findings of the former project must not
  // survive that.
  page.refresh();
  EXPECT_EQ(page.model->rowCount(), 0);
  // The dash and not "0", since the new project has not been checked.
  EXPECT_EQ(card_value(page, "warning"), "—");
  EXPECT_EQ(page.empty_title->text(), "Még nem futott ellenőrzés");
  EXPECT_FALSE(page.selected_issue());
}

// Two lessons of T1 in the same Monday slot: the full check finds a teacher overlap error.
struct OverlapSchool : SessionSchool {
  // Different rooms keep the clash to the teacher alone.
  OverlapSchool() {
    school.add_card("c1", {.room = "r1"});
    school.place("c1", "d1", "l1");
    school.add_card("c2", {.room = "r2"});
    school.place("c2", "d1", "l1");
  }
};

TEST(ChecksPage, TheTimeOfAFindingNamesItsDayAndAnEditMarksTheListOutOfDate) {
  OverlapSchool school;
  ChecksPage page(school.open().commands().check_service());
  page.set_interactive_prompts(false);
  // 1366 is the first width that is not compact, so the page shows its full layout.
  page.resize(1366, 700);
  page.show();
  QTest::mouseClick(page.run_button, Qt::LeftButton);
  ASSERT_GE(page.model->rowCount(), 1);
  // Column 5 holds the time of a finding.
  const QString time = page.model->index(0, 5).data().toString();
  EXPECT_TRUE(time.startsWith("Hétfő ")) << time.toStdString();
  // U+2013 is the en dash, as used between the start and the end of a time span.
  EXPECT_TRUE(time.contains(QChar(0x2013))) << time.toStdString();
  EXPECT_TRUE(page.notice->text().isEmpty());

  // Changing just the notes does not touch the timetable, yet it is enough to mark the list as out
  // of date.
  ProjectAggregate edited = school.service->project();
  edited.metadata.notes = QStringLiteral("Átnevezés előtt");
  school.service->publish_candidate(edited);
  page.refresh();
  EXPECT_TRUE(page.notice->text().startsWith("A lista elavult")) << page.notice->text().toStdString();

  // A new run matches the list to the edited project, so the notice has to go.
  QTest::mouseClick(page.run_button, Qt::LeftButton);
  EXPECT_TRUE(page.notice->text().isEmpty()) << page.notice->text().toStdString();
}

TEST(ChecksPage, FiltersAndSearchHideRowsAndSayWhy) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  page.search->setText("(ajánlott)");
  EXPECT_EQ(page.proxy->rowCount(), 1) << "the description holds these very characters";
  page.search->setText("(x");
  EXPECT_EQ(page.proxy->rowCount(), 0) << "a parenthesis is a character, not a pattern";
  EXPECT_EQ(page.empty_title->text(), "Nincs a szűrőknek megfelelő probléma");
  EXPECT_TRUE(page.empty_button->isHidden());
  // The footer counts the rows that match against all findings, so it still shows that one is
  // hidden.
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 0 / 1 probléma");
  // The capital Á has to match its small form, so ignoring case must work beyond the ASCII
  // letters.
  page.search->setText("„SZABÁLY W”");
  EXPECT_EQ(page.proxy->rowCount(), 1) << "capitals find the description's small letters";
  // The search is emptied first, so that the filters decide alone.
  page.search->clear();
  // Index 2 leaves out the open warning and index 1 keeps it.
  page.status_filter->setCurrentIndex(2);
  EXPECT_EQ(page.proxy->rowCount(), 0);
  page.status_filter->setCurrentIndex(1);
  page.severity_filter->setCurrentIndex(2);
  EXPECT_EQ(page.proxy->rowCount(), 1);
  // The table shows the proxy, so the index must come from the proxy too. The row is made current
  // again because the filters above had removed it.
  page.table->setCurrentIndex(page.proxy->index(0, 0));
  // Puts the selected finding's title into the search field, which still matches the finding
  // itself.
  page.run_action("similar");
  EXPECT_EQ(page.search->text(), "Tanár napi maximuma");
  EXPECT_EQ(page.proxy->rowCount(), 1);
}

TEST(ChecksPage, ACleanRunAndAStaleStoredStateHaveTheirOwnEmptyStates) {
  // A school without added cards or rules: the run finds nothing, and the empty state must say so
  // instead of claiming that no run took place.
  SessionSchool clean;
  ChecksPage page(clean.open().commands().check_service());
  page.set_interactive_prompts(false);
  page.rerun();
  EXPECT_EQ(page.empty_title->text(), "Nem található probléma");
  EXPECT_EQ(page.empty_button->text(), "Ellenőrzés újrafuttatása");

  SessionSchool stale;
  // The stored state has to be in the project before open(). It holds a count from an earlier run
  // but no findings, so the page asks for a new run without being told to refresh.
  stale.school.project.check_state = ProjectCheckState{.last_run_at = "2025-09-01T08:00:00+00:00",
                                                       .last_warning_count = 2};
  ChecksPage stale_page(stale.open().commands().check_service());
  EXPECT_EQ(stale_page.empty_title->text(), "Az eredmények frissítése szükséges");
  EXPECT_EQ(stale_page.empty_button->text(), "Ellenőrzés újrafuttatása");
  install_application_theme();
  stale_page.resize(1600, 900);
  save_screenshot(stale_page, "checks_page_results_stale");
}

TEST(ChecksPage, CompactWidthsMoveTheDetailsIntoTheDrawer) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  page.resize(1365, 800);
  page.show();
  // 1365 is the widest compact width, one below the limit. The mode is applied directly, so the
  // test does not wait for a resize event.
  page.apply_width_mode(1365);
  EXPECT_TRUE(page.table->isColumnHidden(2));
  EXPECT_TRUE(page.table->isColumnHidden(4));
  // The details panel is moved, not copied: the drawer now holds the same object that stood beside
  // the table.
  EXPECT_EQ(page.drawer->panel(), page.details);
  EXPECT_FALSE(page.drawer->isVisible());
  // Sends the signal of the row's info button by hand, with an index of the proxy that the table
  // shows.
  emit page.table->rowInfoRequested(page.proxy->index(0, IssuesModel::ACTION_COLUMN));
  EXPECT_TRUE(page.drawer->isVisible()) << "the info button opens the drawer at compact widths";
  // At the limit itself the drawer closes and the panel returns to the page, along with the hidden
  // columns.
  page.apply_width_mode(1366);
  EXPECT_FALSE(page.drawer->isVisible());
  EXPECT_FALSE(page.table->isColumnHidden(2));
  EXPECT_NE(page.drawer->panel(), page.details);
  EXPECT_EQ(page.details->parentWidget(), &page);
}

TEST(ChecksPage, JumpsCarryTheSelectedFinding) {
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.rerun();
  QStringList jumped;
  QObject::connect(&page, &ChecksPage::jumpRequested, [&](const CheckIssue& issue) { jumped.push_back(issue.fingerprint); });
  page.run_action("jump");
  // A jump is reported once and carries the finding selected at that moment.
  EXPECT_EQ(jumped, QStringList{page.selected_issue()->fingerprint});
  QStringList entities;
  QObject::connect(&page, &ChecksPage::entityRequested, [&](const QString& id) { entities.push_back(id); });
  // A link names its kind and its id, as in "class:k1"; the page passes on the part after the
  // colon.
  emit page.details->linkedActivated("class:k1");
  EXPECT_EQ(entities, QStringList{"k1"});
}

TEST(ChecksPage, PicturesOfTheEmptyStatesAndTheLargestDemonstrationSchool) {
  // The theme is installed before the pages are built, so that the pictures show the program's
  // look.
  install_application_theme();
  OneWarningSchool school;
  ChecksPage& page = school.page();
  page.resize(1600, 900);
  save_screenshot(page, "checks_page_never_run");
  page.rerun();
  page.search->setText("(x");
  save_screenshot(page, "checks_page_filtered_out");
  SessionSchool clean;
  ChecksPage clean_page(clean.open().commands().check_service());
  clean_page.resize(1600, 900);
  clean_page.rerun();
  save_screenshot(clean_page, "checks_page_nothing_found");

  const DemoDescriptor* largest = nullptr;
  std::unique_ptr<BuiltDemoSchool> demo;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    auto candidate = std::make_unique<BuiltDemoSchool>(descriptor.filename);
    // Checked before the school is compared, as the comparison reads its project.
    ASSERT_TRUE(candidate->session) << "the build writes demo-projects beside the program";
    // Keeps the school with the most placements. The comparison is strict, so the first of two
    // equal schools stays, and the schools not kept are freed on the way.
    if (!demo || candidate->service->project().placements.size() > demo->service->project().placements.size()) {
      demo = std::move(candidate);
      // Points at the catalogue's entry, not at a copy made by the loop, so it is still valid
      // after it.
      largest = &descriptor;
    }
  }
  // Five lessons taken out of the timetable give the list its findings.
  ProjectAggregate project = demo->service->project();
  // Works on a copy of the project. Each round removes the first entry left, so the choice is the
  // same on each run; the school must have at least five placements.
  for (int taken = 0; taken < 5; ++taken) project.placements.erase(project.placements.begin()->first);
  OpenProject opened(std::move(project));
  ChecksPage demo_page(opened.session->commands().check_service());
  demo_page.resize(1600, 900);
  demo_page.rerun();
  QElapsedTimer clock;
  clock.start();
  // The run before the clock starts takes the one-time costs, so this one measures a repeated run.
  demo_page.rerun();
  // Recorded in the test report without a limit, so a slow machine does not fail the test.
  RecordProperty("largest_school_rerun_ms", static_cast<int>(clock.elapsed()));
  std::cout << "rerun on " << largest->key.toStdString() << ": " << clock.elapsed() << " ms, "
            << demo_page.model->rowCount() << " findings\n";
  // The removed lessons must show up as findings, or the picture would be of an empty state.
  EXPECT_GT(demo_page.model->rowCount(), 0);
  save_screenshot(demo_page, "checks_page_largest_demo_school");
}

}  // namespace
}  // namespace zorvek::testing
