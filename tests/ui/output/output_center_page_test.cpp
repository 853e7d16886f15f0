// The output center over a small school: readiness states and the override, the validity
// period, the profile list, the blocker tree with its card labels, the mapping list, the
// check counts, failing providers and the recent outputs.
#include "domain/errors.h"
#include "domain/school_year.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/output_center_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek::testing {
namespace {

// An empty card list means that the problem concerns the export as a whole. The code matters: the
// page decides by it whether the blocker can be overridden.
ExportPreflightIssue blocker(const QString& code, const QString& message, QStringList cards = {}) {
  return make_preflight_issue(code, PreflightSeverity::Blocker, message, std::move(cards));
}

ExportPreflightIssue warning(const QString& message) {
  return make_preflight_issue(QStringLiteral("some_warning"), PreflightSeverity::Warning, message);
}

// Two placed cards of 9.A and an unplaced group card, with names for every label part.
ExportSnapshot labelled_school() {
  // Each card exercises another part of the label: c1 uses the plain names, c2 a title override,
  // two teachers and a slot without a short label, and c3 a group and no placement.
  ExportSnapshot snapshot = small_school();
  snapshot.groups.push_back({.id = "g1", .name = "9.A angol 1", .source_class_ids = {"k1"}});
  // The slot has a number but no label, so the page has to build "9. óra" from the number, where
  // the fixture's own slot shows "1.".
  snapshot.time_slots.push_back(
      {.id = "l9", .profile_id = "p1", .slot_type = "lesson", .lesson_number = 9, .sort_order = 20});
  add(snapshot, card("c1"), "d1", "l1");
  // The spaces around the title are deliberate: the label must show it trimmed, and in place of
  // the subject's name.
  add(snapshot, card("c2", {.subject_id = "sub2", .title_override = "  Emelt matek ", .teacher_ids = {"t2", "t3"}}),
      "d2", "l9");
  // Without a day and a slot the card stays unplaced.
  add(snapshot, card("c3", {.group_id = QStringLiteral("g1")}));
  return snapshot;
}

// The row count is independent of the snapshot. The default of 12 beside a school with three cards
// shows that the page repeats the preflight's figure and does not count cards itself.
ExportPreflightResult result_with(std::vector<ExportPreflightIssue> issues, int rows = 12) {
  return {.issues = std::move(issues), .placed_rows = rows};
}

// The key has to be one that the page registered; for others value() gives an empty default, and
// the call goes straight through it.
QString tile(const OutputCenterPage& page, const char* key) { return page.tiles.value(key)->value(); }

// The providers of a project whose last check found nothing.
OutputCenterProviders checked_clean() {
  // The time of the last run is what tells a check without findings from one that has not run. The
  // snapshot and preflight providers stay empty, so tests using this must pass both to refresh().
  return {.check_state = [] {
    return std::optional(ProjectCheckState{.last_run_at = QStringLiteral("2025-09-01T08:00:00+00:00")});
  }};
}

// The preflight comes from the provider here, because refresh() is given just the snapshot. The
// provider returns the same result each time, so the reset at the end cannot be due to changed
// blockers.
TEST(OutputCenterPage, OnlyOverridableBlockersNeedTheOverrideTickedForEveryExport) {
  ExportPreflightResult result = result_with({blocker("unplaced_cards", "2 órakártya nincs elhelyezve.", {"c1", "c3"}),
                                              blocker("kreta_room_missing", "Egy órának nincs terme.")});
  OutputCenterPage page({.preflight = [&result](const QDate&, const QDate&, const QString&) { return result; }});
  QSignalSpy requests(&page, &OutputCenterPage::exportRequested);
  page.refresh({.snapshot = labelled_school()});

  EXPECT_EQ(page.state_title->text(), "Az export csak kifejezett megerősítéssel indítható");
  // The first blocker names two cards and the second names none, which gives 2 cards and 2
  // problems.
  EXPECT_EQ(page.state_detail->text(), "2 órakártyát 2 exporthiba érint.");
  EXPECT_FALSE(page.override_box->isHidden());
  EXPECT_FALSE(page.override_box->isChecked());
  // The tooltip lists the messages that a tick would override, one per line and in the order of
  // the preflight.
  EXPECT_EQ(page.override_box->toolTip(), "2 órakártya nincs elhelyezve.\nEgy órának nincs terme.");
  EXPECT_FALSE(page.export_button->isEnabled());
  // A click on a disabled button does nothing, so no request may arrive before the tick.
  page.export_button->click();
  EXPECT_EQ(requests.count(), 0);

  page.override_box->setChecked(true);
  ASSERT_TRUE(page.export_button->isEnabled());
  page.export_button->click();
  ASSERT_EQ(requests.count(), 1);
  // The signal carries the start date, the end date, the override and the profile, in this order.
  // The receivers depend on these positions.
  EXPECT_EQ(requests.at(0).at(0).toDate(), QDate(2025, 9, 1));
  EXPECT_EQ(requests.at(0).at(1).toDate(), QDate(2026, 6, 18));
  EXPECT_TRUE(requests.at(0).at(2).toBool());
  EXPECT_EQ(requests.at(0).at(3).toString(), "p1");

  // The override holds for one readiness only.
  page.refresh({.snapshot = labelled_school()});
  // The data is the same as before, yet the tick is gone: confirmation has to be given again after
  // each refresh.
  EXPECT_FALSE(page.override_box->isChecked());
  EXPECT_FALSE(page.export_button->isEnabled());
}

// In the last case one blocker could be overridden and the other could not. The stricter one
// decides: the override box stays hidden, and the detail counts 1 card, 2 problems and 1 that
// cannot be overridden.
TEST(OutputCenterPage, TheThreeReadinessStatesDecideTitleOverrideAndProblemsButton) {
  struct Case {
    const char* name;
    ExportPreflightResult result;
    QString title;
    QString detail;
    bool override_shown;
    bool export_enabled;
    QString problems_text;  // empty: the button is hidden
  };
  const Case cases[] = {
      {"ready", result_with({}), "Minden kötelező ellenőrzés rendben", "12 óra exportálható.", false, true, {}},
      {"warnings only", result_with({warning("Figyelem.")}), "Minden kötelező ellenőrzés rendben",
       "12 óra exportálható.", false, true, "Ellenőrzések megnyitása"},
      {"a non-overridable blocker",
       result_with({blocker("unplaced_cards", "Elhelyezetlen.", {"c3"}), blocker("stale_snapshot", "Elavult.")}),
       "Az export jelenleg nem indítható", "1 órakártyát 2 exporthiba érint; 1 hiba nem bírálható felül.", false,
       false, "Exporthibák részletei"}};
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // The check state is supplied so that the title speaks about the preflight alone. Without a
    // recorded run the page would use the title for a check that has not run yet.
    OutputCenterPage page(checked_clean());
    page.refresh({.snapshot = labelled_school(), .preflight = test_case.result});
    EXPECT_EQ(page.state_title->text(), test_case.title);
    EXPECT_EQ(page.state_detail->text(), test_case.detail);
    EXPECT_EQ(!page.override_box->isHidden(), test_case.override_shown);
    EXPECT_EQ(page.export_button->isEnabled(), test_case.export_enabled);
    EXPECT_EQ(page.problems_button->isHidden(), test_case.problems_text.isEmpty());
    if (!test_case.problems_text.isEmpty()) {
      EXPECT_EQ(page.problems_button->text(), test_case.problems_text);
    }
    // The number of exportable lessons is shown even when the export is blocked.
    EXPECT_EQ(tile(page, "exportable"), "12");
  }
}

