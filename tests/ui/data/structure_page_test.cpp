// The branch, site and profile lists of the school section: their row texts, copies, the safe
// delete by references, the undoable profile edit and the compact width.
#include "application/editing/branch_site_service.h"
#include "application/editing/schedule_profile_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/support/live_project.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/branch_editor_dialog.h"
#include "ui/data/data_navigation.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/schedule_profile_editor_dialog.h"
#include "ui/data/site_editor_dialog.h"
#include "ui/data/structure_model.h"
#include "ui/data/structure_page.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The session school with two more sites: "s2" that nothing uses and "s3", inactive, which
// a travel time still names.
struct StructureSchool : SessionSchool {
  // "site" is used by a branch and by rooms, s3 only by the travel time and s2 by nothing. The
  // delete tests depend on these three cases, so a new reference to s2 would break them.
  StructureSchool() {
    put(school.project.sites, Site{.id = "s2", .institution_id = "institution", .name = "Telephely", .address = "Fő utca 1.",
                                   .sort_order = 1});
    put(school.project.sites, Site{.id = "s3", .institution_id = "institution", .name = "Tornacsarnok", .active = false,
                                   .sort_order = 2});
    put(school.project.site_travel_times,
        SiteTravelTime{.id = "tt", .from_site_id = "s3", .to_site_id = "site", .travel_minutes = 10});
    // Every room of a stored project has its site assignment.
    for (const auto& [id, room] : school.project.rooms) school.project.room_site_assignments.insert_or_assign(id, "site");
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

TEST(StructureModel, RowTextsFollowTheKind) {
  StructureSchool school;
  StructureModel branches(school.data(), "branches");
  // This branch is never stored: row_values() works on the record it is handed, so the variants
  // below need no change to the project.
  EducationBranch branch{.id = "x", .name = "Alsó", .branch_type = "Általános iskola", .grade_from = 0, .grade_to = 4,
                         .schedule_profile_id = "p"};
  // Grade 0 is shown as a number. Only an unset grade becomes a dash, as the next case shows.
  EXPECT_EQ(branches.row_values(branch)[2], "Általános iskola · 0–4");
  branch.grade_from.reset();
  branch.grade_to.reset();
  EXPECT_EQ(branches.row_values(branch)[2], "Általános iskola · —–—");
  // A label of its own takes the place of the range built from the two grades.
  branch.grade_label = "1–4. évfolyam";
  EXPECT_EQ(branches.row_values(branch)[2], "Általános iskola · 1–4. évfolyam");
  EXPECT_EQ(branches.row_values(school.service->project().education_branches.at("b"))[3],
            "1 feladatellátási hely · Nappali");

  // Unlike row_values(), the rows are filled by refresh(), so it comes before they are counted.
  StructureModel sites(school.data(), "sites");
  sites.refresh();
  // The inactive site is among the rows, as leaving it out is the work of the proxy further down.
  ASSERT_EQ(sites.rowCount(), 3);
  EXPECT_EQ(sites.items[0].values[2], "—") << "no address";
  EXPECT_EQ(sites.items[0].values[3], "1 intézményegység · 2 terem");
  EXPECT_EQ(sites.items[1].values[2], "Fő utca 1.");
  EXPECT_EQ(sites.data(sites.index(2, StructureModel::STATUS_COLUMN)).toString(), "Inaktív");
  // The same cell gives the word for display and the plain bool under UserRole, so code can test
  // the state without comparing translated text.
  EXPECT_EQ(sites.data(sites.index(2, StructureModel::STATUS_COLUMN), Qt::UserRole).toBool(), false);
  // The cells are joined with "; " and an empty one keeps its place, hence the two separators
  // after the name.
  EXPECT_EQ(sites.data(sites.index(1, 0), Qt::AccessibleTextRole).toString(),
            "Telephely; ; Fő utca 1.; 0 intézményegység · 0 terem; Aktív");

  StructureModel profiles(school.data(), "profiles");
  profiles.refresh();
  ASSERT_EQ(profiles.rowCount(), 1);
  // The profile has seven slots, one of them a break, so six lessons are counted.
  EXPECT_EQ(profiles.items[0].values[2], "Egyhetes · 5 nap · 6 óra") << "the break is not a lesson";
  EXPECT_EQ(profiles.items[0].values[3], "1 intézményegység");

  StructureProxy proxy;
  proxy.setSourceModel(&sites);
  struct Case {
    QString status;
    int visible;
  };
  // Two of the three sites are active and s3 is not, so the filters show 3, 2 and 1 rows.
  for (const Case& test : {Case{"all", 3}, Case{"active", 2}, Case{"inactive", 1}}) {
    proxy.set_filters("", test.status);
    EXPECT_EQ(proxy.rowCount(), test.visible) << test.status.toStdString();
  }
  // The query is trimmed and compared without regard to case, accented letters included. Only the
  // address of s2 contains it, so the search covers more than the name.
  proxy.set_filters("  FŐ utca ", "all");
  EXPECT_EQ(proxy.rowCount(), 1);
}

TEST(StructurePage, ACopiedBranchKeepsItsLinksAndIsActive) {
  StructureSchool school;
  // The stored branch is changed before the page is built, so the page reads these values from the
  // start and needs no refresh.
  EducationBranch& stored = live_project(*school.service).education_branches.mutable_at("b");
  stored.grade_from = 1;
  stored.grade_to = 8;
  stored.branch_type = "Régi típus";
  StructurePage page(&school.data(), "branches", nullptr, false);
  EXPECT_EQ(page.objectName(), "BranchesPage");
  ASSERT_TRUE(page.select_entity("b"));
  // The expectations sit inside the runner because the page makes the editor and only the runner
  // gets to see it. They run before the editor is validated.
  page.dialog_runner = submit_editor<BranchEditorDialog>([](BranchEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Intézményegység másolata");
    EXPECT_EQ(editor.name->text(), "Általános másolata");
    // The suffix is added to the short name, and as the source has none, only the suffix is left.
    EXPECT_EQ(editor.short_name->text(), "-M");
    EXPECT_EQ(editor.branch_type->currentText(), "Régi típus") << "a stored type outside the list stays";
    EXPECT_EQ(editor.grade_from_value(), 1);
    EXPECT_EQ(editor.sites->selected_ids(), QStringList{"site"});
  });
  // A successful copy also moves the selection to the new record, which is why selected_item()
  // returns the copy and not "b".
  ASSERT_TRUE(page.copy_selected());
  const std::optional<StructureRecord> copy = page.selected_item();
  ASSERT_TRUE(copy);
  const auto& branch = std::get<EducationBranch>(*copy);
  EXPECT_EQ(branch.name, "Általános másolata");
  EXPECT_NE(branch.id, "b");
  EXPECT_TRUE(branch.active);
  EXPECT_EQ(branch.branch_type, "Régi típus");
  EXPECT_EQ(branch.grade_to, 8);
  EXPECT_EQ(branch.schedule_profile_id, "p");
  // The links to sites are read through the service and not from the branch record, so copying the
  // record's fields alone would not carry them over.
  EXPECT_EQ(BranchSiteService(school.data()).branch_site_ids(branch.id), QStringList{"site"});
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 intézményegység");
}

TEST(StructurePage, ABranchWithoutSitesIsNotAccepted) {
  StructureSchool school;
  BranchEditorDialog editor(school.data());
  EXPECT_EQ(editor.windowTitle(), "Új intézményegység");
  EXPECT_EQ(editor.grade_from->text(), "Nincs megadva");
  EXPECT_EQ(editor.grade_from_value(), std::nullopt);
  // With the name filled in, only the missing site can be the reason for the refusal.
  editor.name->setText("Esti");
  editor.validate();
  // A new QDialog already has this result, so it shows only that validate() did not accept. The
  // error text shows that the check ran.
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_EQ(editor.error->text(), "Adj nevet, és válassz legalább egy feladatellátási helyet.");
}

TEST(StructurePage, SafeDeleteFollowsTheReferences) {
  StructureSchool school;
  StructurePage page(&school.data(), "sites", nullptr, false);
  EXPECT_EQ(page.objectName(), "SitesPage");

  ASSERT_TRUE(page.select_entity("s3"));
  EXPECT_FALSE(page.details_panel->delete_button->isEnabled()) << "a travel time names it";
  // An earlier success is put on the notice first, so that a tone left over from it would be
  // noticed.
  page.notice->show_notice("Korábbi siker.", "success", true);
  // The site is referenced and already inactive, so neither deletion nor deactivation is possible
  // and the answer is a plain refusal.
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_EQ(page.notice->text(), "Kapcsolt adatok miatt véglegesen nem törölhető.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error") << "a refusal does not keep the success tone";
  // The direct delete refuses as well, but with its own text that points to deactivation.
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(), "Kapcsolt adatok miatt használd az inaktiválást.");
  EXPECT_TRUE(school.service->project().sites.contains("s3"));

  ASSERT_TRUE(page.select_entity("site"));
  // This site is referenced but active, so safe delete turns to deactivation. The service refuses
  // that because an active branch uses the site, and its reason lands in last_error.
  EXPECT_FALSE(page.safe_delete_selected()) << "deactivation is asked for, and refused by the service";
  EXPECT_TRUE(page.last_error.startsWith("Aktív intézménytípus")) << page.last_error.toStdString();
  EXPECT_TRUE(page.notice->text().startsWith("Az állapot nem módosítható: "));
  EXPECT_TRUE(school.service->project().sites.at("site").active);

  ASSERT_TRUE(page.select_entity("s2"));
  // Nothing names s2, so here safe delete really removes the record and two of the three sites
  // remain.
  ASSERT_TRUE(page.safe_delete_selected());
  EXPECT_FALSE(school.service->project().sites.contains("s2"));
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 feladatellátási hely");
}

TEST(StructurePage, TheSiteDeleteConfirmationNamesTheSite) {
  StructureSchool school;
  // With true as the last argument the page asks for confirmation in a modal dialog. The other
  // tests pass false and are not held up by one.
  StructurePage page(&school.data(), "sites", nullptr, true);
  ASSERT_TRUE(page.select_entity("s2"));
  QString title;
  QString entity;
  // Must be queued before delete_selected(), which does not return while the dialog is open. The
  // timer fires inside the dialog's event loop, and the locals captured by reference are still
  // alive then.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<SafeDeleteDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The texts are copied out while the dialog exists and checked after delete_selected() has
    // returned.
    title = dialog->shell->title_label->text();
    entity = dialog->entity->text();
    // Ends the modal loop as a declined dialog, which lets delete_selected() return false.
    dialog->reject();
  });
  EXPECT_FALSE(page.delete_selected()) << "declined";
  EXPECT_EQ(title, "Feladatellátási Hely végleges törlése");
  EXPECT_TRUE(entity.contains("Telephely")) << entity.toStdString();
  EXPECT_TRUE(school.service->project().sites.contains("s2"));
}

