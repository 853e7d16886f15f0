// The control row over the session school: the view choices and the filters they emit, the
// collapsed state, the full view's selectors and the fitting of the row to the window width.
#include "ui/timetable/view_controls.h"

#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/grade_multi_select_field.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::SessionSchool;

// Classes 10.A, 9.A and K1 (grade 1), teachers T1, T2 and Éva; the row is configured from the
// session.
class ControlRow : public ::testing::Test {
 protected:
  // Only the project data is prepared here. The session and the row come into being in open(), so
  // a test can still change the school before calling it.
  void SetUp() override {
    // The ids differ from the shown names, so sorting is checked on the names and the filters on
    // the ids.
    for (const auto& [id, name] : {std::pair{"k10a", "10.A"}, {"k9a", "9.A"}}) {
      school().add_class(id);
      school().project.classes.mutable_at(id).name = name;
    }
    testing::put(school().project.teachers, Teacher{.id = "t3", .name = QStringLiteral("Éva")});
    // Teachers belong to the profile's scope through their cards.
    for (const char* teacher : {"t1", "t2", "t3"}) school().add_card(QStringLiteral("c-%1").arg(teacher), {.teacher = teacher});
  }

  // Call this after the last change to the school and before anything that uses the row, which is
  // null until then. The theme goes in first so that the row is built and measured with it.
  ViewControls& open(SettingsStore* store = nullptr) {
    testing::install_application_theme();
    fixture.open();
    row = std::make_unique<ViewControls>(store);
    row->configure(session().commands().project(), session().grid());
    return *row;
  }

  // Records the row's view and filter signals in the order they come.
  void record() {
    // Both signals write into one list, which is how a test can check that the filters come before
    // the view. QMap iterates in key order, so the text is stable, and empty values are dropped:
    // cleared filters read as "filters:" with nothing after it. Call this after open(), since it
    // connects to the row and should not catch what configuring emits.
    QObject::connect(row.get(), &ViewControls::filtersChanged, row.get(), [this](const QMap<QString, QString>& filters) {
      QStringList set;
      for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (!it.value().isEmpty()) set << it.key() + "=" + it.value();
      }
      events << "filters:" + set.join(",");
    });
    QObject::connect(row.get(), &ViewControls::primaryViewChanged, row.get(),
                     [this](const QString& type, const QString& id) { events << "view:" + type + "," + id; });
  }

  void select_view_type(const QString& type) {
    // Choosing the type that is already current leaves the index as it is, so nothing is emitted.
    // An unknown type gives index -1 and would clear the choice.
    row->view_type_combo->setCurrentIndex(row->view_type_combo->findData(type));
  }

  EditingSession& session() { return *fixture.session; }
  testing::CheckProject& school() { return fixture.school; }

  SessionSchool fixture;
  // Declared after the fixture, so the row is destroyed before the session whose project and grid
  // it was configured with.
  std::unique_ptr<ViewControls> row;
  QStringList events;
};

TEST_F(ControlRow, EntitiesSortByTheHungarianNaturalKey) {
  open();
  select_view_type("class");
  const auto& options = row->target_selector->options();
  QStringList labels;
  for (const auto& [label, id] : options) labels << label;
  // Numbers compare by value: as plain text "10.A" would come before "9.A".
  EXPECT_EQ(labels, (QStringList{"9.A", "10.A", "K1"}));
  select_view_type("teacher");
  labels.clear();
  for (const auto& [label, id] : row->target_selector->options()) labels << label;
  // É sorts with E and so stands before T; by code point it would come after both other teachers.
  EXPECT_EQ(labels, (QStringList{"Éva", "T1", "T2"}));
}