// A passed preflight and a project check that never ran are two separate facts. The first enables
// the export, the second keeps the title from claiming that everything is in order.
TEST(OutputCenterPage, BeforeAnyCheckHasRunNothingIsCalledInOrder) {
  std::optional<ProjectCheckState> state;
  // The state is captured by reference and read again at each refresh, so the assignment further
  // down reaches the page without building a new one.
  OutputCenterPage page({.check_state = [&state] { return state; }});
  QSignalSpy problems(&page, &OutputCenterPage::problemsRequested);
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  EXPECT_EQ(tile(page, "errors"), "—");
  EXPECT_EQ(page.state_title->text(), "Az export indítható, de az ellenőrzés még nem futott");
  EXPECT_EQ(page.state_detail->text(),
            "12 óra exportálható. Futtasd az ellenőrzést az Ellenőrzések lapon, hogy a hibák is látsszanak.");
  EXPECT_TRUE(page.export_button->isEnabled()) << "the export's own checks passed";
  ASSERT_FALSE(page.problems_button->isHidden());
  EXPECT_EQ(page.problems_button->text(), "Ellenőrzések megnyitása");
  page.problems_button->click();
  EXPECT_EQ(problems.count(), 1) << "the button leads to the checks";

  // A recorded run is the only change between the two refreshes, and it is enough to switch the
  // title and hide the button.
  state = ProjectCheckState{.last_run_at = QStringLiteral("2025-09-01T08:00:00+00:00")};
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  EXPECT_EQ(page.state_title->text(), "Minden kötelező ellenőrzés rendben");
  EXPECT_TRUE(page.problems_button->isHidden());
}