TEST(StructurePage, TheSelectedProfileIsOnlyDeactivated) {
  StructureSchool school;
  // The reference is made explicit in the live project, so the test has a branch that surely uses
  // "p".
  live_project(*school.service).education_branches.mutable_at("b").schedule_profile_id = "p";
  StructurePage page(&school.data(), "profiles", school.session.get(), false);
  EXPECT_EQ(page.objectName(), "ProfilesPage");
  ASSERT_TRUE(page.select_entity("p"));
  EXPECT_TRUE(page.is_referenced("p"));
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(), "Kapcsolt adatok miatt használd az inaktiválást.");
}

TEST(StructurePage, AProfileEditWithASessionIsOneUndoableStep) {
  StructureSchool school;
  StructurePage page(&school.data(), "profiles", school.session.get(), false);
  ASSERT_TRUE(page.select_entity("p"));
  page.dialog_runner = submit_editor<ScheduleProfileEditorDialog>([](ScheduleProfileEditorDialog& editor) {
    editor.name->setText("Délelőtti");
    // Changes a slot as well as the name, so the step has to cover the profile and its rows
    // together.
    editor.add_lesson();
  });
  ASSERT_TRUE(page.edit_selected());
  QUndoStack& undo = school.session->commands().undo_stack();
  // Two kinds of change were made in the editor, but a single step may reach the stack. Otherwise
  // one undo would bring back only half of them.
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), "Órarendi profil módosítása");
  EXPECT_EQ(school.service->project().schedule_profiles.at("p").name, "Délelőtti");
  // The profile starts with seven slots and the added lesson makes eight. The undo below has to
  // bring back both the seven slots and the old name.
  EXPECT_EQ(ScheduleProfileService(school.data()).profile_slots("p").size(), 8u);
  EXPECT_EQ(page.model->items.front().name, "Délelőtti") << "the list reads the project again";
  undo.undo();
  EXPECT_EQ(school.service->project().schedule_profiles.at("p").name, "Nappali");
  EXPECT_EQ(ScheduleProfileService(school.data()).profile_slots("p").size(), 7u);
}

