// The travel-time matrix of the active sites: its cells and banner, one undoable step per
// accepted edit (both directions together with the reverse copy), and refused edits shown.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/support/live_project.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_navigation.h"
#include "ui/data/site_travel_time_editor_dialog.h"
#include "ui/data/site_travel_times_page.h"
#include "ui/rules/inline_notice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Three active sites in the order Székhely, Telephely, Tornacsarnok, with Székhely →
// Telephely 10 minutes and Telephely → Tornacsarnok 25 minutes.
struct TravelSchool : SessionSchool {
  // The rows are put in place before open(). After it the tests read the project through
  // service->project() and write to it through live_project() or the page.
  TravelSchool() {
    // Together with the sort order of s3 this fixes the matrix indexes that the tests use: 0 is
    // "site", 1 is "s2" and 2 is "s3".
    put(school.project.sites, Site{.id = "s2", .institution_id = "institution", .name = "Telephely", .sort_order = 1});
    put(school.project.sites, Site{.id = "s3", .institution_id = "institution", .name = "Tornacsarnok", .sort_order = 2});
    put(school.project.site_travel_times,
        SiteTravelTime{.id = "t1", .from_site_id = "site", .to_site_id = "s2", .travel_minutes = 10});
    put(school.project.site_travel_times,
        SiteTravelTime{.id = "t2", .from_site_id = "s2", .to_site_id = "s3", .travel_minutes = 25});
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
  // Travel rows are keyed by their own id and not by the pair of sites, so the direction is found
  // by a scan. No row gives nullopt, which is not the same as a stored 0.
  std::optional<int> minutes(const QString& from, const QString& to) const {
    for (const auto& [id, travel] : service->project().site_travel_times) {
      if (travel.from_site_id == from && travel.to_site_id == to) return travel.travel_minutes;
    }
    return std::nullopt;
  }
};

// Answers the editor with the given value (none: clear it) and reverse copy.
std::function<bool(QDialog&)> answer(std::optional<int> value, bool copy_reverse, std::optional<int>* seen = nullptr) {
  // The answer is captured by value, so the runner can be kept by the page after this function
  // returns. Only "seen" is a pointer, and its target must live as long as the runner.
  return [value, copy_reverse, seen](QDialog& dialog) {
    // The cast is unchecked, so this runner belongs only on a page whose dialog is the travel time
    // editor.
    auto& editor = static_cast<SiteTravelTimeEditorDialog&>(dialog);
    // Read before the value is changed, so it holds what the editor opened with.
    if (seen != nullptr) *seen = editor.minutes->value();
    // This asks whether a value was given, not whether it is nonzero: an answer of 0 would be
    // entered as 0 and would not clear the direction.
    if (value) {
      editor.minutes->setValue(*value);
    } else {
      editor.remove_value->setChecked(true);
    }
    // Set in both cases, because clearing a direction can be copied to the way back as well.
    editor.copy_reverse->setChecked(copy_reverse);
    return true;
  };
}

TEST(SiteTravelTimesPage, TheMatrixCountsTheDirectionsOfTheActiveSites) {
  TravelSchool school;
  SiteTravelTimesPage page(&school.data(), school.session.get(), false);
  ASSERT_EQ(page.matrix->rowCount(), 3);
  ASSERT_EQ(page.matrix->columnCount(), 3);
  EXPECT_EQ(page.matrix->horizontalHeaderItem(1)->text(), "Telephely");
  // A site has no travel time to itself, so the diagonal shows a dash, and without item flags it
  // can be neither selected nor activated.
  EXPECT_EQ(page.matrix->item(1, 1)->text(), "—");
  EXPECT_EQ(page.matrix->item(1, 1)->flags(), Qt::NoItemFlags);
  // The row is the start and the column the destination. Cell (0, 1) is Székhely → Telephely with
  // 10 minutes, while (1, 0), the way back, stays empty because one direction never stands in for
  // the other.
  EXPECT_EQ(page.matrix->item(0, 1)->text(), "10");
  EXPECT_EQ(page.matrix->item(0, 1)->toolTip(), "Szerkesztés – 10 perc");
  EXPECT_EQ(page.matrix->item(1, 0)->text(), "");
  EXPECT_EQ(page.matrix->item(1, 0)->toolTip(), "Szerkesztés – nincs beállítva");
  // Three sites give 3 × 2 = 6 directions without the diagonal. Two are stored by the fixture, so
  // 4 are missing.
  EXPECT_EQ(page.banner->text(), "Beállított irányok: 2 / 6    Hiányzó irányok: 4");
  EXPECT_EQ(page.banner->property("state").toString(), "danger");
  // The page is never shown in this test, so isVisible() would be false for every child.
  // isHidden() tells whether the widget itself was hidden.
  EXPECT_TRUE(page.empty_notice->isHidden());

  // These are the four directions the fixture leaves out, which makes all six set. Joining the two
  // site ids gives each row its own key, for example "s2site", apart from "t1" and "t2".
  for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{{"s2", "site"}, {"site", "s3"}, {"s3", "site"}, {"s3", "s2"}}) {
    put(live_project(*school.service).site_travel_times,
        SiteTravelTime{.id = from + to, .from_site_id = from, .to_site_id = to, .travel_minutes = 5});
  }
  // The rows were written straight into the project, so the page is told to read it again.
  page.refresh();
  EXPECT_EQ(page.banner->text(), "Beállított irányok: 6 / 6    Hiányzó irányok: 0");
  EXPECT_EQ(page.banner->property("state").toString(), "success");

