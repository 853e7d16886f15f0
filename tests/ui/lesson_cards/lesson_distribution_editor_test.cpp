/*
 * Drives LessonDistributionEditor through its setters and child widgets and checks how a weekly
 * total in half units becomes either a list of preset splits or a set of editable custom rows. The
 * total is set before a split is loaded or custom mode is entered, because it decides which
 * presets exist and an even total also returns the editor to preset mode. Both modes report
 * through the same durations and validity, so the tests read those after each step instead of the
 * widgets' internals.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_distribution_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Keeps the order of the buttons, so comparing the result also checks the order in which presets
// are offered. A button without the property would add an empty string, not be skipped.
QStringList codes(const LessonDistributionEditor& editor) {
  QStringList result;
  for (QRadioButton* button : editor.preset_buttons()) result << button->property("presetCode").toString();
  return result;
}

// The text must equal the button's label exactly, and the row must exist. Callers use the result
// at once, so they pass only labels that the row carries.
QPushButton* row_button(const LessonDistributionEditor& editor, int row, const QString& text) {
  for (QPushButton* button : editor.custom_rows().at(row)->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Two half units make one lesson: 8 half units are 4 lessons, and each code listed for 8 adds up
// to 4, such as 1-1-2. An odd total such as 5 cannot be split into whole lessons, so it has no
// presets, no custom mode and no valid state.
TEST(LessonDistributionEditor, PresetsAndValidityFollowTheWeeklyTotal) {
  struct Case {
    int half_units;
    QStringList codes;
    bool valid;
  };
  const Case cases[] = {
      {1, {}, false},
      {2, {"1"}, true},
      {5, {}, false},
      {8, {"1-1-1-1", "1-1-2", "2-2", "1-3"}, true},
      {12, {"1-1-1-1-1-1", "2-2-2", "3-3", "1-1-1-1-2", "1-2-3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half_units);
    LessonDistributionEditor editor;
    editor.set_total_half_units(c.half_units);
    EXPECT_EQ(codes(editor), c.codes);
    EXPECT_EQ(editor.is_valid(), c.valid);
    EXPECT_EQ(editor.custom_button->isEnabled(), c.half_units % 2 == 0);
    if (c.half_units % 2 != 0) {
      EXPECT_TRUE(editor.durations().isEmpty());
      EXPECT_FALSE(editor.preset_code().has_value());
    } else {
      // Reading the first code needs a non-empty list, which holds for the even totals in the
      // table.
      EXPECT_EQ(editor.preset_code(), c.codes.first()) << "the first preset is checked";
    }
  }
}

// The label groups equal lengths before listing them: 1-1-2 reads as two single lessons and one
// double. The accessible name spells the plus sign out as a word.
TEST(LessonDistributionEditor, PresetButtonsNameTheirCountsAndDurations) {
  LessonDistributionEditor editor;
  editor.set_total_half_units(8);
  QStringList texts;
  for (QRadioButton* button : editor.preset_buttons()) texts << button->text();
  EXPECT_EQ(texts, (QStringList{"4 különálló óra  ·  1 + 1 + 1 + 1", "2 különálló óra + 1 dupla óra  ·  1 + 1 + 2",
                                "2 dupla óra  ·  2 + 2", "1 különálló óra + 1 tripla óra  ·  1 + 3"}));
  EXPECT_EQ(editor.preset_buttons().at(1)->accessibleName(), "Alkalomelosztás: 1 plusz 1 plusz 2");
}

// Going from 6 to 8 half units leaves the split 1+2 one lesson short, so the preset falls back to
// the first one for the new total. The old split is still kept and comes back once custom mode is
// switched on.
TEST(LessonDistributionEditor, ARaisedTotalKeepsTheOldSplitForTheCustomRows) {
  LessonDistributionEditor editor;
  editor.set_total_half_units(6);
  editor.set_durations({1, 2}, QStringLiteral("preset"), QStringLiteral("1-2"));
  ASSERT_EQ(editor.preset_code(), "1-2");
  editor.set_total_half_units(8);
  EXPECT_EQ(editor.preset_code(), "1-1-1-1");
  editor.custom_button->setChecked(true);
  EXPECT_EQ(editor.durations(), (QList<int>{1, 2}));
  EXPECT_FALSE(editor.is_valid());
  EXPECT_EQ(editor.summary->text(), "2 alkalom · 1 egyszeres · 1 dupla · összesen 3 tanóra · Még 1 tanóra hiányzik.");
}

// Presets match by order as well as by content: 2+1 is not the preset 1-2, so it falls back to
// 1-1-1, while 1+2 finds its own preset.
TEST(LessonDistributionEditor, TheSameTotalAgainLeavesCustomModeForTheMatchingPresetOrTheFirst) {
  for (const auto& [split, code] : {std::pair{QList<int>{2, 1}, QStringLiteral("1-1-1")},
                                    std::pair{QList<int>{1, 2}, QStringLiteral("1-2")}}) {
    LessonDistributionEditor editor;
    editor.set_total_half_units(6);
    editor.set_durations(split, QStringLiteral("custom"));
    // An explicit custom mode wins even when the split equals a preset, as 1+2 does.
    ASSERT_EQ(editor.mode(), "custom");
    editor.set_total_half_units(6);
    EXPECT_EQ(editor.mode(), "preset");
    EXPECT_EQ(editor.preset_code(), code);
  }
}

TEST(LessonDistributionEditor, CustomRowsAddRemoveMoveAndReportTheBalance) {
  LessonDistributionEditor editor;
  editor.set_total_half_units(4);
  editor.custom_button->setChecked(true);
  // The rows start from the split of the total before, one single lesson.
  ASSERT_EQ(editor.durations(), (QList<int>{1}));
  // Created after the switch to custom mode, so only the edits below are counted.
  QSignalSpy changed(&editor, &LessonDistributionEditor::changed);
  // The total of 4 half units allows two lessons: this click reaches two and is valid, the next
  // makes three, one too many.
  editor.add_button()->click();
  EXPECT_TRUE(editor.is_valid());
  editor.add_button()->click();
  EXPECT_EQ(editor.durations(), (QList<int>{1, 1, 1}));
  EXPECT_EQ(editor.summary->text(), "3 alkalom · 3 egyszeres · összesen 3 tanóra · 1 tanórával több a megengedettnél.");
  EXPECT_FALSE(editor.is_valid());
  ASSERT_EQ(editor.custom_rows().size(), 3);
  EXPECT_FALSE(row_button(editor, 0, "↑")->isEnabled());
  EXPECT_FALSE(row_button(editor, 2, "↓")->isEnabled());
  auto* length = editor.custom_rows().at(2)->findChild<QComboBox*>();
  // Index 1 is the length of two lessons, as the durations below show.
  length->setCurrentIndex(1);
  EXPECT_EQ(editor.durations(), (QList<int>{1, 1, 2}));
  row_button(editor, 2, "↑")->click();
  EXPECT_EQ(editor.durations(), (QList<int>{1, 2, 1}));
  // The row now in second place is named by its new position, not by the one it had before the
  // move.
  EXPECT_EQ(editor.custom_rows().at(1)->findChild<QComboBox*>()->accessibleName(), "2. alkalom hossza");
  // Rows close up after a removal, so deleting row 0 three times empties the list. The button is
  // looked up again on each pass.
  for (int i = 0; i < 3; ++i) row_button(editor, 0, "Törlés")->click();
  EXPECT_TRUE(editor.durations().isEmpty());
  EXPECT_EQ(editor.summary->text(), "Adj hozzá legalább egy alkalmat.");
  EXPECT_FALSE(editor.is_valid());
  // Two additions, one length change, one move and three removals make seven signals, one for each
  // edit.
  EXPECT_EQ(changed.count(), 7);
}

TEST(LessonDistributionEditor, AStoredCodeWithoutAPresetOpensTheCustomSplit) {
  LessonDistributionEditor editor;
  editor.set_total_half_units(4);
  // The code matches no preset, so the requested preset mode gives way to custom mode and the
  // split is kept.
  editor.set_durations({1, 1}, QStringLiteral("preset"), QStringLiteral("egyedi"));
  EXPECT_EQ(editor.mode(), "custom");
  EXPECT_EQ(editor.durations(), (QList<int>{1, 1}));
  EXPECT_TRUE(editor.is_valid());
  // A stored occurrence longer than three slots is shown with its own length.
  editor.set_durations({5}, QStringLiteral("custom"));
  EXPECT_EQ(editor.custom_rows().at(0)->findChild<QComboBox*>()->currentText(), "5 periódus");
}

// A block is an occurrence longer than one lesson. For four lessons the first preset that has one
// is 1-1-2, and choosing it also leaves custom mode. A new editor offers just the single lesson,
// so its preset stays.
TEST(LessonDistributionEditor, TheFirstBlockPresetIsCheckedWhereThereIsOne) {
  LessonDistributionEditor single;
  single.select_first_block();
  EXPECT_EQ(single.preset_code(), "1");
  LessonDistributionEditor four;
  four.set_total_half_units(8);
  four.custom_button->setChecked(true);
  four.select_first_block();
  EXPECT_EQ(four.mode(), "preset");
  EXPECT_EQ(four.preset_code(), "1-1-2");
}

TEST(LessonDistributionEditor, AnOddTotalHasNoSplitButKeepsTheCustomFlag) {
  LessonDistributionEditor editor;
  editor.set_total_half_units(4);
  editor.custom_button->setChecked(true);
  editor.set_total_half_units(5);
  EXPECT_EQ(editor.mode(), "custom");
  EXPECT_TRUE(editor.durations().isEmpty());
  // The editor is never shown here, so isVisible() would be false in either case; isHidden() tells
  // whether the box itself was hidden.
  EXPECT_TRUE(editor.custom_rows_box->isHidden());
  EXPECT_FALSE(editor.is_valid());
}

// Sets no expectation of its own; it renders custom mode at a fixed size for a screenshot, with
// the theme installed before the widget is built.
TEST(LessonDistributionEditor, Picture) {
  testing::install_application_theme();
  LessonDistributionEditor editor;
  editor.set_total_half_units(8);
  editor.custom_button->setChecked(true);
  editor.resize(560, 420);
  editor.show();
  testing::save_screenshot(editor, QStringLiteral("lesson_distribution_editor"));
}

}  // namespace
}  // namespace zorvek
