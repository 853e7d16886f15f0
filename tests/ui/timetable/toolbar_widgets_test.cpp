// The control row's small widgets: the kind tabs, the target selector with its searchable
// popover, and the full-view chip.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/timetable_entity_presentation.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui/timetable/timetable_target_popover.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Ids follow the position, so t0 is Ábel Anna, t1 Éva Kiss and t3 Csizmadia Cecília. The table
// holds ten names, and a count above ten would index past its end.
TimetableTargetPopover::Options teachers(int count) {
  const QStringList names{"Ábel Anna", "Éva Kiss", "Bodnár Béla", "Csizmadia Cecília", "Dénes Dóra",
                          "Erdős Ernő", "Farkas Flóra", "Gál Géza", "Horváth Hanna", "Illés Imre"};
  TimetableTargetPopover::Options options;
  for (int index = 0; index < count; ++index) options.append({names[index], QStringLiteral("t%1").arg(index)});
  return options;
}

// Reads rows from the top, hidden ones included, because count() covers them too. A comparison
// with this list therefore proves that a search took the other rows out instead of hiding them.
QStringList listed(const QListWidget& list) {
  QStringList labels;
  for (int row = 0; row < list.count(); ++row) labels << list.item(row)->text();
  return labels;
}

TEST(TargetSearchKey, IgnoresCaseAndAccents) {
  EXPECT_EQ(target_search_key("Éva"), target_search_key("eva"));
  EXPECT_TRUE(target_search_key("Csizmadia Cecília").contains(target_search_key("CECILIA")));
  // Guards against a key that folds too much: O and U are different letters, not accented forms of
  // one.
  EXPECT_NE(target_search_key("Ola"), target_search_key("Ula"));
}

TEST(ViewTypeControl, ClicksEmitAndSettingChecksQuietly) {
  TimetableViewTypeControl control;
  QSignalSpy changes(&control, &TimetableViewTypeControl::changed);
  // A fresh control already has the class tab checked.
  EXPECT_EQ(control.checked_kind(), "class");
  control.set_checked("teacher");
  control.set_checked("teacher");
  // An unknown kind is ignored, so the teacher tab set before stays checked.
  control.set_checked("unknown");
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_EQ(control.checked_kind(), "teacher");
  EXPECT_EQ(control.button("teacher")->accessibleDescription(), "Aktív nézettípus");
  EXPECT_EQ(control.button("class")->accessibleDescription(), "Választható nézettípus");
  control.button("teacher")->click();  // the checked tab emits again
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.front().front().toString(), "teacher");
  // Without its text a tab would have no readable name, so the tooltip takes over. Switching back
  // restores the text and empties the tooltip.
  control.set_icon_only(true);
  EXPECT_TRUE(control.is_icon_only());
  EXPECT_EQ(control.button("room")->text(), "");
  EXPECT_EQ(control.button("room")->toolTip(), "Terem nézet");
  control.set_icon_only(false);
  EXPECT_EQ(control.button("room")->text(), "Terem");
  EXPECT_EQ(control.button("room")->toolTip(), "");
}

TEST(TargetPopover, HeightFollowsTheListedRows) {
  // Under the program's look, as the window shows it (its search field is taller than bare).
  testing::install_application_theme();
  EXPECT_EQ(TimetableTargetPopover::height_for_rows(1), 130);
  // Nine more rows add 180 px to the height for one row.
  EXPECT_EQ(TimetableTargetPopover::height_for_rows(10), 310);
  TimetableTargetSelector selector;
  selector.resize(200, 36);
  selector.show();
  selector.set_options("teacher", teachers(1), "t0");
  selector.open_popover();
  EXPECT_EQ(selector.popover()->height(), 130);
  EXPECT_EQ(selector.popover()->width(), 280);
  // The popover is closed before the options change, so the second opening has to size itself for
  // ten rows instead of keeping the 130 px of the first.
  selector.popover()->close_and_return_focus();
  selector.set_options("teacher", teachers(10), "t0");
  selector.open_popover();
  EXPECT_EQ(selector.popover()->height(), 310);
  selector.popover()->close_and_return_focus();
}