TEST_F(ControlRow, TheFullViewOfATeachersKindClearsTheFiltersBeforeTheViewChanges) {
  open();
  record();
  select_view_type("teacher");
  // Switching the kind also picks an entity, the first of the sorted list, which is Éva with the
  // id t3.
  EXPECT_EQ(events, (QStringList{"filters:teacher_id=t3", "view:teacher,t3"}));
  events.clear();
  row->scope_selector()->button("all")->click();
  // The filter signal comes first and is empty, so a listener no longer filters on t3 when it is
  // told of the full view. The view signal carries no id, hence the trailing comma.
  EXPECT_EQ(events, (QStringList{"filters:", "view:all_teachers,"}));
  EXPECT_TRUE(row->target_selector->isHidden());
  EXPECT_TRUE(row->is_full_view());
  // The room button's text depends on the scope: many rooms here, one entity's room again at the
  // end of the test.
  EXPECT_EQ(row->room_button()->text(), "Termek kiosztása");
  // The active segment and the active kind change nothing.
  events.clear();
  row->scope_selector()->button("all")->click();
  // The kind tabs emit even when the checked one is clicked, so the row itself has to drop the
  // repeated choice.
  row->view_type_control()->button("teacher")->click();
  EXPECT_TRUE(events.isEmpty());
  // Back to one entity: the first teacher of the list, not the one shown before.
  select_view_type("all_teachers");
  row->scope_selector()->button("individual")->click();
  // The combo already stood on all_teachers, so selecting it again added no event; both entries
  // come from the click.
  EXPECT_EQ(events, (QStringList{"filters:teacher_id=t3", "view:teacher,t3"}));
  EXPECT_EQ(row->room_button()->text(), "Terem beállítása");
}

TEST_F(ControlRow, ASessionWithoutFiltersShowsTheLastFullViewType) {
  open();
  // With no filter in the session and no full view shown before, the row starts with the first
  // class in sorted order.
  EXPECT_EQ(row->view_type_combo->currentData().toString(), "class");
  EXPECT_EQ(row->target_selector->text(), "9.A");
  select_view_type("all_rooms");
  // Configuring again must not throw the user back to the class view: the session has no filter to
  // say otherwise, so the full view of rooms stays.
  row->configure(session().commands().project(), session().grid());
  EXPECT_EQ(row->view_type_combo->currentData().toString(), "all_rooms");
  // A session filter wins.
  session().grid().set_view_filters("k10a");
  row->configure(session().commands().project(), session().grid());
  EXPECT_EQ(row->view_type_combo->currentData().toString(), "class");
  // The entity combo and the target selector show the same choice, so both are checked after the
  // session filter has been taken over.
  EXPECT_EQ(row->entity_combo->currentData().toString(), "k10a");
  EXPECT_EQ(row->target_selector->toolTip(), "A nézet kiválasztott eleme: 10.A");
  // Picking the entity already viewed emits nothing.
  record();
  // The signal is emitted directly, in place of a pick in the popover, to test how the row
  // responds to it.
  emit row->target_selector->selectionChanged("k10a");
  EXPECT_TRUE(events.isEmpty());
  emit row->target_selector->selectionChanged("k9a");
  EXPECT_EQ(events, (QStringList{"filters:class_id=k9a", "view:class,k9a"}));
}

TEST_F(ControlRow, ACollapsedRowIsRememberedAndRestoredFromText) {
  testing::MemorySettings settings;
  // The value has to be stored before the row is built, because the constructor reads it.
  settings.values.insert(ControlRowFolding::COLLAPSED_KEY, QStringLiteral("True"));
  open(&settings);
  EXPECT_TRUE(row->folding().is_collapsed());
  EXPECT_EQ(row->height(), 0);
  EXPECT_TRUE(row->content()->isHidden());
  EXPECT_EQ(row->collapse_button->accessibleName(), "Órarendi vezérlősáv kinyitása");
  EXPECT_EQ(settings.values.value(ControlRowFolding::COLLAPSED_KEY).toString(), "True") << "reading writes nothing";
  // The toggle is what writes to the store: the text "True" gives way to a bool, and the height
  // goes from 0 to 48.
  row->folding().toggle_collapsed();
  EXPECT_FALSE(row->folding().is_collapsed());
  EXPECT_EQ(row->height(), 48);
  EXPECT_EQ(settings.values.value(ControlRowFolding::COLLAPSED_KEY), QVariant(false));
  for (const char* stored : {"1", "yes", "TRUE"}) {
    settings.values.insert(ControlRowFolding::COLLAPSED_KEY, QString::fromLatin1(stored));
    // A temporary row that was never configured is enough here, as the folded state is read during
    // construction.
    EXPECT_TRUE(ViewControls(&settings).folding().is_collapsed()) << stored;
  }
  // QVariant turns any text other than an empty one, "0" or "false" into true, so a plain toBool()
  // would read "no" as collapsed. The stored text has to be compared with the accepted words
  // instead.
  settings.values.insert(ControlRowFolding::COLLAPSED_KEY, QStringLiteral("no"));
  EXPECT_FALSE(ViewControls(&settings).folding().is_collapsed());
}