  // Four stored rows still name s3, but they no longer count: only "site" and "s2" remain, with 2
  // × 1 = 2 directions, both set.
  live_project(*school.service).sites.mutable_at("s3").active = false;
  page.refresh();
  EXPECT_EQ(page.matrix->rowCount(), 2) << "an inactive site is left out";
  EXPECT_EQ(page.banner->text(), "Beállított irányok: 2 / 2    Hiányzó irányok: 0");

  // One active site leaves 1 × 0 = 0 directions, so the notice takes the place of both the matrix
  // and the banner.
  live_project(*school.service).sites.mutable_at("s2").active = false;
  page.refresh();
  EXPECT_FALSE(page.empty_notice->isHidden());
  EXPECT_TRUE(page.matrix->isHidden());
  EXPECT_TRUE(page.banner->isHidden());
}

TEST(SiteTravelTimesPage, TheWayBackCopiedIsOneStepThatOneUndoRestores) {
  TravelSchool school;
  SiteTravelTimesPage page(&school.data(), school.session.get(), false);
  page.dialog_runner = answer(15, true);
  // The forward direction is changed from 10 to 15 and the way back is created, so the one step
  // covers an update and an insert.
  ASSERT_TRUE(page.edit_cell(0, 1));
  EXPECT_EQ(school.minutes("site", "s2"), 15);
  EXPECT_EQ(school.minutes("s2", "site"), 15);
  QUndoStack& undo = school.session->commands().undo_stack();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), "Oda- és visszaút utazási ideje");
  EXPECT_EQ(page.matrix->item(1, 0)->text(), "15") << "the matrix is read again";
  // Undo has to bring back two different states: the old 10 on the way out and no row at all,
  // rather than 0, on the way back.
  undo.undo();
  EXPECT_EQ(school.minutes("site", "s2"), 10);
  EXPECT_EQ(school.minutes("s2", "site"), std::nullopt);

  page.dialog_runner = answer(7, false);
  // Pushing after an undo drops the undone step from the stack, so the text read next belongs to
  // this edit. Cell (2, 0) is s3 → site, and its way back must stay unset.
  ASSERT_TRUE(page.edit_cell(2, 0));
  EXPECT_EQ(undo.undoText(), "Utazási idő szerkesztése");
  EXPECT_EQ(school.minutes("s3", "site"), 7);
  EXPECT_EQ(school.minutes("site", "s3"), std::nullopt);
}

TEST(SiteTravelTimesPage, AnUnsetDirectionOpensAtZeroAndClearingNothingPushesNothing) {
  TravelSchool school;
  SiteTravelTimesPage page(&school.data(), school.session.get(), false);
  std::optional<int> seen;
  // Accepts the dialog without touching it, so whatever the editor opened with is what gets saved.
  page.dialog_runner = [&seen](QDialog& dialog) {
    seen = static_cast<SiteTravelTimeEditorDialog&>(dialog).minutes->value();
    return true;
  };
  ASSERT_TRUE(page.edit_cell(1, 0));
  EXPECT_EQ(seen, 0);
  // Zero minutes is a real stored value here. The direction was unset before and now has a row.
  EXPECT_EQ(school.minutes("s2", "site"), 0) << "saved as it opened";

  QUndoStack& undo = school.session->commands().undo_stack();
  // The edit above already left a step on the stack, so the count is compared with this value and
  // not with 0.
  const int steps = undo.count();
  page.dialog_runner = answer(std::nullopt, false);
  page.edit_cell(2, 0);
  EXPECT_EQ(undo.count(), steps) << "clearing a direction that is not set is no step";

  // Both directions are set at this point, 10 on the way out and the 0 saved above on the way
  // back, so the copied clearing has two rows to remove.
  page.dialog_runner = answer(std::nullopt, true);
  ASSERT_TRUE(page.edit_cell(0, 1));
  EXPECT_EQ(school.minutes("site", "s2"), std::nullopt);
  EXPECT_EQ(school.minutes("s2", "site"), std::nullopt);

  int opened = 0;
  // The runner counts its calls and always accepts. A false from edit_cell() therefore cannot come
  // from a declined dialog, and a count of 0 shows that none was opened.
  page.dialog_runner = [&opened](QDialog&) { return ++opened > 0; };
  EXPECT_FALSE(page.edit_cell(1, 1)) << "the diagonal is never edited";
  // Without an editing session there is no undo stack to push to, so even a cell off the diagonal
  // is refused before the dialog opens.
  SiteTravelTimesPage without_session(&school.data(), nullptr, false);
  without_session.dialog_runner = page.dialog_runner;
  EXPECT_FALSE(without_session.edit_cell(0, 1));
  EXPECT_EQ(opened, 0);
}