TEST(TargetSelector, TypeAheadFindsAccentedNamesAndKeepsTheQueryGoing) {
  TimetableTargetSelector selector;
  selector.resize(200, 36);
  selector.show();
  selector.set_options("teacher", teachers(10), "t3");
  EXPECT_EQ(selector.text(), "Csizmadia Cecília");
  QSignalSpy picks(&selector, &TimetableTargetSelector::selectionChanged);
  selector.setFocus();
  // The key goes to the closed selector, which opens the popover and hands the letter on to the
  // search field.
  QTest::keyClick(&selector, Qt::Key_E);
  TimetableTargetPopover& popover = *selector.popover();
  ASSERT_TRUE(popover.isVisible());
  SearchField& search = *popover.search();
  EXPECT_EQ(search.text(), "e");
  // The cursor stands after the typed letter with nothing selected: the next key adds to it.
  EXPECT_FALSE(search.hasSelectedText());
  EXPECT_EQ(search.cursorPosition(), 1);
  // Were the "e" selected, typing "v" would replace it and leave "va" instead of "eva".
  QTest::keyClicks(&search, "va");
  EXPECT_EQ(search.text(), "eva");
  // The plain "eva" matches the accented name because the comparison ignores accents and case.
  EXPECT_EQ(listed(*popover.list()), QStringList{"Éva Kiss"});
  // Return in the search field picks from the list without the focus leaving the field. One signal
  // carries the id, the selector takes the name and the popover closes.
  QTest::keyClick(&search, Qt::Key_Return);
  ASSERT_EQ(picks.count(), 1);
  EXPECT_EQ(picks.front().front().toString(), "t1");
  EXPECT_EQ(selector.text(), "Éva Kiss");
  EXPECT_FALSE(popover.isVisible());
}

TEST(TargetPopover, KeysMoveWithinTheListAndAMissReadsNincsTalalat) {
  TimetableTargetSelector selector;
  selector.show();
  selector.set_options("teacher", teachers(3), "t0");
  selector.open_popover();
  TimetableTargetPopover& popover = *selector.popover();
  QListWidget& list = *popover.list();
  EXPECT_EQ(list.currentRow(), 0);
  // Arrow keys pressed in the search field move the list's current row.
  QTest::keyClick(popover.search(), Qt::Key_Up);
  EXPECT_EQ(list.currentRow(), 0) << "kept at the first row";
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_Down);
  // The list has rows 0 to 2, so two presses reach the end and the third must neither wrap round
  // nor clear the current row.
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentRow(), 2) << "kept at the last row";
  // Letters typed while the list has the key event end up in the search field.
  QTest::keyClicks(&list, "zzz");
  EXPECT_EQ(popover.search()->text(), "zzz");
  // The message for a miss is itself a row of the list, so Return must not treat it as a choice.
  EXPECT_EQ(listed(list), QStringList{"Nincs találat"});
  QSignalSpy picks(&selector, &TimetableTargetSelector::selectionChanged);
  QTest::keyClick(popover.search(), Qt::Key_Return);
  EXPECT_TRUE(picks.isEmpty());
  QTest::keyClick(popover.search(), Qt::Key_Escape);
  EXPECT_FALSE(popover.isVisible());
}

TEST(TargetSelector, WithoutOptionsItIsDisabledAndNamesTheMissingKind) {
  TimetableTargetSelector selector;
  selector.set_options("room", {}, "r1");
  EXPECT_FALSE(selector.isEnabled());
  EXPECT_EQ(selector.text(), "Nincs aktív terem");
  // Opening does nothing visible while there is nothing to choose, though popover() still gives an
  // object to ask.
  selector.open_popover();
  EXPECT_FALSE(selector.popover()->isVisible());
  // An id that is not among the options ends on the first one, r1.
  selector.set_options("room", {{"101", "r1"}, {"102", "r2"}}, "missing");
  EXPECT_EQ(selector.selected_id(), "r1");
  // Here an unknown id leaves the current choice alone.
  selector.set_selected("unknown");
  EXPECT_EQ(selector.selected_id(), "r1");
  EXPECT_EQ(selector.accessibleDescription(), "Kiválasztott elem: 101");
}

TEST(FullViewChip, CountsTheActiveEntitiesOfTheKind) {
  TimetableFullViewChip chip;
  // Kind and count together produce the label, the accessible name and the tooltip; the tooltip
  // leaves the number out.
  chip.set_summary("teacher", 30);
  EXPECT_EQ(chip.text_label()->text(), "30 aktív tanár");
  EXPECT_EQ(chip.accessibleName(), "Teljes tanárnézet: 30 aktív tanár");
  EXPECT_EQ(chip.toolTip(), "A teljes aktív tanárállomány látható.");
}

}  // namespace
}  // namespace zorvek
