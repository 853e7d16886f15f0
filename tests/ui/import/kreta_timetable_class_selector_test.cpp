// The class multi-select of the timetable import: rows, search, grades, suggestion, the
// selection signal and the column reflow.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/kreta_timetable_class_selector.h"
#include "ui/import/kreta_timetable_import_state.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace zorvek::testing {
namespace {

// Builds class items in memory, loads them into a KretaTimetableClassSelector and checks what its
// accessors, child widgets and selectionChanged signal report. Input goes in through the setters
// or through the child widgets, so both paths are held to the same rules. The tests that measure
// pixels or columns install the theme and then size the selector with show_with_viewport, in that
// order; most others never show it and ask isHidden(), since isVisible() is false for each child
// of an unshown window. Every test makes its own selector, while the theme is shared by the whole
// process.
KretaClassItem item(const QString& name, const QString& supporting = {}, bool active = true) {
  // The grade is derived from the name: "9.A" gets 9, while "9A" gets none because no full stop or
  // blank follows the digit.
  return {.id = name, .label = name, .supporting_text = supporting, .grade = timetable_class_grade(name), .active = active};
}

// Expected lists in the tests follow this order, because selected_ids() answers in item order.
// 11.A is the one inactive class and the one class of its grade, and 9.A alone has a supporting
// text, so a match on that text can come from no other row.
std::vector<KretaClassItem> school_items() {
  return {item(QStringLiteral("9.A"), QStringLiteral("Kiss Anna osztálya")), item(QStringLiteral("9.B")),
          item(QStringLiteral("10.A")), item(QStringLiteral("10.B")), item(QStringLiteral("11.A"), {}, false)};
}

// A viewport width that holds three columns and that the themed selector can take.
constexpr int THREE_COLUMN_VIEWPORT = 400;

// A shown selector whose scroll viewport is `viewport_width` px wide. The tests that measure it
// install the program's look first rather than leave it to whichever test of the process ran
// before: without it the controls are narrower and the selector takes widths the program never
// shows.
void show_with_viewport(KretaTimetableClassSelector& selector, int viewport_width) {
  // A provisional size, needed only to get a laid-out viewport to measure. For a wanted 400 px the
  // selector is first 440 px wide; if the viewport then measured 410 px, the sides would be 30 px
  // and the final width 430 px.
  selector.resize(viewport_width + 40, 420);
  selector.show();
  // A failed ASSERT leaves this helper but not the test that called it, and it needs a function
  // that returns void.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
  // Pending layout work has to run first, or the viewport would still report the width it had
  // before the resize.
  QApplication::processEvents();
  // The frame, its border and margins take the same width whatever the selector's width.
  const int sides = selector.width() - selector.scroll->viewport()->width();
  selector.resize(viewport_width + sides, 420);
  QApplication::processEvents();
  // Catches sides that differ between the two sizes, for example by a scroll bar that comes or
  // goes.
  ASSERT_EQ(selector.scroll->viewport()->width(), viewport_width);
}

// The grid columns that hold at least one shown row.
int used_columns(const KretaTimetableClassSelector& selector) {
  // A set, because the rows below each other share a column and it must count once.
  std::set<int> columns;
  // Walks whatever the grid holds and takes the starting column of each entry, so an entry that
  // spans three columns adds one. The callers use it with an unfiltered list.
  for (int index = 0; index < selector.rows_layout->count(); ++index) {
    int row = 0;
    int column = 0;
    int row_span = 0;
    int column_span = 0;
    selector.rows_layout->getItemPosition(index, &row, &column, &row_span, &column_span);
    columns.insert(column);
  }
  return static_cast<int>(columns.size());
}

// Reads the rows' own hidden flags, so it also works on a selector that was never shown. Each
// entry needs a row in the selector, as the pointer is used without a check; the answer keeps the
// order of `items`.
QStringList shown_rows(const KretaTimetableClassSelector& selector, const std::vector<KretaClassItem>& items) {
  QStringList shown;
  for (const KretaClassItem& entry : items) {
    if (!selector.row(entry.id)->isHidden()) shown.append(entry.id);
  }
  return shown;
}

TEST(TimetableClassSelector, InactiveClassesAreShownDisabledAndNeverSelected) {
  KretaTimetableClassSelector selector;
  QSignalSpy changes(&selector, &KretaTimetableClassSelector::selectionChanged);
  // The preselection names the inactive 11.A on purpose: it is dropped, and 9.A beside it is still
  // taken.
  selector.set_items(school_items(), {QStringLiteral("9.A"), QStringLiteral("11.A")});
  // The spy was connected before the items were loaded, so zero shows that loading with a
  // preselection is silent.
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("9.A")});
  EXPECT_FALSE(selector.row(QStringLiteral("11.A"))->isEnabled());

  // Replaces the selection rather than adding to it: 9.A goes, 10.B comes, and 11.A is dropped
  // again.
  selector.set_selected_ids({QStringLiteral("11.A"), QStringLiteral("10.B")});
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("10.B")});
  // Grade 11 has no active class, so there is nothing to add, and the selection made before must
  // survive.
  selector.select_grade(11);
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("10.B")});
  // One id belongs to a disabled row and the other to no row. With nothing left to suggest, the
  // button hides as well.
  selector.set_suggested_ids({QStringLiteral("11.A"), QStringLiteral("12.C")});
  EXPECT_TRUE(selector.suggested_ids().isEmpty());
  EXPECT_TRUE(selector.apply_suggested->isHidden());
}