// The same button has two jobs. With warnings it emits the signal that leads to the checks; with
// blockers it must not emit, as the details are on this page. That is why the count stays at 1
// after the second click.
TEST(OutputCenterPage, WithoutBlockersTheProblemsButtonOpensTheChecksPage) {
  OutputCenterPage page;
  QSignalSpy problems(&page, &OutputCenterPage::problemsRequested);
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({warning("Figyelem.")})});
  page.problems_button->click();
  EXPECT_EQ(problems.count(), 1);

  page.refresh({.snapshot = labelled_school(), .preflight = result_with({blocker("stale_snapshot", "Elavult.")})});
  page.problems_button->click();
  EXPECT_EQ(problems.count(), 1) << "with blockers the button shows them on the page";
}

TEST(OutputCenterPage, TheValidityPeriodFollowsTheSchoolYearAndAnUnusualOneNeedsConfirmation) {
  OutputCenterPage page;
  ExportSnapshot snapshot = labelled_school();
  page.refresh({.snapshot = snapshot, .preflight = result_with({})});
  // The dates come from the school year in the snapshot: 1 September of its first year to 18 June
  // of its second.
  EXPECT_EQ(page.selected_validity(), std::pair(QDate(2025, 9, 1), QDate(2026, 6, 18)));
  EXPECT_TRUE(page.export_button->isEnabled());

  // 30 June is a valid end but not the one derived from the school year, so the export waits for a
  // confirmation instead of being refused.
  page.validity->end_date->setDate(QDate(2026, 6, 30));
  EXPECT_FALSE(page.validity->info_banner->isHidden());
  EXPECT_FALSE(page.validity->range_confirmation->isHidden());
  EXPECT_FALSE(page.export_button->isEnabled());
  page.validity->range_confirmation->setChecked(true);
  EXPECT_TRUE(page.export_button->isEnabled());

  // A refresh of the same project keeps what the user chose.
  page.refresh({.snapshot = snapshot, .preflight = result_with({})});
  EXPECT_EQ(page.validity->end_date->date(), QDate(2026, 6, 30));

  // Going back to the usual end date also clears the tick, so a later unusual period needs a new
  // confirmation.
  page.validity->end_date->setDate(QDate(2026, 6, 18));
  EXPECT_TRUE(page.validity->info_banner->isHidden());
  EXPECT_TRUE(page.validity->range_confirmation->isHidden());
  EXPECT_FALSE(page.validity->range_confirmation->isChecked());
  EXPECT_TRUE(page.export_button->isEnabled());

  // The start now lies after the end, 18 June 2026. This is an error and not an unusual period, so
  // ticking the confirmation must not enable the export.
  page.validity->start_date->setDate(QDate(2026, 7, 1));
  EXPECT_FALSE(page.validity->error_banner->isHidden());
  page.validity->range_confirmation->setChecked(true);
  EXPECT_FALSE(page.export_button->isEnabled());

  // A different school year replaces the dates the user had entered, including the invalid pair,
  // and so clears the error.
  snapshot.school_year = "2026/2027";
  page.refresh({.snapshot = snapshot, .preflight = result_with({})});
  EXPECT_EQ(page.selected_validity(), std::pair(QDate(2026, 9, 1), QDate(2027, 6, 18)));
  EXPECT_TRUE(page.validity->error_banner->isHidden());

  // An unreadable school year falls back to the calendar year.
  snapshot.school_year = "2026";
  page.refresh({.snapshot = snapshot, .preflight = result_with({})});
  EXPECT_EQ(page.selected_validity(), calendar_year_validity_dates(QDate::currentDate().year()));
}