TEST_F(ControlRow, PeriodsShowWithTwoOrMoreAndColourRulesEmitOnlyForTheUser) {
  open();
  // The school starts with a single teaching period, which leaves nothing to choose between.
  EXPECT_TRUE(row->period_selector()->isHidden());
  QSignalSpy colours(row.get(), &ViewControls::colorBasisChanged);
  row->set_color_basis("teacher");
  // An unknown basis falls back to "auto" and does not keep the "teacher" set just before. Neither
  // call may emit, or applying a stored value would look like a choice of the user.
  row->set_color_basis("bogus");
  EXPECT_TRUE(colours.isEmpty());
  EXPECT_EQ(row->colour_selector()->currentData().toString(), "auto");
  // Changing the combo's index stands in for the user's choice and emits once, unlike the setter.
  row->colour_selector()->setCurrentIndex(row->colour_selector()->findData("subject"));
  ASSERT_EQ(colours.count(), 1);
  EXPECT_EQ(colours.front().front().toString(), "subject");
}

// Supplies the history and editor buttons that the row takes from outside. Create it after open()
// as a local of the test: locals go before the fixture releases the row, so a row that has become
// the parent of these buttons never tries to delete them.
struct InstalledActions {
  explicit InstalledActions(ViewControls& row)
      : undo("undo", "Visszavonás"), redo("redo", "Újra"), plan("Automatikus terv"), create("Új óra"),
        manage("Kezelés") {
    // The buttons are complete by now, since members are initialised before the constructor body
    // runs. The row gets plain pointers, so this object must outlive their use.
    row.install_history_buttons(&undo, &redo);
    row.install_editor_actions(&plan, &create, &manage);
  }
  IconButton undo;
  IconButton redo;
  SecondaryButton plan;
  SecondaryButton create;
  SecondaryButton manage;
};

TEST_F(ControlRow, TheFullViewCondensesBelowFifteenHundredPixels) {
  open();
  InstalledActions actions(*row);
  select_view_type("summary");
  // This passes a width to lay out for and does not resize the widget. 1499 is the last width
  // below the limit in the test's name.
  row->apply_width_mode(1499);
  EXPECT_TRUE(row->is_condensed());
  // Each wide selector has a compact counterpart, and exactly one of the two may be visible. Both
  // sides are checked so that neither a doubled nor a missing control goes unnoticed.
  EXPECT_FALSE(row->full_view_layout_choice().compact_layout_selector()->isHidden());
  EXPECT_FALSE(row->full_view_density_choice().compact_density_selector()->isHidden());
  EXPECT_TRUE(row->full_view_layout_choice().layout_selector()->isHidden());
  EXPECT_TRUE(row->full_view_density_choice().density_selector()->isHidden());
  EXPECT_TRUE(row->full_view_density_choice().chip()->isHidden());
  EXPECT_FALSE(row->row_actions().overflow_button()->isHidden());
  EXPECT_TRUE(actions.plan.isHidden());
  // Undo stays in the row when condensed, while the plan button gives way to the overflow menu.
  EXPECT_FALSE(actions.undo.isHidden());

  row->apply_width_mode(3000);  // wide enough for every control
  EXPECT_FALSE(row->is_condensed());
  EXPECT_FALSE(row->full_view_layout_choice().layout_selector()->isHidden());
  EXPECT_FALSE(row->full_view_density_choice().density_selector()->isHidden());
  EXPECT_FALSE(row->full_view_density_choice().chip()->isHidden());
  // The three are 9.A, 10.A and K1; the summary view counts classes.
  EXPECT_EQ(row->full_view_density_choice().chip()->text_label()->text(), "3 aktív osztály");
  EXPECT_FALSE(actions.plan.isHidden());
  EXPECT_TRUE(row->row_actions().overflow_button()->isHidden());
  // Even in the wide full view the plan button is an icon only, so its accessible name has to
  // carry the text.
  EXPECT_EQ(actions.plan.accessibleName(), "Automatikus terv");
  EXPECT_EQ(actions.plan.text(), "");

  // A wide row that does not fit condenses first, then shows icon-only kind tabs.
  const int needed = row->minimumSizeHint().width();
  // One pixel less than needed, for example 1799 for a need of 1800. The lower bound keeps the
  // width out of the range that condenses anyway, so the cause here is the lack of room.
  row->apply_width_mode(std::max(ControlRowFitting::WIDE_WIDTH, needed - 1));
  EXPECT_TRUE(row->is_condensed());
  row->apply_width_mode(ControlRowFitting::WIDE_WIDTH);
  // Whether the condensed row still overflows depends on the fonts of the machine, so icon-only
  // tabs are expected only when it does.
  if (row->minimumSizeHint().width() > ControlRowFitting::WIDE_WIDTH) {
    EXPECT_TRUE(row->view_type_control()->is_icon_only());
  }
  // Leaving the full view gives the tabs their labels back.
  select_view_type("class");
  EXPECT_FALSE(row->view_type_control()->is_icon_only());
  EXPECT_TRUE(row->full_view_density_choice().density_selector()->isHidden());
  EXPECT_TRUE(row->full_view_density_choice().compact_density_selector()->isHidden());
}