TEST(TimetableClassSelector, EverySetterEmitsOnceAndLoadingItemsNever) {
  KretaTimetableClassSelector selector;
  selector.set_items(school_items(), {QStringLiteral("9.B")});
  QSignalSpy changes(&selector, &KretaTimetableClassSelector::selectionChanged);
  // The selection is the same as before and the signal still comes: it reports the call, not a
  // difference.
  selector.set_selected_ids({QStringLiteral("9.B")});
  EXPECT_EQ(changes.count(), 1);
  // Four rows change here, 9.B off and three others on, yet listeners hear of it once, after the
  // whole replacement.
  selector.set_selected_ids({QStringLiteral("9.A"), QStringLiteral("10.A"), QStringLiteral("10.B")});
  EXPECT_EQ(changes.count(), 2);
  // Loading changes the selection without a signal, so code that loads items has to read
  // selected_ids() itself.
  selector.set_items(school_items(), {QStringLiteral("10.A")});
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("10.A")});
  // A user's click toggles one row and emits once.
  selector.row(QStringLiteral("9.B"))->checkbox->click();
  EXPECT_EQ(changes.count(), 3);
  // 9.B was ticked last but is listed first, in item order.
  EXPECT_EQ(selector.selected_ids(), (QStringList{QStringLiteral("9.B"), QStringLiteral("10.A")}));
}

TEST(TimetableClassSelector, ClickingTheRowTextTogglesItsBoxButNotOnADisabledRow) {
  install_application_theme();
  KretaTimetableClassSelector selector;
  selector.set_items(school_items());
  show_with_viewport(selector, THREE_COLUMN_VIEWPORT);
  QSignalSpy changes(&selector, &KretaTimetableClassSelector::selectionChanged);
  KretaClassRow* row = selector.row(QStringLiteral("9.B"));
  // The label's geometry is in the coordinates of the row, and the event is sent to the row
  // itself. The row must be laid out for the point to fall on the text, which is why the selector
  // is shown first.
  QTest::mouseClick(row, Qt::LeftButton, {}, row->label->geometry().center());
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("9.B")});
  // The row mirrors the state of its box in a property, which has to change together with the
  // tick.
  EXPECT_TRUE(row->property("checked").toBool());
  EXPECT_EQ(changes.count(), 1);
  KretaClassRow* inactive = selector.row(QStringLiteral("11.A"));
  QTest::mouseClick(inactive, Qt::LeftButton, {}, inactive->label->geometry().center());
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("9.B")});
}