// The provider records the profile of each preflight, so the test sees both what the list shows
// and which profile the check was run for.
TEST(OutputCenterPage, TheProfileListKeepsTheChoiceAndFallsBackToTheFirstProfile) {
  QStringList asked_profiles;
  OutputCenterPage page({.preflight = [&asked_profiles](const QDate&, const QDate&, const QString& profile) {
    asked_profiles.append(profile);
    return result_with({});
  }});
  ExportSnapshot snapshot = labelled_school();
  page.refresh({.snapshot = snapshot});
  // With a single profile there is nothing to choose, so the list is disabled.
  EXPECT_FALSE(page.profile_card->selector->isEnabled());

  snapshot.profiles.push_back({.id = "p0", .name = "Esti"});
  snapshot.profiles.push_back({.id = "p2", .name = "Felnőtt"});
  snapshot.profiles.push_back({.id = "px", .name = "Régi", .active = false});
  page.refresh({.snapshot = snapshot});
  EXPECT_TRUE(page.profile_card->selector->isEnabled());
  // One original profile and two added ones make three; the inactive one is left out.
  EXPECT_EQ(page.profile_card->selector->count(), 3);
  page.profile_card->selector->setCurrentIndex(page.profile_card->selector->findData("p2"));
  EXPECT_EQ(asked_profiles.last(), "p2") << "a profile change runs the preflight again";
  // Refreshing rebuilds the list, so the choice has to be restored by id. Otherwise the selection
  // would fall back to the first entry.
  page.refresh({.snapshot = snapshot});
  EXPECT_EQ(page.selected_profile_id(), "p2");
  EXPECT_EQ(asked_profiles.last(), "p2");

  // The two removals take away the inactive profile and then the selected p2. With p5 put in front
  // the order is p5, p1, p0, so the fallback can be told apart from a return to p1, the original
  // profile.
  snapshot.profiles.pop_back();
  snapshot.profiles.pop_back();
  snapshot.profiles.insert(snapshot.profiles.begin(), SnapshotProfile{.id = "p5", .name = "Első"});
  page.refresh({.snapshot = snapshot});
  EXPECT_EQ(page.selected_profile_id(), "p5") << "the first profile, not the view's";
}

// The blockers cover four sizes: no cards, three, nine and eight. The last two lie on either side
// of the limit up to which a blocker opens expanded.
TEST(OutputCenterPage, TheBlockerTreeNamesTheAffectedLessonsAndAsksForThem) {
  QStringList nine_cards;
  ExportSnapshot snapshot = labelled_school();
  for (int number = 1; number <= 9; ++number) {
    const QString id = QStringLiteral("n%1").arg(number);
    add(snapshot, card(id));
    nine_cards.append(id);
  }
  OutputCenterPage page;
  QSignalSpy lessons(&page, &OutputCenterPage::affectedLessonsRequested);
  page.refresh({.snapshot = snapshot,
                .preflight = result_with({blocker("kreta_room_missing", "Hiányzó terem."),
                                          blocker("unplaced_cards", "Elhelyezetlen.", {"c1", "c2", "c3"}),
                                          blocker("hard_timetable_conflict", "Ütközés.", nine_cards),
                                          blocker("rule_x", "Szabály.", nine_cards.mid(0, 8))})});
  ASSERT_FALSE(page.issue_panel->isHidden());
  ASSERT_EQ(page.issue_panel->tree->topLevelItemCount(), 4);
  const QTreeWidgetItem* whole = page.issue_panel->tree->topLevelItem(0);
  // A blocker without cards is labelled as concerning the whole export. It is selected first
  // because it comes first, and the button is disabled as there are no lessons to show.
  EXPECT_EQ(whole->text(1), "A teljes export");
  EXPECT_EQ(page.issue_panel->tree->currentItem(), whole);
  EXPECT_FALSE(page.issue_panel->show_affected_button->isEnabled());

  const QTreeWidgetItem* unplaced = page.issue_panel->tree->topLevelItem(1);
  EXPECT_EQ(unplaced->text(1), "3 óra");
  ASSERT_EQ(unplaced->childCount(), 3);
  // The label runs from subject to class or group, then teachers, day and slot. The three children
  // show the plain form, the overridden title with two teachers, and the text that replaces day
  // and slot for an unplaced card.
  EXPECT_EQ(unplaced->child(0)->text(0), "Tantárgy 1 — 9.A · Tanár 1 · Hétfő · 1.");
  EXPECT_EQ(unplaced->child(1)->text(0), "Emelt matek — 9.A · Tanár 2, Tanár 3 · Kedd · 9. óra");
  EXPECT_EQ(unplaced->child(2)->text(0), "Tantárgy 1 — 9.A angol 1 · Tanár 1 · nincs elhelyezve");
  EXPECT_EQ(unplaced->child(2)->text(1), "1 óra");
  EXPECT_TRUE(unplaced->isExpanded());
  EXPECT_FALSE(page.issue_panel->tree->topLevelItem(2)->isExpanded()) << "nine cards stay collapsed";
  EXPECT_TRUE(page.issue_panel->tree->topLevelItem(3)->isExpanded()) << "eight cards are expanded";

  page.issue_panel->tree->setCurrentItem(page.issue_panel->tree->topLevelItem(1));
  ASSERT_TRUE(page.issue_panel->show_affected_button->isEnabled());
  // The button asks for all cards of the selected blocker and passes its message along as the
  // reason.
  page.issue_panel->show_affected_button->click();
  ASSERT_EQ(lessons.count(), 1);
  EXPECT_EQ(lessons.at(0).at(0).toStringList(), QStringList({"c1", "c2", "c3"}));
  EXPECT_EQ(lessons.at(0).at(1).toString(), "Elhelyezetlen.");
  // The signal is emitted directly instead of simulating a mouse. A double click on a child asks
  // for that one card, even though the parent is the selected item.
  emit page.issue_panel->tree->itemDoubleClicked(unplaced->child(1), 0);
  ASSERT_EQ(lessons.count(), 2);
  EXPECT_EQ(lessons.at(1).at(0).toStringList(), QStringList{"c2"});
  emit page.issue_panel->tree->itemDoubleClicked(page.issue_panel->tree->topLevelItem(0), 0);
  EXPECT_EQ(lessons.count(), 2) << "a blocker without cards asks for nothing";
  // c1 to c3 and n1 to n9 make 12 different cards. Adding up the lists would give 3 + 9 + 8 = 20.
  EXPECT_EQ(tile(page, "affected"), "12");
  EXPECT_EQ(tile(page, "blockers"), "4");
}

