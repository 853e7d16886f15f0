// The rooms list, its room editor and its availability action over a session school, and
// pictures of the page and both dialogs on a demonstration school.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_navigation.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/room_availability_dialog.h"
#include "ui/data/room_editor_dialog.h"
#include "ui/data/rooms_model.h"
#include "ui/data/rooms_page.h"
#include "ui/rules/availability_matrix.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Sites "site" (Székhely) and "north" (Északi telephely); classes k1 at "site" and k2 at
// "north". R1: "Tanterem" for 30 with home class k1 and the only lesson card; R2: no type, no
// capacity, its record at "site" but assigned to "north"; R3: an unreferenced gym at "site".
struct RoomPageSchool : SessionSchool {
  // k2, c1 and r3 are in place before complete() runs. The second site, k2's move to it and the
  // details of r1 and r2 are set afterwards, so they reach the service exactly as written here.
  // start() has to come last because the service is built from the project at that moment.
  RoomPageSchool() {
    school.add_class("k2");
    school.add_card("c1", {.room = "r1"});
    put(school.project.rooms, Room{.id = "r3", .name = "Tornacsarnok", .code = "TCS", .room_type = "Tornaterem",
                                   .capacity = 60, .sort_order = 3});
    complete();
    ProjectAggregate& project = school.project;
    put(project.sites, Site{.id = "north", .institution_id = "institution", .name = "Északi telephely"});
    project.education_branch_sites.push_back({.education_branch_id = "b", .site_id = "north", .is_primary = false});
    project.classes.mutable_at("k2").site_id = "north";
    Room& r1 = project.rooms.mutable_at("r1");
    r1.room_type = "Tanterem";
    r1.capacity = 30;
    r1.home_class_id = "k1";
    r1.notes = "Vetítővel";
    // With r3 at 3, this gives the row order the model test indexes by: r1, r2, r3.
    project.rooms.mutable_at("r2").sort_order = 2;
    project.room_site_assignments.insert_or_assign("r2", QStringLiteral("north"));
    start();
  }
  // The service and session over the school as it stands, without completing it again.
  void start() {
    // The session refers to the service, so it is dropped before the service is replaced. Pages
    // and models built earlier would still point into the old session, so tests call start()
    // before creating them.
    session.reset();
    service = std::make_unique<ProjectService>(repository, recovery, school.project);
    session = std::make_unique<EditingSession>(*service, PendingWeekSelector{}, false);
  }
  // The reference leads into the current session and must be fetched again after start().
  MasterDataService& data() { return session->commands().master_data_service(); }
  // Reads the service's project, where the page's writes arrive. school.project is only the input
  // to start().
  const Room& room(const QString& id) const { return service->project().rooms.at(id); }
};

QString text_at(const RoomsModel& model, int row, int column, int role = Qt::DisplayRole) {
  return model.data(model.index(row, column), role).toString();
}