TEST(TimetableClassSelector, SearchIgnoresCaseAndOuterBlanksAndReadsTheSupportingText) {
  KretaTimetableClassSelector selector;
  const std::vector<KretaClassItem> items = school_items();
  // 10.B is ticked up front so that the second search, which hides it, can show that filtering
  // leaves the selection alone.
  selector.set_items(items, {QStringLiteral("10.B")});
  // The blanks around the text are dropped and the rest is compared without case, so "10.b" finds
  // "10.B".
  selector.search->setText(QStringLiteral("  10.b "));
  EXPECT_EQ(shown_rows(selector, items), QStringList{QStringLiteral("10.B")});
  // "KISS" is in no label; it matches "Kiss Anna osztálya", the supporting text of 9.A.
  selector.search->setText(QStringLiteral("KISS"));
  EXPECT_EQ(shown_rows(selector, items), QStringList{QStringLiteral("9.A")});
  // A hidden row keeps its tick.
  EXPECT_EQ(selector.selected_ids(), QStringList{QStringLiteral("10.B")});
  EXPECT_TRUE(selector.empty_label->isHidden());
}

TEST(TimetableClassSelector, AGradeNarrowsTheListAndAddsAllItsClassesWhateverTheSearch) {
  KretaTimetableClassSelector selector;
  const std::vector<KretaClassItem> items = school_items();
  selector.set_items(items, {QStringLiteral("9.A")});
  ASSERT_FALSE(selector.grade_filter->isHidden());
  // Entry 0 stands for every grade and the grades follow in ascending order, so 9 is entry 1 and
  // 10 is entry 2.
  EXPECT_EQ(selector.grade_filter->itemText(0), "Minden évfolyam");
  EXPECT_EQ(selector.grade_filter->itemText(2), "10. évfolyam");
  // Without a chosen grade there is nothing definite to add, so the button stays off.
  EXPECT_FALSE(selector.add_grade->isEnabled());

  // Looks the entry up by its data, the grade as a number, which does not depend on its position
  // or wording.
  selector.grade_filter->setCurrentIndex(selector.grade_filter->findData(10));
  EXPECT_TRUE(selector.add_grade->isEnabled());
  selector.search->setText(QStringLiteral("10.a"));
  EXPECT_EQ(shown_rows(selector, items), QStringList{QStringLiteral("10.A")});
  QSignalSpy changes(&selector, &KretaTimetableClassSelector::selectionChanged);
  // The search hides 10.B at this moment. The button still adds it with 10.A, and 9.A of another
  // grade stays ticked.
  selector.add_grade->click();
  EXPECT_EQ(selector.selected_ids(), (QStringList{QStringLiteral("9.A"), QStringLiteral("10.A"), QStringLiteral("10.B")}));
  EXPECT_EQ(changes.count(), 1);

  // The grade choice survives new items that still have the grade.
  selector.set_items(items);
  EXPECT_EQ(selector.grade_filter->currentData(), QVariant(10));
}

TEST(TimetableClassSelector, ItemsWithoutGradesHideTheGradeControls) {
  KretaTimetableClassSelector selector;
  // Neither name yields a grade: the first starts with a letter, and "9A" has no full stop or
  // blank after its digit.
  selector.set_items({item(QStringLiteral("Nyelvi előkészítő")), item(QStringLiteral("9A"))});
  EXPECT_TRUE(selector.grade_filter->isHidden());
  EXPECT_TRUE(selector.add_grade->isHidden());
}