TEST(SiteTravelTimesPage, ARefusedEditIsShownAndChangesNothing) {
  TravelSchool school;
  SiteTravelTimesPage page(&school.data(), school.session.get(), false);
  // The site goes away behind the page's back, after the matrix was built.
  live_project(*school.service).sites.erase("s3");
  page.dialog_runner = answer(20, false);
  // The matrix still has its three old rows, so (1, 2) still means s2 → s3. The editor is answered
  // as usual and the refusal comes only on saving.
  EXPECT_FALSE(page.edit_cell(1, 2));
  EXPECT_EQ(page.last_error, "A kiválasztott helyszín nem található.");
  // The notice puts its own opening words before the reason kept in last_error.
  EXPECT_EQ(page.notice->text(), "Az utazási idő nem menthető: A kiválasztott helyszín nem található.");
  EXPECT_FALSE(page.notice->isHidden());
  EXPECT_EQ(school.session->commands().undo_stack().count(), 0);
  // A refused edit reads the project again too, which is how the lost site drops out of the matrix
  // without a call to refresh().
  EXPECT_EQ(page.matrix->rowCount(), 2) << "the matrix shows the project as it is";
}

TEST(SiteTravelTimesPage, TheSideMarginsWidenInTheWideMode) {
  TravelSchool school;
  SiteTravelTimesPage page(&school.data(), school.session.get(), false);
  // The widths on both sides of each limit are tried: 1499 and 1500 for the side margins, 1365 and
  // 1366 for the subtitle. QMargins takes left, top, right, bottom, so only the sides change from
  // 12 to 22.
  page.apply_width_mode(1499);
  EXPECT_EQ(page.layout()->contentsMargins(), QMargins(12, 14, 12, 14));
  page.apply_width_mode(1500);
  EXPECT_EQ(page.layout()->contentsMargins(), QMargins(22, 14, 22, 14));
  page.apply_width_mode(1365);
  EXPECT_TRUE(page.header->subtitle->isHidden()) << "a compact width keeps the title only";
  page.apply_width_mode(1366);
  EXPECT_FALSE(page.header->subtitle->isHidden());
}

TEST(SiteTravelTimeEditor, ThePreviewFollowsTheChoices) {
  const Site from{.id = "a", .name = "Székhely"};
  const Site to{.id = "b", .name = "Telephely"};
  SiteTravelTimeEditorDialog dialog(from, to, 12);
  EXPECT_EQ(dialog.preview->text(), "Előnézet: 12 perc.");
  // No refresh is called here or below: the preview has to follow the check boxes by itself.
  dialog.copy_reverse->setChecked(true);
  EXPECT_EQ(dialog.preview->text(), "Előnézet: 12 perc. Mindkét irány módosul.");
  // Removal wins over the number: the editor was opened with 12, yet the result is nullopt and the
  // spin box can no longer be edited.
  dialog.remove_value->setChecked(true);
  EXPECT_FALSE(dialog.minutes->isEnabled());
  EXPECT_EQ(dialog.result_value(), std::nullopt);
  EXPECT_EQ(dialog.preview->text(), "Előnézet: nincs beállítva. Mindkét irány módosul.");
  // QSpinBox clamps what it is given, so a larger number cannot be entered.
  EXPECT_EQ(dialog.minutes->maximum(), 480);
}

TEST(SiteTravelTimesPage, PicturesOnADemonstrationSchool) {
  install_application_theme();
  BuiltDemoSchool demo("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek");
  // The session is dereferenced on the next line, so a missing project file has to stop the test
  // here.
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  SiteTravelTimesPage page(&demo.session->commands().master_data_service(), demo.session.get(), false);
  ASSERT_GE(page.matrix->rowCount(), 2) << "the demonstration school has several sites";
  // One width above the wide limit of 1500 and one below the compact limit of 1366, so the
  // pictures show both layouts.
  for (const int width : {1600, 1300}) {
    page.resize(width, 760);
    page.apply_width_mode(width);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    save_screenshot(page, QStringLiteral("site_travel_times_%1").arg(width));
  }
  const ProjectAggregate& project = demo.service->project();
  // Taking the first two entries relies on the check above that the matrix has at least two rows.
  auto site = project.sites.begin();
  const Site from = site->second;
  ++site;
  SiteTravelTimeEditorDialog dialog(from, site->second, 15);
  dialog.copy_reverse->setChecked(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  save_screenshot(dialog, "site_travel_time_editor_dialog");
}

}  // namespace
}  // namespace zorvek::testing