TEST(RoomsModel, RowsShowTheEffectiveSiteAndSortAMissingCapacityFirst) {
  RoomPageSchool school;
  // No site has this id. r3 therefore shows a dash as its site and, in the filter cases below,
  // belongs to neither "site" nor "north".
  school.school.project.room_site_assignments.insert_or_assign("r3", QStringLiteral("gone"));
  school.start();
  RoomsModel model(school.data());
  model.refresh();
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 9);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Osztály terme");
  EXPECT_EQ(text_at(model, 0, 2), "Székhely");
  EXPECT_EQ(text_at(model, 0, 3), "K1");
  EXPECT_EQ(text_at(model, 0, 6), "1");
  EXPECT_EQ(text_at(model, 1, 2), "Északi telephely") << "the assignment wins over the record's own site";
  // r2 has no home class, no type and no capacity.
  for (int column : {3, 4, 5}) EXPECT_EQ(text_at(model, 1, column), "—");
  EXPECT_EQ(text_at(model, 2, 2), "—") << "a site that does not exist";
  // The cell shows a dash, but sorting needs a number. With -1 the room comes before any real
  // capacity, even 0: ascending, the order is r2 (-1), r1 (30), r3 (60).
  EXPECT_EQ(model.data(model.index(1, 5), RoomsModel::SortRole).toInt(), -1);
  // Asked on the last column on purpose: the id belongs to the row and does not depend on the
  // column.
  EXPECT_EQ(model.data(model.index(2, 8), RoomsModel::IdRole).toString(), "r3");
  EXPECT_EQ(text_at(model, 2, 8, Qt::ToolTipRole), "Tornacsarnok műveletei");
  EXPECT_EQ(text_at(model, 2, 4, Qt::AccessibleTextRole), "Tornacsarnok; rövidítés: TCS; feladatellátási hely: —; aktív");
  // Row 3 is one past the end and gives an empty optional.
  EXPECT_FALSE(model.item_at(3).has_value());

  RoomsProxy proxy;
  proxy.setSourceModel(&model);
  proxy.sort(5, Qt::AscendingOrder);
  EXPECT_EQ(proxy.data(proxy.index(0, 0)).toString(), "R2") << "no capacity sorts as -1";
  struct Case {
    QString query;
    QString site;
    QString type;
    QString status;
    int visible;
  };
  // The type has to match exactly, so "tanterem" finds nothing. The search ignores case and outer
  // blanks and also reads notes and site names: "  VETÍTŐ " finds r1 through "Vetítővel", and
  // "északi" finds r2. The dash is only a placeholder and cannot be searched for. The last case
  // leaves r1 alone, because r2 is at "north" and r3's site does not exist.
  for (const Case& test : {Case{"", "", "", "all", 3}, Case{"", "north", "", "all", 1}, Case{"", "site", "", "all", 1},
                           Case{"", "", "Tanterem", "all", 1}, Case{"", "", "tanterem", "all", 0},
                           Case{"  VETÍTŐ ", "", "", "all", 1}, Case{"északi", "", "", "all", 1},
                           Case{"—", "", "", "all", 0}, Case{"", "", "", "inactive", 0}, Case{"r", "site", "", "active", 1}}) {
    // Each call sets all four filters, so no case builds on the one before.
    proxy.set_filters(test.query, test.site, test.type, test.status);
    EXPECT_EQ(proxy.rowCount(), test.visible) << test.query.toStdString() << " / " << test.site.toStdString() << " / "
                                              << test.type.toStdString() << " / " << test.status.toStdString();
  }
}

TEST(RoomsPage, ACreatedRoomIsListedAndTheHomeClassFollowsTheSite) {
  install_application_theme();
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 3 terem");
  // One entry more than the two sites.
  EXPECT_EQ(page.site_filter->count(), 3);
  EXPECT_EQ(page.type_filter->count(), 3) << "Minden típus, Tanterem, Tornaterem";
  // The lambda does not run yet. create_room() calls it further down with the open editor, so its
  // first checks see the defaults for a new room.
  page.dialog_runner = submit_editor<RoomEditorDialog>([](RoomEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Új terem");
    EXPECT_EQ(editor.site->currentData().toString(), "site");
    EXPECT_EQ(editor.room_type->currentText(), "Tanterem");
    // A spin box always holds some number, so capacity_value() is what can say that no capacity
    // was given.
    EXPECT_FALSE(editor.capacity_value().has_value());
    EXPECT_EQ(editor.home_class->count(), 2) << "Nem osztályterem and K1";
    // Chooses K1 so that the change of site has something to undo.
    editor.home_class->setCurrentIndex(1);
    editor.site->setCurrentIndex(editor.site->findData("north"));
    EXPECT_EQ(editor.home_class->currentText(), "Nem osztályterem") << "K1 is not at the new site";
    EXPECT_EQ(editor.home_class->itemText(1), "K2");
    // The same index now means K2, because the list was refilled for "north". The home class has
    // to be chosen after the site, or the change would drop it again.
    editor.home_class->setCurrentIndex(1);
    editor.name->setText("Fizika labor");
    editor.code->setText("FL");
    // The editor offers "Labor" although no room has that type yet. The page's filter lists only
    // types in use and gains this one once the room is stored.
    editor.room_type->setCurrentIndex(editor.room_type->findData("Labor"));
    editor.capacity->setValue(24);
  });
  QSignalSpy changed(&page, &RoomsPage::changed);
  ASSERT_TRUE(page.create_room());
  EXPECT_EQ(changed.count(), 1);
  // The page selects the room it has just created, so the test can read it back without knowing
  // its id.
  const std::optional<Room> created = page.selected_item();
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->name, "Fizika labor");
  EXPECT_EQ(created->home_class_id, "k2");
  EXPECT_EQ(created->capacity, 24);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 4 terem");
  // Index 0 is the entry for all types; "Labor" then sorts before "Tanterem" and "Tornaterem".
  EXPECT_EQ(page.type_filter->findData("Labor"), 1) << "types are listed in plain text order";
}