TEST(StructurePage, ANewProfileIsStoredWithItsRowsAndPrinciples) {
  StructureSchool school;
  StructurePage page(&school.data(), "profiles", school.session.get(), false);
  page.dialog_runner = submit_editor<ScheduleProfileEditorDialog>([](ScheduleProfileEditorDialog& editor) {
    editor.name->setText("Esti");
    // Index 1 is stored as "AB" here and as "B" in the next field, as the checks on the created
    // profile show.
    editor.week_mode->setCurrentIndex(1);
    editor.first_week->setCurrentIndex(1);
    editor.day_checks.at(5)->setChecked(false);
    editor.add_lesson();
  });
  ASSERT_TRUE(page.create_entity());
  // Reads the selection without a check, relying on create_entity() to have selected the new
  // profile. The assertion above stops the test if nothing was created.
  const ScheduleProfile created = std::get<ScheduleProfile>(*page.selected_item());
  EXPECT_EQ(created.name, "Esti");
  EXPECT_EQ(created.week_cycle_mode, "AB");
  EXPECT_EQ(created.first_week_type, "B");
  // The editor's policy and afternoon start were not touched, so this and the next check hold the
  // values a new profile gets by default.
  EXPECT_EQ(created.regular_zero_period_policy, "forbidden");
  EXPECT_EQ(created.afternoon_start_period_id, std::nullopt);
  const ScheduleProfileService profiles(school.data());
  // One added lesson makes seven, so the editor of a new profile opens with six rows.
  EXPECT_EQ(profiles.profile_slots(created.id).size(), 7u);
  int active_days = 0;
  // The active flags are counted because the number of day records does not change: all seven are
  // stored whether ticked or not.
  for (const TeachingDay& day : profiles.profile_days(created.id)) active_days += day.active ? 1 : 0;
  EXPECT_EQ(active_days, 4);
  EXPECT_EQ(profiles.profile_days(created.id).size(), 7u) << "unticked days are kept as inactive days";
  EXPECT_EQ(school.session->commands().undo_stack().count(), 0) << "a new profile is a direct edit";
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 profil");
}