// The three mappings differ in kind, in consistency and in whether their card exists. Two class
// targets, one group and one inconsistent entry give the numbers in the summary.
TEST(OutputCenterPage, TheMappingListSummarisesWhereEveryCardLands) {
  ExportPreflightResult result = result_with({});
  result.kreta_target_mappings = {
      {.card_id = "c1", .target_kind = "class", .target_name = "9.A", .note_hu = "Osztályoszlop."},
      {.card_id = "c3", .target_kind = "group", .target_name = "9.A angol 1", .consistent = false,
       .note_hu = "A csoport osztálya eltér."},
      {.card_id = "gone", .target_kind = "class", .target_name = "9.B"}};
  OutputCenterPage page;
  QSignalSpy lessons(&page, &OutputCenterPage::affectedLessonsRequested);
  page.refresh({.snapshot = labelled_school(), .preflight = result});
  ASSERT_FALSE(page.mapping_panel->isHidden());
  EXPECT_EQ(page.mapping_panel->summary->text(), "2 órakártya osztályhoz, 1 csoporthoz kerül. 1 hozzárendelést ellenőrizni kell.");
  ASSERT_EQ(page.mapping_panel->list->topLevelItemCount(), 3);
  EXPECT_EQ(page.mapping_panel->list->topLevelItem(1)->text(1), "Csoport: 9.A angol 1");
  EXPECT_EQ(page.mapping_panel->list->topLevelItem(1)->text(2), "Ellenőrzendő");
  EXPECT_EQ(page.mapping_panel->list->topLevelItem(0)->text(2), "Rendben");
  EXPECT_EQ(page.mapping_panel->list->topLevelItem(2)->text(0), "gone") << "a card missing from the snapshot shows its id";
  // The panel is visible but its list starts folded; the toggle opens it and changes its own text.
  EXPECT_TRUE(page.mapping_panel->list->isHidden());
  page.mapping_panel->toggle->click();
  EXPECT_FALSE(page.mapping_panel->list->isHidden());
  EXPECT_EQ(page.mapping_panel->toggle->text(), "Hozzárendelések elrejtése");
  // A double click on a mapping emits the same signal as the blocker tree, with the mapping's note
  // as the reason.
  emit page.mapping_panel->list->itemDoubleClicked(page.mapping_panel->list->topLevelItem(1), 0);
  ASSERT_EQ(lessons.count(), 1);
  EXPECT_EQ(lessons.at(0).at(0).toStringList(), QStringList{"c3"});
  EXPECT_EQ(lessons.at(0).at(1).toString(), "A csoport osztálya eltér.");

  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  EXPECT_TRUE(page.mapping_panel->isHidden());
  // The toggle is reset together with the hidden panel, so an opened state does not carry over to
  // later mappings.
  EXPECT_FALSE(page.mapping_panel->toggle->isChecked());
}

