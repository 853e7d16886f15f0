// The teachers page over a session school: loads, search, the writes that land and the ones
// that are refused, and the availability dialog's save through the session.
#include "application/editing/master_data_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_navigation.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/teacher_availability_dialog.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/data/teacher_table_model.h"
#include "ui/data/teachers_page.h"
#include "ui/rules/availability_matrix.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// T1 teaches one lesson (referenced), T2 nothing.
struct PageSchool : SessionSchool {
  // The card and the specialty are written straight into the project before open(), so they are
  // part of the starting state and not edits of the session.
  PageSchool() {
    school.add_card("c1", {.teacher = "t1"});
    school.project.teachers.mutable_at("t2").specialty = "Rajz";
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

TEST(TeacherTableModel, TheLoadColumnShowsPlacedAndWeeklyHours) {
  TeacherTableModel model;
  // Loads are counted in half units: 44 placed units read as 22 hours and 45 in total as 22,5.
  // Teacher "b" has no load entry at all, which is the case for the dashes below.
  model.set_teachers({Teacher{.id = "a", .name = "Anna"}, Teacher{.id = "b", .name = "Béla", .active = false}},
                     {{"a", TeacherLoad{.placed_half_units = 44, .total_half_units = 45}}});
  const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model.index(row, column).data(role); };
  EXPECT_EQ(cell(0, 2).toString(), "22 / 22,5");
  EXPECT_EQ(cell(0, 2, Qt::ToolTipRole).toString(), "22 óra elhelyezve a heti 22,5 órából.");
  EXPECT_EQ(cell(1, 2).toString(), "—");
  EXPECT_EQ(cell(1, 2, Qt::ToolTipRole).toString(), "Nincs órakártyája.");
  EXPECT_EQ(cell(1, 1).toString(), "—");
  EXPECT_EQ(cell(1, 3).toString(), "Inaktív");
  // The user role carries the active flag as a bool, so code need not compare the translated
  // status word.
  EXPECT_EQ(cell(1, 3, Qt::UserRole).toBool(), false);
  // The name cell speaks for the whole row: name, specialty or its absence, load and status.
  EXPECT_EQ(cell(0, 0, Qt::AccessibleTextRole).toString(),
            "Anna; nincs szak megadva; 22 óra elhelyezve a heti 22,5 órából. aktív");
  EXPECT_EQ(cell(0, 4, Qt::AccessibleTextRole).toString(), "Anna sor műveletei");
  // Sorting uses the total in half units, 45, and not the placed 44 or the displayed text. A
  // teacher without a load sorts as 0.
  EXPECT_EQ(cell(0, 2, TeacherTableModel::SortRole).toInt(), 45);
  EXPECT_EQ(cell(1, 2, TeacherTableModel::SortRole).toInt(), 0);
}

TEST(TeachersPage, SearchNarrowsTheListAndTheCount) {
  PageSchool school;
  TeachersPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 2 fő");
  // A teacher is selected from the start, without any call to select_teacher().
  EXPECT_EQ(page.selected_teacher_id(), "t1");
  EXPECT_EQ(page.details_toggle->text(), "Részletek (1)");
  // The search drops outer blanks and ignores case, so this finds T2 through the specialty "Rajz".
  page.search->setText("  rajz ");
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 1 / 2 fő");
  EXPECT_EQ(page.selected_teacher_id(), "t2") << "the selection moves to the first match";
  EXPECT_FALSE(page.select_teacher("t1")) << "a hidden teacher cannot be selected";
  page.search->setText("nincs ilyen");
  // The cast gives both sides of the comparison the same pointer type.
  EXPECT_EQ(page.table_stack->currentWidget(), static_cast<QWidget*>(page.empty_state));
  // With no match left the selection is empty, and the count also disappears from the details
  // button.
  EXPECT_EQ(page.selected_teacher_id(), std::nullopt);
  EXPECT_EQ(page.details_toggle->text(), "Részletek");
}

TEST(TeachersPage, ARefusedCreateChangesNothingAndSaysWhy) {
  PageSchool school;
  TeachersPage page(&school.data(), school.session.get(), false);
  const auto before = school.service->project().teachers;
  // The runner stands in for showing the dialog, and its result says whether the dialog was
  // accepted. It gets a plain QDialog, and the static_cast is unchecked, so this runner fits only
  // actions that open the teacher editor.
  page.dialog_runner = [](QDialog& dialog) {
    static_cast<TeacherEditDialog&>(dialog).name->setText("T1");
    return true;
  };
  EXPECT_FALSE(page.create_teacher());
  EXPECT_EQ(school.service->project().teachers, before);
  // last_error holds the bare reason, while the notice puts a sentence in front of it.
  EXPECT_EQ(page.notice->text(), "A tanár nem hozható létre: " + page.last_error);
  EXPECT_FALSE(page.last_error.isEmpty());
  // Connected after the refused attempt, so the count of 1 belongs to the successful create alone.
  int changes = 0;
  QObject::connect(&page, &TeachersPage::changed, [&] { ++changes; });
  page.dialog_runner = [](QDialog& dialog) {
    static_cast<TeacherEditDialog&>(dialog).name->setText("Új Tanár");
    return true;
  };
  EXPECT_TRUE(page.create_teacher());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(page.notice->isHidden()) << "a success clears the earlier failure";
  // Stops the test if nothing is selected, since the next line dereferences the result.
  ASSERT_TRUE(page.selected_teacher());
  EXPECT_EQ(page.selected_teacher()->name, "Új Tanár");
}

TEST(TeachersPage, DeletionIsRefusedForAReferencedTeacher) {
  PageSchool school;
  TeachersPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_teacher("t1"));
  // delete_selected() has no fallback: a referenced teacher is refused and stays as it was.
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(),
            "A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, ezért nem törölhető véglegesen. Használd az "
            "Inaktiválás műveletet.");
  EXPECT_TRUE(school.service->project().teachers.contains("t1"));
  ASSERT_TRUE(page.select_teacher("t2"));
  // safe_delete_selected() has three outcomes, met here in turn: an unreferenced teacher is
  // deleted, a referenced active one is deactivated, and a referenced inactive one is refused.
  EXPECT_TRUE(page.safe_delete_selected()) << "an unreferenced teacher is deleted";
  EXPECT_FALSE(school.service->project().teachers.contains("t2"));
  // The selection has moved to the remaining teacher, and the next call relies on that to act on
  // t1.
  EXPECT_EQ(page.selected_teacher_id(), "t1");
  EXPECT_TRUE(page.safe_delete_selected()) << "a referenced active teacher is deactivated";
  EXPECT_FALSE(school.service->project().teachers.at("t1").active);
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_TRUE(page.notice->text().startsWith("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, és már inaktív."));
}