TEST_F(ControlRow, TheCompactWidthModeStartsAtOrBelow1365Pixels) {
  open();
  // The limit is inclusive: 1365 is compact and 1366 is not. This dynamic property is separate
  // from is_condensed(), which concerns the full view.
  row->apply_width_mode(1365);
  EXPECT_TRUE(row->property("compact").toBool());
  row->apply_width_mode(1366);
  EXPECT_FALSE(row->property("compact").toBool());
}

TEST_F(ControlRow, TheOverflowEntriesFollowTheirButtons) {
  open();
  InstalledActions actions(*row);
  row->apply_width_mode(1400);
  QSignalSpy clears(row.get(), &ViewControls::clearTimetableRequested);
  // The button is disabled before the menu is about to show, since the entries take over their
  // buttons' state at that moment.
  actions.create.setEnabled(false);
  // Emitting the signal by hand refreshes the entries without opening a popup, which would wait
  // for input.
  emit row->row_actions().overflow_menu()->aboutToShow();
  const QList<QAction*> entries = row->row_actions().overflow_menu()->actions();
  // The size is asserted because the indexes 1 and 3 below would otherwise reach past the end of a
  // shorter list.
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[1]->text(), "Új óra létrehozása");
  EXPECT_FALSE(entries[1]->isEnabled());
  EXPECT_TRUE(entries[3]->isEnabled());
  // A disabled action ignores trigger(), so the entry's enabled state is checked first. The last
  // entry asks for clearing the timetable through the row's own signal.
  entries[3]->trigger();
  EXPECT_EQ(clears.count(), 1);
}

TEST_F(ControlRow, LayoutAndDensityChoices) {
  open();
  // The layout and density choices belong to the full view, so the row has to be in it first.
  select_view_type("summary");
  QSignalSpy layouts(row.get(), &ViewControls::fullViewLayoutChanged);
  QSignalSpy densities(row.get(), &ViewControls::fullViewDensityChanged);
  row->full_view_layout_choice().layout_selector()->button("weekly")->click();
  EXPECT_TRUE(layouts.isEmpty()) << "the active layout segment emits nothing";
  row->full_view_layout_choice().layout_selector()->button("day_class")->click();
  ASSERT_EQ(layouts.count(), 1);
  EXPECT_EQ(layouts.front().front().toString(), "day_class");
  // The day_class layout brings in the grade field and in turn hides the kind tabs, their
  // separator and the chip.
  EXPECT_FALSE(row->full_view_layout_choice().grade_field()->isHidden());
  EXPECT_TRUE(row->view_type_control()->isHidden());
  EXPECT_TRUE(row->mode_separator()->isHidden());
  EXPECT_TRUE(row->full_view_density_choice().chip()->isHidden());
  // An unknown layout becomes "weekly", which also undoes the visibility changes of day_class.
  row->set_full_view_layout("anything");
  EXPECT_EQ(row->full_view_layout(), "weekly");
  EXPECT_TRUE(row->full_view_layout_choice().grade_field()->isHidden());
  EXPECT_FALSE(row->view_type_control()->isHidden());
  row->full_view_density_choice().density_selector()->button("detailed")->click();  // the active segment still emits
  row->set_full_view_density("overview");
  // An unknown density is ignored and "overview" stays, whereas an unknown layout falls back to
  // the default.
  row->set_full_view_density("bogus");
  EXPECT_EQ(row->full_view_density_choice().compact_density_selector()->currentData().toString(), "overview");
  // Only the click counts: the two setter calls emit nothing, even though the first of them
  // changes the density.
  ASSERT_EQ(densities.count(), 1);
  EXPECT_EQ(densities.front().front().toString(), "detailed");
}