TEST(OutputCenterPage, TheCheckTilesShowTheLastRunOrADashBeforeAnyRun) {
  // The state exists here but has no run time, unlike an empty optional. Its counts are defaults,
  // and showing them as 0 would look like a check without findings, so dashes are expected.
  std::optional<ProjectCheckState> state = ProjectCheckState{};
  OutputCenterPage page({.check_state = [&state] { return state; }});
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  for (const char* key : {"errors", "warnings", "suggestions"}) EXPECT_EQ(tile(page, key), "—") << key;
  state = ProjectCheckState{.last_run_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                            .last_error_count = 3,
                            .last_warning_count = 4,
                            .last_suggestion_count = 5};
  // No preflight is passed and the page has no provider for one; the check tiles must be updated
  // all the same.
  page.refresh({.snapshot = labelled_school()});
  EXPECT_EQ(tile(page, "errors"), "3");
  EXPECT_EQ(tile(page, "warnings"), "4");
  EXPECT_EQ(tile(page, "suggestions"), "5");
  // The description begins with the value, so a screen reader gives the number before explaining
  // it.
  EXPECT_EQ(page.tiles.value("errors")->accessibleDescription(),
            "3. Az Ellenőrzések legutóbbi eredményének error súlyosságú problémái.");
}

// Errors of the project check are not blockers. The export can still be started, but the title has
// to mention them although the preflight is empty.
TEST(OutputCenterPage, TheTitleNeverCallsTheTimetableSoundBesideTheChecksErrors) {
  std::optional<ProjectCheckState> state = ProjectCheckState{.last_run_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                                                             .last_error_count = 3};
  OutputCenterPage page({.check_state = [&state] { return state; }});
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  EXPECT_EQ(tile(page, "errors"), "3");
  EXPECT_EQ(page.state_title->text(), "Az export indítható, de az ellenőrzés hibát talált");
  EXPECT_EQ(page.state_detail->text(), "12 óra exportálható. Az Ellenőrzések legutóbbi eredményében 3 hiba van.");

  // The provider returns the variable itself, so changing the count is enough for the next refresh
  // to see it.
  state->last_error_count = 0;
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  EXPECT_EQ(page.state_title->text(), "Minden kötelező ellenőrzés rendben");
}

TEST(OutputCenterPage, WithoutAProjectOnlyTheBannerChangesAndExportIsDisabled) {
  OutputCenterPage page;
  // The snapshot is marked unsaved first, so that the test also shows this banner being replaced
  // when the project goes away.
  ExportSnapshot snapshot = labelled_school();
  snapshot.dirty = true;
  page.refresh({.snapshot = snapshot, .preflight = result_with({})});
  EXPECT_FALSE(page.unsaved_banner->isHidden());
  EXPECT_TRUE(page.no_project_banner->isHidden());
  page.refresh({.has_active_project = false});
  EXPECT_FALSE(page.no_project_banner->isHidden());
  EXPECT_TRUE(page.unsaved_banner->isHidden());
  EXPECT_FALSE(page.export_button->isEnabled());
  // Changing the dates evaluates the export button again. Even with the unusual end date
  // confirmed, the missing project has to keep it disabled.
  page.validity->end_date->setDate(QDate(2026, 6, 19));
  page.validity->range_confirmation->setChecked(true);
  EXPECT_FALSE(page.export_button->isEnabled());
}

// The counter scripts three refreshes. The first lowers it from 2 to 1 and throws a
// ValidationError, the second lowers it to 0 and throws a runtime_error, and the third finds 0 and
// returns an empty result.
TEST(OutputCenterPage, AFailingProviderIsShownAndTheNextRefreshRecovers) {
  int failures = 2;
  OutputCenterPage page({.snapshot = [] { return labelled_school(); },
                         .preflight = [&failures](const QDate&, const QDate&, const QString&) -> ExportPreflightResult {
                           if (failures > 0) {
                             --failures;
                             if (failures == 1) throw ValidationError("Az órarendi profil nem található.");
                             throw std::runtime_error("internal");
                           }
                           return result_with({});
                         },
                         .check_state = checked_clean().check_state});
  CapturedMessages messages;
  // Called without arguments, refresh() takes everything from the providers, which is why this
  // page needs all three.
  page.refresh();
  EXPECT_EQ(page.state_title->text(), "Az export állapota nem ellenőrizhető");
  // The text of a ValidationError is meant for the user and is shown unchanged. The next failure
  // carries an internal text, which is replaced by a general sentence.
  EXPECT_EQ(page.state_detail->text(), "Az órarendi profil nem található.");
  EXPECT_FALSE(page.export_button->isEnabled());
  page.refresh();
  EXPECT_EQ(page.state_detail->text(),
            "Váratlan programhiba történt. A részleteket a diagnosztikai napló tartalmazza.");
  page.refresh();
  EXPECT_EQ(page.state_title->text(), "Minden kötelező ellenőrzés rendben");
  EXPECT_TRUE(page.export_button->isEnabled());
  // A successful refresh must also clear the stored failure, not just the texts on the page.
  EXPECT_TRUE(page.provider_failure().isEmpty());

  // The snapshot is read before the other data can be evaluated, so its failure has to be handled
  // as well and not just one in the preflight.
  OutputCenterPage no_snapshot({.snapshot = []() -> ExportSnapshot { throw ValidationError("Nincs projekt."); }});
  no_snapshot.refresh();
  EXPECT_EQ(no_snapshot.state_detail->text(), "Nincs projekt.");
  EXPECT_FALSE(no_snapshot.export_button->isEnabled());
}