TEST(TimetableClassSelector, TakingTheSuggestionReplacesTheSelection) {
  KretaTimetableClassSelector selector;
  selector.set_items(school_items(), {QStringLiteral("10.A")});
  // The repeated 9.B is kept once. The suggestion keeps the order it was given in, unlike the
  // selection, which follows the items.
  selector.set_suggested_ids({QStringLiteral("9.B"), QStringLiteral("9.A"), QStringLiteral("9.B")});
  EXPECT_EQ(selector.suggested_ids(), (QStringList{QStringLiteral("9.B"), QStringLiteral("9.A")}));
  ASSERT_FALSE(selector.apply_suggested->isHidden());
  // 10.A was ticked and is not suggested, so its absence afterwards tells replacing from adding.
  selector.apply_suggested->click();
  EXPECT_EQ(selector.selected_ids(), (QStringList{QStringLiteral("9.A"), QStringLiteral("9.B")}));
  // New items keep only the part of the suggestion that still names an enabled row.
  selector.set_items({item(QStringLiteral("9.A"), {}, false), item(QStringLiteral("9.B"))});
  EXPECT_EQ(selector.suggested_ids(), QStringList{QStringLiteral("9.B")});
}

TEST(TimetableClassSelector, ClearingEmptiesTheSelectionAndDisablesTheClearButton) {
  KretaTimetableClassSelector selector;
  selector.set_items(school_items(), {QStringLiteral("9.A"), QStringLiteral("9.B")});
  EXPECT_EQ(selector.selected_count->text(), "2 osztály kiválasztva");
  EXPECT_TRUE(selector.clear_selection->isEnabled());
  selector.clear_selection->click();
  EXPECT_TRUE(selector.selected_ids().isEmpty());
  EXPECT_EQ(selector.selected_count->text(), "Még nincs osztály kiválasztva");
  // The button follows the selection, being on only while there is something to clear.
  EXPECT_FALSE(selector.clear_selection->isEnabled());
}

TEST(TimetableClassSelector, ADisabledSelectorSelectsAndSuggestsNothing) {
  KretaTimetableClassSelector selector;
  selector.set_items(school_items(), {QStringLiteral("9.A")});
  // Qt disables child widgets with their parent, so each row now counts as disabled, and the next
  // setter drops even 9.A, which was ticked before.
  selector.setEnabled(false);
  selector.set_selected_ids({QStringLiteral("9.A"), QStringLiteral("9.B")});
  EXPECT_TRUE(selector.selected_ids().isEmpty());
  selector.set_suggested_ids({QStringLiteral("9.A")});
  EXPECT_TRUE(selector.suggested_ids().isEmpty());
  selector.select_grade(9);
  EXPECT_TRUE(selector.selected_ids().isEmpty());
}

TEST(TimetableClassSelector, ColumnsFollowTheViewportWidth) {
  install_application_theme();
  // The pairs sit on both sides of the limits. They fit columns of at least 104 px with 4 px
  // between them: two need 2 * 104 + 4 = 212 and six need 6 * 104 + 5 * 4 = 644. The count stays
  // between 1 and 6, as 100 px and 1200 px show.
  const std::vector<std::pair<int, int>> cases{{100, 1}, {211, 1}, {212, 2}, {320, 3}, {643, 5}, {644, 6}, {1200, 6}};
  for (const auto& [width, columns] : cases) {
    EXPECT_EQ(KretaTimetableClassSelector::columns_for_width(width), columns) << width;
  }
  std::vector<KretaClassItem> many;
  // Four grades with three classes make twelve rows, enough to fill six columns twice.
  for (int grade = 9; grade <= 12; ++grade) {
    for (const char* letter : {"A", "B", "C"}) many.push_back(item(QStringLiteral("%1.%2").arg(grade).arg(letter)));
  }
  KretaTimetableClassSelector selector;
  selector.set_items(many);
  show_with_viewport(selector, THREE_COLUMN_VIEWPORT);
  EXPECT_EQ(used_columns(selector), 3);
  // The same selector is widened, so the rows already placed in three columns must be moved.
  show_with_viewport(selector, 644);
  EXPECT_EQ(used_columns(selector), 6);
  // Row-major, in item order: the seventh class starts the second grid row.
  int row = 0;
  int column = 0;
  int row_span = 0;
  int column_span = 0;
  selector.rows_layout->getItemPosition(selector.rows_layout->indexOf(selector.row(QStringLiteral("11.A"))), &row,
                                        &column, &row_span, &column_span);
  // 11.A has index 6, and with six columns 6 / 6 gives row 1 and 6 % 6 gives column 0.
  EXPECT_EQ(std::pair(row, column), std::pair(1, 0));
}