TEST(TeachersPage, AvailabilitySavesThroughTheSessionAsOneUndoableStep) {
  PageSchool school;
  TeachersPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_teacher("t1"));
  // Accepts the dialog without touching it, which is the case of a save that changes nothing.
  page.dialog_runner = [](QDialog&) { return true; };
  const int steps = school.session->commands().undo_stack().count();
  // True even though nothing was written: an unchanged save is a success with an informative
  // notice and not a failure.
  EXPECT_TRUE(page.open_availability());
  EXPECT_EQ(page.notice->text(), "A tanári beállítások nem változtak.");
  EXPECT_EQ(page.notice->property("tone").toString(), "info");
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
  // A copy of the rules from before the change, which the undo has to restore exactly.
  const auto before = school.service->project().timetable_rules;
  page.dialog_runner = [](QDialog& dialog) {
    // Toggling one cell is enough to make the save differ from the stored settings and so push a
    // step.
    static_cast<TeacherAvailabilityDialog&>(dialog).matrix->toggle_cell(0, 0);
    return true;
  };
  EXPECT_TRUE(page.open_availability());
  EXPECT_EQ(page.notice->text(), "A tanári elérhetőség és terhelési korlátok frissültek.");
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Tanári elérhetőség módosítása");
  school.session->commands().undo_stack().undo();
  EXPECT_EQ(school.service->project().timetable_rules, before);
  page.dialog_runner = [](QDialog&) { return false; };
  EXPECT_FALSE(page.open_availability()) << "a cancelled dialog writes nothing";
  // Without a session there is nothing to save through, so the action is refused and its button in
  // the details panel is disabled.
  TeachersPage without_session(&school.data(), nullptr, false);
  EXPECT_FALSE(without_session.open_availability());
  EXPECT_FALSE(without_session.details_panel->manage_button->isEnabled());
}

TEST(TeachersPage, WidthModesAndScreenshots) {
  install_application_theme();
  PageSchool school;
  TeachersPage page(&school.data(), school.session.get(), false);
  // One width on each side of the limit of 1365: at 1600 the details button is hidden, at 1300 it
  // shows.
  for (const int width : {1600, 1300}) {
    page.resize(width, 800);
    // The mode is set by a direct call, so the check does not depend on when a resize event
    // arrives.
    page.apply_width_mode(width);
    page.show();
    EXPECT_EQ(page.details_toggle->isHidden(), width > 1365);
    save_screenshot(page, QStringLiteral("teachers_page_%1").arg(width));
  }
  // The boundary itself: 1366 is the first wide width and 1365 the last narrow one.
  page.apply_width_mode(1366);
  EXPECT_TRUE(page.details_toggle->isHidden());
  page.apply_width_mode(1365);
  EXPECT_FALSE(page.details_toggle->isHidden());
}

}  // namespace
}  // namespace zorvek::testing