TEST(OutputCenterPage, AnExportRequestRefusedByItsReceiverIsShownAndThePageStaysUsable) {
  OutputCenterPage page;
  page.refresh({.snapshot = labelled_school(), .preflight = result_with({})});
  bool refuse = true;
  int accepted = 0;
  // The receiver is called directly during the click, so its exception travels back through the
  // emit into the page. The page has to catch it there, before it reaches Qt's event handling.
  QObject::connect(&page, &OutputCenterPage::exportRequested, &page, [&] {
    if (refuse) throw ValidationError("A célmappa nem írható.");
    ++accepted;
  });
  CapturedMessages messages;
  page.export_button->click();
  EXPECT_FALSE(page.request_failure_banner->isHidden());
  EXPECT_EQ(page.request_failure_banner->text(), "A célmappa nem írható.");
  // A refusal is not a change of readiness, so the user can try again without a refresh. The
  // second click succeeds and takes the banner away.
  EXPECT_TRUE(page.export_button->isEnabled());
  refuse = false;
  page.export_button->click();
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(page.request_failure_banner->isHidden());
}

TEST(OutputCenterPage, RecentOutputsComeFirstAndOpenTheirFileOrFolder) {
  // The failed result has a path and the next one is successful without a path. Each lacks one of
  // the two things a recent output needs, and both are refused.
  const ExportResult failed{.success = false, .actual_output_path = QStringLiteral("/tmp/a.xlsx")};
  EXPECT_THROW(recent_output_from_result(failed, ExportKind::KretaTimetableXlsx), ValidationError);
  EXPECT_THROW(recent_output_from_result({.success = true}, ExportKind::KretaTimetableXlsx), ValidationError);

  OutputCenterPage page;
  QSignalSpy files(&page, &OutputCenterPage::openOutputRequested);
  QSignalSpy folders(&page, &OutputCenterPage::openOutputFolderRequested);
  EXPECT_FALSE(page.recent_card->open_file_button->isEnabled());
  // The conversion has to throw before the list is touched, so a refused result leaves no entry
  // behind.
  EXPECT_THROW(page.add_recent_output(failed), ValidationError);
  EXPECT_TRUE(page.recent_outputs().empty());

  const RecentOutput first = page.add_recent_output(
      ExportResult{.success = true, .actual_output_path = QStringLiteral("/tmp/out/first.xlsx"), .sha256 = "ab",
                   .bytes_written = 2048, .sheets = 5, .rows = 300},
      ExportKind::KretaTimetableXlsx, QDate(2025, 9, 1), QDate(2026, 6, 18));
  // The size comes from the bytes written. The status and the completion time are not part of the
  // result passed in; the conversion fills them.
  EXPECT_EQ(first.size_bytes, 2048);
  EXPECT_EQ(first.status, "Elkészült");
  EXPECT_TRUE(first.completed_at.isValid());
  page.add_recent_output(RecentOutput{.path = "/tmp/out/second.pdf",
                                      .kind = ExportKind::Pdf,
                                      .completed_at = QDateTime(QDate(2025, 10, 2), QTime(14, 5))});
  ASSERT_EQ(page.recent_outputs().size(), 2U);
  // The output added last stands first in the data and in the list, so the earlier one has moved
  // to row 1.
  EXPECT_EQ(page.recent_outputs().front().path, "/tmp/out/second.pdf");
  ASSERT_EQ(page.recent_card->list->topLevelItemCount(), 2);
  const QTreeWidgetItem* newest = page.recent_card->list->topLevelItem(0);
  EXPECT_EQ(newest->text(0), "second.pdf");
  // This entry was added without a validity period and shows a dash, while the earlier one below
  // shows its two dates.
  EXPECT_EQ(newest->text(1), "—");
  EXPECT_EQ(newest->text(2), "2025.10.02. 14:05");
  EXPECT_EQ(page.recent_card->list->topLevelItem(1)->text(1), "2025.09.01. – 2026.06.18.");
  EXPECT_TRUE(page.recent_card->hint->isHidden());

  // The older row is selected so that the buttons are seen to act on the selection and not on the
  // newest entry.
  page.recent_card->list->setCurrentItem(page.recent_card->list->topLevelItem(1));
  page.recent_card->open_file_button->click();
  page.recent_card->open_folder_button->click();
  ASSERT_EQ(files.count(), 1);
  EXPECT_EQ(files.at(0).at(0).toString(), "/tmp/out/first.xlsx");
  ASSERT_EQ(folders.count(), 1);
  // The folder signal carries the path of the file too, so finding its folder is left to the
  // receiver.
  EXPECT_EQ(folders.at(0).at(0).toString(), "/tmp/out/first.xlsx");

  // 1366 is the first width with the full set of columns. One pixel less hides columns 2 and 4, so
  // both sides of the limit are tried.
  page.apply_width_mode(1365);
  EXPECT_TRUE(page.recent_card->list->isColumnHidden(2));
  EXPECT_TRUE(page.recent_card->list->isColumnHidden(4));
  page.apply_width_mode(1366);
  EXPECT_FALSE(page.recent_card->list->isColumnHidden(2));
}