TEST(TimetableClassSelector, ARowWithALongNameGrowsToShowEveryLine) {
  install_application_theme();
  KretaTimetableClassSelector selector;
  const QString long_name = QStringLiteral("Nyelvi előkészítő évfolyam hosszú nevű osztálya");
  selector.set_items({item(QStringLiteral("9.A")), item(long_name)});
  show_with_viewport(selector, THREE_COLUMN_VIEWPORT);
  const KretaClassRow* short_row = selector.row(QStringLiteral("9.A"));
  const KretaClassRow* long_row = selector.row(long_name);
  // A one-line row is as high as its check box and the row's margins.
  EXPECT_EQ(short_row->minimumHeight(), 22 + 8);
  // Three columns have two gaps of 4 px: (400 - 8) / 3 is 130 in whole pixels, and the label gets
  // what the row leaves of it, 130 - 38 = 92.
  const int label_width = (THREE_COLUMN_VIEWPORT - 2 * 4) / 3 - 38;
  EXPECT_EQ(long_row->minimumHeight(), long_row->label->heightForWidth(label_width) + 8);
  // Makes sure that the name really wraps at this width; otherwise the comparison above would
  // prove little.
  EXPECT_GT(long_row->minimumHeight(), 2 * short_row->minimumHeight());
}

TEST(TimetableClassSelector, ASearchWithoutMatchesShowsTheEmptyTextAcrossTheColumns) {
  install_application_theme();
  KretaTimetableClassSelector selector;
  selector.set_items(school_items());
  // The span checked below is the column count, which needs a known viewport width.
  show_with_viewport(selector, THREE_COLUMN_VIEWPORT);
  selector.search->setText(QStringLiteral("12.Z"));
  ASSERT_FALSE(selector.empty_label->isHidden());
  int row = 0;
  int column = 0;
  int row_span = 0;
  int column_span = 0;
  selector.rows_layout->getItemPosition(selector.rows_layout->indexOf(selector.empty_label), &row, &column, &row_span,
                                        &column_span);
  EXPECT_EQ(column_span, 3);
  selector.search->clear();
  EXPECT_TRUE(selector.empty_label->isHidden());
  // Hiding the label is not enough: it also leaves the grid, where it would otherwise keep its
  // cells beside the rows that come back.
  EXPECT_EQ(selector.rows_layout->indexOf(selector.empty_label), -1);
}

TEST(TimetableClassSelector, Picture) {
  install_application_theme();
  std::vector<KretaClassItem> many;
  for (int grade = 9; grade <= 12; ++grade) {
    for (const char* letter : {"A", "B", "C", "D"}) many.push_back(item(QStringLiteral("%1.%2").arg(grade).arg(letter)));
  }
  many.push_back(item(QStringLiteral("Nyelvi előkészítő évfolyam hosszú nevű osztálya")));
  KretaTimetableClassSelector selector;
  selector.set_group_name(QStringLiteral("9.a-9.b német"));
  // Items go in before the suggestion, because set_suggested_ids keeps only ids that name an
  // enabled row.
  selector.set_items(many, {QStringLiteral("9.A")});
  selector.set_suggested_ids({QStringLiteral("9.A"), QStringLiteral("9.B")});
  selector.resize(620, 460);
  selector.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
  QApplication::processEvents();
  // Nothing is compared here; the picture is for a person to look at.
  save_screenshot(selector, "kreta_timetable_class_selector");
}

}  // namespace
}  // namespace zorvek::testing