TEST(GradeField, OneGradeAlwaysStaysChosenAndTheSummaryFollows) {
  GradeMultiSelectField field;
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: válassz…");
  // The held grade "11" is not offered, so the field falls back to the first grade offered rather
  // than to none.
  field.set_grades({{"9", "9. évfolyam"}, {"10", "10. évfolyam"}, {"other", "Egyéb évfolyam"}}, {"11"});
  EXPECT_EQ(field.selected_grade_ids(), QStringList{"9"}) << "unknown grades give the first";
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: 9.");
  EXPECT_EQ(field.toolTip(), "Megjelenő évfolyamok: 9. évfolyam");
  QSignalSpy changes(&field, &CheckableComboField::selectionChanged);
  field.set_selected_grade_ids({"9"});
  EXPECT_TRUE(changes.isEmpty()) << "setting emits nothing";
  // Choosing every grade offered gives the word for all instead of a count of three.
  field.set_selected_grade_ids({"9", "10", "other"});
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: összes");
  // Two of three grades are too many for a name and too few for "all", so the text gives the count
  // and the tooltip lists the names.
  field.set_selected_grade_ids({"10", "other"});
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: 2 kijelölve");
  EXPECT_EQ(field.toolTip(), "Megjelenő évfolyamok: 10. évfolyam, Egyéb évfolyam");
  field.set_selected_grade_ids({"other"});
  // This grade has no number to shorten to, so its whole label stands without the usual prefix.
  EXPECT_EQ(field.lineEdit()->text(), "Egyéb évfolyam");
  // With no grades on offer nothing can stay chosen, and the prompt returns.
  field.set_grades({}, {});
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: válassz…");
}

// Toggles a row of the popup as Space on the current row does.
void toggle(GradeMultiSelectField& field, int row) {
  // Row 0 is the row for all grades, so the first grade is row 1. The popup need not be open for
  // this.
  field.view()->setCurrentIndex(field.model()->index(row, 0));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  // sendEvent() delivers at once, so the caller can check the result on the next line without
  // running an event loop.
  QCoreApplication::sendEvent(field.view(), &space);
}

TEST(GradeField, TheUsersTogglesKeepOneGradeAndFollowTheAllRow) {
  GradeMultiSelectField field;
  field.set_grades({{"9", "9. évfolyam"}, {"10", "10. évfolyam"}}, {"10"});
  QSignalSpy changes(&field, &CheckableComboField::selectionChanged);
  toggle(field, 2);  // the only checked grade
  EXPECT_EQ(field.selected_grade_ids(), QStringList{"10"});
  EXPECT_TRUE(changes.isEmpty()) << "unchecking the last grade is refused";
  // Row 1 is grade 9. With it both grades are checked, so the all row checks itself too and its id
  // leads selected_ids().
  toggle(field, 1);
  EXPECT_EQ(field.selected_grade_ids(), (QStringList{"9", "10"}));
  EXPECT_EQ(field.lineEdit()->text(), "Évfolyam: összes");
  EXPECT_EQ(field.selected_ids().front(), GradeMultiSelectField::ALL_ID) << "checking every grade checks the all row";
  toggle(field, 0);  // unchecking the all row keeps the first grade
  EXPECT_EQ(field.selected_grade_ids(), QStringList{"9"});
  // Checking the all row again takes in every grade.
  toggle(field, 0);
  EXPECT_EQ(field.selected_grade_ids(), (QStringList{"9", "10"}));
  // Three of the four toggles above changed something; the refused one adds nothing, and the all
  // row counts as one change however many grades it switches.
  EXPECT_EQ(changes.count(), 3);
}