TEST(RoomsPage, ARefusedWriteSaysWhyAndChangesNothing) {
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_room("r3"));
  // A full copy, so the comparison at the end would notice a change anywhere in the project and
  // not only in r3.
  const ProjectAggregate before = school.service->project();
  page.dialog_runner = submit_editor<RoomEditorDialog>([](RoomEditorDialog& editor) {
    // Once the blanks are trimmed and case is ignored, this is the name of the active room R1. The
    // room being edited is r3, so it does not merely collide with itself.
    editor.name->setText("  r1 ");
  });
  EXPECT_FALSE(page.edit_selected());
  EXPECT_EQ(page.notice->text(), "A terem nem módosítható: Már létezik aktív terem ezzel a névvel.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error");
  // last_error holds the bare reason; the notice puts the failed action in front of it.
  EXPECT_EQ(page.last_error, "Már létezik aktív terem ezzel a névvel.");
  EXPECT_EQ(school.service->project(), before);
}

TEST(RoomsPage, TheEditorChecksItsRequiredFields) {
  RoomPageSchool school;
  struct Case {
    QString name;
    QString code;
    bool site;
    QString message;
  };
  // Each case leaves out one field and fills the others, so the message can only come from that
  // field. Text made of blanks counts as missing. A new editor per case keeps an earlier error
  // from showing through.
  for (const Case& test : {Case{"  ", "X", true, "Add meg a terem nevét."}, Case{"X", " ", true, "Add meg a terem rövidítését."},
                           Case{"X", "X", false, "Válassz feladatellátási helyet."}}) {
    RoomEditorDialog editor(school.data());
    editor.name->setText(test.name);
    editor.code->setText(test.code);
    // A new editor starts with a site already chosen, so the choice has to be removed. Index -1
    // leaves a combo box with no current entry.
    if (!test.site) editor.site->setCurrentIndex(-1);
    editor.validate();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.error->text(), test.message);
    // The editor is never shown here, so isVisible() would be false even with an error set.
    EXPECT_FALSE(editor.error->isHidden());
  }
}

TEST(RoomsPage, ACopyKeepsTheRoomsFactsButNoHomeClass) {
  install_application_theme();
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_room("r1"));
  page.dialog_runner = submit_editor<RoomEditorDialog>([](RoomEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Terem másolatának létrehozása");
    // The suffix keeps the copy from being refused, since an active room named R1 already exists.
    EXPECT_EQ(editor.name->text(), "R1 másolata");
    EXPECT_EQ(editor.code->text(), "r1-M");
    EXPECT_EQ(editor.home_class->currentText(), "Nem osztályterem");
    EXPECT_EQ(editor.room_type->currentText(), "Tanterem");
    EXPECT_EQ(editor.capacity_value(), 30);
    EXPECT_EQ(editor.notes->text(), "Vetítővel");
    EXPECT_EQ(editor.status->currentText(), "Aktív");
  });
  // The lambda only checks and changes nothing, so the copy is stored with the values the editor
  // offered.
  ASSERT_TRUE(page.copy_selected());
  EXPECT_EQ(page.selected_item()->name, "R1 másolata");
  EXPECT_EQ(school.room("r1").home_class_id, "k1") << "the source keeps its home class";
}

TEST(RoomsPage, EditingARoomWithoutATypeKeepsItWithoutOne) {
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_room("r2"));
  page.dialog_runner = submit_editor<RoomEditorDialog>([](RoomEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Terem szerkesztése");
    // r2's own record says "site", but its assignment to "north" wins, as it does in the table.
    EXPECT_EQ(editor.site->currentData().toString(), "north") << "the effective site is preselected";
    // A new room starts with "Tanterem". An existing room without a type must not get that
    // default, or saving only a new capacity would write a type as well.
    EXPECT_EQ(editor.room_type->currentText(), "Nincs megadva");
    editor.capacity->setValue(12);
  });
  ASSERT_TRUE(page.edit_selected());
  EXPECT_EQ(school.room("r2").capacity, 12);
  EXPECT_EQ(school.room("r2").room_type, "") << "an edit of the capacity gives the room no type";
}