TEST(StructurePage, AnEmptyFilterResultClearsTheDetails) {
  StructureSchool school;
  StructurePage page(&school.data(), "branches", nullptr, false);
  // Index 2 is the inactive filter. The only branch is active, so 0 of 1 rows remain.
  page.status_filter->setCurrentIndex(2);
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 0 / 1 intézményegység");
  // The table and the empty state share one stack, so showing the one hides the other.
  EXPECT_EQ(page.table_stack->currentWidget(), page.empty_state);
  EXPECT_NE(page.empty_state->title->text(), "Még nincs intézményegység") << "the no-results text";
  EXPECT_FALSE(page.selected_item());
}

TEST(StructurePage, TheCompactWidthHidesTheSummaryAndRelations) {
  StructureSchool school;
  StructurePage page(&school.data(), "sites", nullptr, false);
  // 1365 is the last compact width and 1366 the first full one. Going back up must undo everything
  // the compact mode did, the hidden columns and the column width included.
  page.apply_width_mode(1365);
  EXPECT_TRUE(page.table->isColumnHidden(2));
  EXPECT_TRUE(page.table->isColumnHidden(3));
  // With columns 2 and 3 hidden the name column gets 420 pixels instead of the 360 it has at full
  // width.
  EXPECT_EQ(page.table->columnWidth(0), 420);
  EXPECT_FALSE(page.details_toggle->isHidden());
  EXPECT_TRUE(page.header->subtitle->isHidden()) << "like the other list pages, the title only";
  page.apply_width_mode(1366);
  EXPECT_FALSE(page.header->subtitle->isHidden());
  EXPECT_FALSE(page.table->isColumnHidden(2));
  EXPECT_EQ(page.table->columnWidth(0), 360);
  EXPECT_EQ(page.table->columnWidth(1), 110);
}

TEST(StructurePage, PicturesOfTheListsAndEditorsOnADemonstrationSchool) {
  install_application_theme();
  BuiltDemoSchool demo("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek");
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  MasterDataService& data = demo.session->commands().master_data_service();
  // The kind is fixed when the page is built, so each list gets its own page, and an empty list
  // would make the pictures worthless.
  for (const QString kind : {"branches", "sites", "profiles"}) {
    StructurePage page(&data, kind, demo.session.get(), false);
    EXPECT_GT(page.model->rowCount(), 0) << kind.toStdString();
    for (const int width : {1600, 1300}) {
      page.resize(width, 860);
      page.apply_width_mode(width);
      page.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
      save_screenshot(page, QStringLiteral("structure_%1_%2").arg(kind).arg(width));
    }
  }
  // The service is a temporary that is gone after this line, so the list is kept in a vector of
  // its own.
  const std::vector<EducationBranch> branches = BranchSiteService(data).education_branches();
  const std::vector<Site> sites = BranchSiteService(data).sites();
  ASSERT_FALSE(branches.empty());
  ASSERT_FALSE(sites.empty());
  // Given a stored branch the editor opens filled in. Without one, as in the test of a branch
  // without sites, it opens as a new branch.
  BranchEditorDialog branch_editor(data, nullptr, branches.front());
  branch_editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&branch_editor));
  save_screenshot(branch_editor, "branch_editor_dialog");
  SiteEditorDialog site_editor(data, nullptr, sites.front());
  site_editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&site_editor));
  save_screenshot(site_editor, "site_editor_dialog");
}

}  // namespace
}  // namespace zorvek::testing