TEST_F(ControlRow, TheRowReportsGradeChangesOnceAndNormalisesStoredOnes) {
  open();
  select_view_type("summary");
  row->set_full_view_layout("day_class");
  // The grades offered are 1, 9 and 10, from the classes K1, 9.A and 10.A.
  EXPECT_EQ(row->full_view_grades(), QStringList{"1"}) << "the first grade when none was held";
  // No class is in grade 12, so the stored choice is replaced by the first grade and the field is
  // not left empty.
  row->set_full_view_grades({"12"});
  EXPECT_EQ(row->full_view_grades(), QStringList{"1"});
  QSignalSpy grades(row.get(), &ViewControls::fullViewGradesChanged);
  // After the all row and grade 1, row 2 is grade 9, which joins the grade already chosen.
  toggle(*row->full_view_layout_choice().grade_field(), 2);
  ASSERT_EQ(grades.count(), 1);
  EXPECT_EQ(grades.front().front().toStringList(), (QStringList{"1", "9"}));
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Saves pictures for a person to look at; it has no expectations of its own.
TEST_F(ControlRow, PicturesOfTheRowInBothScopes) {
  open();
  InstalledActions actions(*row);
  select_view_type("teacher");
  row->resize(1600, 48);
  row->apply_width_mode(1600);
  row->show();
  testing::save_screenshot(*row, QStringLiteral("control_row_individual"));
  select_view_type("all_teachers");
  testing::save_screenshot(*row, QStringLiteral("control_row_full_view"));
  // Condensing comes before the resize because a widget does not get narrower than its minimum
  // size, which the wide controls keep larger.
  row->apply_width_mode(1400);
  row->resize(1400, 48);
  testing::save_screenshot(*row, QStringLiteral("control_row_full_view_condensed"));
}

// On a full HD and on a 1366 px wide screen, in both scopes, the row fits the screen as soon as
// it is sized, no text of it is cut off and no buttons overlap (the colour choice keeps "Szín:
// automatikus" whole).
TEST_F(ControlRow, ReadableInBothScopesOnBothScreens) {
  open();
  InstalledActions actions(*row);
  row->show();
  for (const char* view_type : {"teacher", "all_teachers"}) {
    select_view_type(view_type);
    testing::check_page_at_screen_sizes(*row, QStringLiteral("control_row_%1").arg(QString::fromLatin1(view_type)),
                                        [this, view_type](QSize screen) {
                                          // The controls are fitted first and the widget resized
                                          // after, so that the new minimum width already applies
                                          // when the size is set.
                                          row->apply_width_mode(screen.width());
                                          row->resize(screen.width(), 48);
                                          // If the row's minimum were larger than the screen,
                                          // resize() would stop at that minimum and the widths
                                          // would differ.
                                          EXPECT_EQ(row->width(), screen.width())
                                              << view_type << ": the row needs more than the screen";
                                        });
  }
}

// A school year of two teaching periods ("I. félév", "II. félév", as the new-project wizard
// sets it up) adds the period choice to the row: on both screens and in both scopes the kind
// tabs still show their whole labels ("Osztály", not "Os…ly") and nothing else is cut.
TEST_F(ControlRow, ReadableWithTwoTeachingPeriodsOnBothScreens) {
  ASSERT_FALSE(school().project.teaching_periods.empty());
  // A copy, so the second period takes over the remaining fields of the first and only its id,
  // name and order need changing.
  TeachingPeriod second = school().project.teaching_periods.begin()->second;
  // The first period is renamed while the copy still holds its id; once the copy has the new id,
  // this lookup would no longer find it.
  school().project.teaching_periods.mutable_at(second.id).name = QStringLiteral("I. félév");
  second.id = QStringLiteral("period-2");
  second.name = QStringLiteral("II. félév");
  // The higher order puts the second half-year after the first.
  second.sort_order += 1;
  testing::put(school().project.teaching_periods, second);
  // Opened only now, because the row takes its periods from the project when it is configured.
  open();
  InstalledActions actions(*row);
  row->show();
  // If the period choice were hidden, the checks below would pass without testing the fuller row,
  // so the test stops here.
  ASSERT_FALSE(row->period_selector()->isHidden());
  // The class view joins the two kinds of the previous test.
  for (const char* view_type : {"class", "teacher", "all_teachers"}) {
    select_view_type(view_type);
    testing::check_page_at_screen_sizes(*row, QStringLiteral("control_row_two_periods_%1").arg(QString::fromLatin1(view_type)),
                                        [this, view_type](QSize screen) {
                                          row->apply_width_mode(screen.width());
                                          row->resize(screen.width(), 48);
                                          EXPECT_EQ(row->width(), screen.width())
                                              << view_type << ": the row needs more than the screen";
                                        });
  }
}

}  // namespace
}  // namespace zorvek