TEST(RoomsPage, AStoredTypeOutsideTheListIsOfferedAndKept) {
  RoomPageSchool school;
  school.school.project.rooms.mutable_at("r3").room_type = "Uszoda";
  // The session already exists with the old type, so the changed project needs a new start()
  // before the editor can see it.
  school.start();
  RoomEditorDialog editor(school.data(), nullptr, school.room("r3"));
  // "Uszoda" is one of the six. A combo box can only hold a value that has an entry, so the stored
  // type has to be added to the list to survive an edit.
  EXPECT_EQ(editor.room_type->count(), 6);
  EXPECT_EQ(editor.room_type->currentData().toString(), "Uszoda");
}

TEST(RoomsPage, SafeDeleteRespectsReferencesAndRefusalsShowAsRefusals) {
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_room("r1"));
  // r1 is referenced twice, as the home room of k1 and by the card c1.
  EXPECT_FALSE(page.details_panel->delete_button->isEnabled());
  // A transient information notice first: a refusal after it must not look like it or vanish.
  page.dialog_runner = [](QDialog&) { return true; };
  ASSERT_TRUE(page.open_availability());
  EXPECT_EQ(page.notice->property("tone").toString(), "info");
  // Called directly, past the disabled button, so the refusal has to come from the action itself.
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(), "Kapcsolt órakártya miatt használd az inaktiválást.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error");
  EXPECT_FALSE(page.notice->transient());
  EXPECT_TRUE(school.service->project().rooms.contains("r1"));

  ASSERT_TRUE(page.safe_delete_selected()) << "a referenced active room is deactivated";
  EXPECT_FALSE(school.room("r1").active);
  // Selecting r1 again shows that an inactive room is still listed and makes sure the next call
  // acts on it. Deactivation was the only step open to a referenced room, so the second attempt is
  // refused.
  ASSERT_TRUE(page.select_room("r1"));
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_EQ(page.notice->text(), "Osztályterem- vagy órakártya-kapcsolat miatt a terem nem törölhető.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error");
  EXPECT_TRUE(school.service->project().rooms.contains("r1"));

  ASSERT_TRUE(page.select_room("r3"));
  EXPECT_TRUE(page.details_panel->delete_button->isEnabled());
  // r3 has no home class and no card, so it is removed at once without being deactivated first. Of
  // the three rooms, r2 and the inactive r1 remain, which gives the count of 2.
  ASSERT_TRUE(page.safe_delete_selected()) << "an unreferenced room is deleted";
  EXPECT_FALSE(school.service->project().rooms.contains("r3"));
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 terem");
}

TEST(RoomsPage, AnUnchangedAvailabilityPushesNoStepAndAChangedOneIsOneStep) {
  RoomPageSchool school;
  RoomsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_room("r3"));
  // The baseline for the three rounds below: accepted without a change, accepted with one, and
  // rejected.
  const int steps = school.session->commands().undo_stack().count();
  QSignalSpy changed(&page, &RoomsPage::changed);
  // Returning true acts as accepting the dialog. The type check here is also what the static_cast
  // in the next runner relies on.
  page.dialog_runner = [](QDialog& dialog) {
    EXPECT_NE(dynamic_cast<RoomAvailabilityDialog*>(&dialog), nullptr);
    return true;
  };
  ASSERT_TRUE(page.open_availability());
  EXPECT_EQ(page.notice->text(), "A terem elérhetősége nem változott.");
  EXPECT_EQ(page.notice->property("tone").toString(), "info");
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
  EXPECT_EQ(changed.count(), 1) << "an accepted dialog counts as an action even when nothing changed";

  page.dialog_runner = [](QDialog& dialog) {
    // Marks the first lesson on the first day, so the payload differs from what is stored.
    static_cast<RoomAvailabilityDialog&>(dialog).matrix->toggle_cell(0, 0);
    return true;
  };
  ASSERT_TRUE(page.open_availability());
  EXPECT_EQ(page.notice->text(), "A terem elérhetősége frissült.");
  EXPECT_EQ(page.notice->property("tone").toString(), "success");
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps + 1);
  // undoText() names the command that the next undo would take back, so this also shows the new
  // step is on top.
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Terem elérhetőségének módosítása");
  EXPECT_TRUE(school.data().projects().project().timetable_rules.size() > 0);

  page.dialog_runner = [](QDialog&) { return false; };
  EXPECT_FALSE(page.open_availability()) << "a rejected dialog stores nothing";
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps + 1);
}