// A workbook counts its lesson rows, a PDF its pages: the lessons printed in a PDF are no rows.
TEST(OutputCenterPage, ARecentOutputStatesItsExtentInTheUnitOfItsKind) {
  // The PDF case has both numbers set, 12 pages and 1376 rows, to show that the kind picks the
  // unit. A PDF with no pages gets a dash and not "0 oldal".
  const struct {
    ExportKind kind;
    const char* path;
    int pages;
    int rows;
    const char* extent;
  } cases[] = {
      {ExportKind::KretaTimetableXlsx, "/tmp/out/kreta.xlsx", 0, 1361, "1361 sor"},
      {ExportKind::HumanXlsx, "/tmp/out/orarend.xlsx", 0, 300, "300 sor"},
      {ExportKind::Pdf, "/tmp/out/tanarok.pdf", 12, 1376, "12 oldal"},
      {ExportKind::Pdf, "/tmp/out/ures.pdf", 0, 0, "—"},
  };
  OutputCenterPage page;
  const QTreeWidget* list = page.recent_card->list;
  EXPECT_EQ(list->headerItem()->text(3), "Terjedelem");
  for (const auto& item : cases) {
    page.add_recent_output(
        ExportResult{.success = true, .actual_output_path = QString::fromUtf8(item.path), .pages = item.pages,
                     .rows = item.rows},
        item.kind);
    // A new output goes to the top, so row 0 is the one just added and the page can be kept for
    // all cases.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QString::fromUtf8(item.extent)) << item.path;
  }
}

TEST(OutputCenterPage, PicturesOfTheThreeReadinessStates) {
  install_application_theme();
  ExportPreflightResult mapped = result_with({});
  // With a mapping present the panel for it is visible, so the picture of the ready state includes
  // it.
  mapped.kreta_target_mappings = {{.card_id = "c1", .target_kind = "class", .target_name = "9.A"}};
  const struct {
    const char* name;
    ExportPreflightResult result;
  } states[] = {
      {"output_center_ready", mapped},
      {"output_center_override",
       result_with({blocker("unplaced_cards", "3 órakártya még nincs elhelyezve.", {"c1", "c2", "c3"})})},
      {"output_center_blocked", result_with({blocker("stale_snapshot", "A projekt az ellenőrzés óta megváltozott."),
                                             blocker("unplaced_cards", "1 órakártya nincs elhelyezve.", {"c3"})})}};
  for (const auto& state : states) {
    // Each state gets its own page, so no tick, selection or recent output carries over into the
    // next picture.
    OutputCenterPage page;
    page.refresh({.snapshot = labelled_school(), .preflight = state.result});
    page.add_recent_output(RecentOutput{.path = "/tmp/ZORVEK_Orarend_KRETA.xlsx",
                                        .completed_at = QDateTime(QDate(2025, 9, 1), QTime(8, 30)),
                                        .rows = 12,
                                        .validity_start = QDate(2025, 9, 1),
                                        .validity_end = QDate(2026, 6, 18)});
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // As the window gives it a laptop's and a full HD screen, held to the layout check.
    check_page_at_screen_sizes(page, QString::fromLatin1(state.name), [&page](QSize screen) {
      // The width mode is set from the screen's width before resizing, as it decides which columns
      // take part in the layout.
      page.apply_width_mode(screen.width());
      page.resize(screen.width(), screen.height() - 120);
      // Resizing and hiding columns just post layout requests. They are delivered here so that the
      // check and the picture see the final geometry and not the previous one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
  }
}

}  // namespace
}  // namespace zorvek::testing