TEST(RoomsPage, WithoutASessionAvailabilityIsOffAndFiltersHideRows) {
  RoomPageSchool school;
  // The page still gets its data service from a live session, but is handed no session of its own.
  // Availability needs one, while the list, the selection and the filters do not.
  RoomsPage page(&school.data(), nullptr, false);
  ASSERT_TRUE(page.select_room("r2"));
  EXPECT_FALSE(page.details_panel->manage_button->isEnabled());
  EXPECT_FALSE(page.open_availability());
  // This hides r2, the selected room. The selection moves to r3, the one row left, and the footer
  // switches from the total to hits out of the total.
  page.type_filter->setCurrentIndex(page.type_filter->findData("Tornaterem"));
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 1 / 3 terem");
  EXPECT_EQ(page.selected_id(), "r3");
  // A failed selection leaves the current one in place instead of clearing it.
  EXPECT_FALSE(page.select_room("r1")) << "a room hidden by the filters is not selected";
  EXPECT_EQ(page.selected_id(), "r3");
  // The type filter is still set, so the search narrows a single row down to none. The same
  // empty-state widget serves this case and a project without rooms, and only its texts tell them
  // apart.
  page.search->setText("nincs ilyen");
  EXPECT_EQ(page.table_stack->currentWidget(), page.empty_state);
  EXPECT_NE(page.empty_state->title->text(), "Még nincs terem") << "the project has rooms; the search hides them";
}

TEST(RoomsPage, AProjectWithoutRoomsShowsItsEmptyState) {
  RoomPageSchool school;
  // The assignment of r2 and the card in r1 go together with the rooms, so that nothing in the
  // project refers to a room that is gone.
  school.school.project.rooms = {};
  school.school.project.room_site_assignments = {};
  school.school.project.lesson_cards = {};
  school.start();
  RoomsPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.table_stack->currentWidget(), page.empty_state);
  EXPECT_EQ(page.empty_state->title->text(), "Még nincs terem");
  EXPECT_FALSE(page.selected_id().has_value());
}

TEST(RoomsPage, PicturesOnADemonstrationSchool) {
  install_application_theme();
  BuiltDemoSchool demo(DEMO_CATALOG.front().filename);
  // Must come before the dereference below: the session is null when the demonstration project
  // could not be opened.
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  EditingSession& session = *demo.session;
  RoomsPage page(&session.commands().master_data_service(), &session, false);
  ASSERT_GT(page.model->rowCount(), 0);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // One width on each side of the 1366 limit: column 3, the home class, is shown at 1600 and
  // hidden at 1300.
  for (int width : {1600, 1300}) {
    page.resize(width, 900);
    page.apply_width_mode(width);
    EXPECT_EQ(page.table->isColumnHidden(3), width < 1366);
    // The filter bar learns of its new minimum one event turn after the page's layout ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.filters->width() >= page.filters->minimumSizeHint().width(); }, 5000));
    save_screenshot(page, QStringLiteral("rooms_page_%1").arg(width));
  }
  const std::optional<Room> room = page.selected_item();
  // The page has a selection without the test making one. The check has to stop the test here,
  // because room->id is read further down.
  ASSERT_TRUE(room.has_value());
  // Both dialogs live on the stack with the page as parent. They are declared after it and so
  // destroyed before it, which removes them from the page's children; otherwise the page would
  // delete them a second time.
  RoomEditorDialog editor(session.commands().master_data_service(), &page, room);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  save_screenshot(editor, "room_editor_dialog");
  // Hidden before the second dialog opens, so the two are not on screen together.
  editor.hide();
  RoomAvailabilityDialog availability(session.commands(), room->id, &page);
  // The toggle gives the picture an edited cell. It stays inside the dialog, since nothing hands
  // its payload to the session afterwards.
  availability.matrix->toggle_cell(0, 0);
  availability.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&availability));
  save_screenshot(availability, "room_availability_dialog_demo_school");
}

}  // namespace
}  // namespace zorvek::testing
