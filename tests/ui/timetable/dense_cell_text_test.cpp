/*
 * Checks how crowded cells choose shorter texts, from the candidate forms of a label to the first
 * one that fits. Widths come from a measuring function passed in, so the expected results follow
 * from character counts and not from a font.
 */
#include "ui/timetable/dense_cell_text.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Every character 6 px wide.
int six_per_character(const QString& text) { return static_cast<int>(text.size()) * 6; }

TEST(DenseCellText, TheFirstFormThatFitsWholeIsTaken) {
  struct Case {
    QStringList candidates;
    int room;
    std::optional<QString> shown;
  };
  // The seven characters of "3ó·NAPK" need 42 px, so 42 is just enough and 41 falls to "NAPK" at
  // 24 px. An empty candidate is skipped even though it would fit.
  const Case cases[] = {
      {{"3ó·NAPK", "NAPK", "NA"}, 42, QString("3ó·NAPK")},
      {{"3ó·NAPK", "NAPK", "NA"}, 41, QString("NAPK")},
      {{"3ó·NAPK", "NAPK", "NA"}, 23, QString("NA")},
      {{"3ó·NAPK", "NAPK", "NA"}, 11, std::nullopt},
      {{"", "MAT"}, 18, QString("MAT")},
      {{}, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_fitting_text(c.candidates, c.room, six_per_character), c.shown) << c.room;
  }
}

TEST(DenseCellText, ACrowdedCellNamesItsGroupsOrLessonsOnce) {
  EXPECT_EQ(dense_cell_summaries(3, true), (QStringList{"3 csoport", "3 cs.", "3"}));
  EXPECT_EQ(dense_cell_summaries(5, false), (QStringList{"5 óra", "5"}));
}

TEST(DenseCellText, BarsLowerThanALineCarryNoLabel) {
  // A height equal to the line's is enough.
  EXPECT_TRUE(bars_carry_labels(11, 11));
  EXPECT_FALSE(bars_carry_labels(6, 9));
}

TEST(DenseCellText, MicroLabelsGiveWayToShorterFormsOfTheSameCard) {
  struct Case {
    QString compact;
    QStringList markers;
    int width;
    QStringList forms;
  };
  // At 21 px only the first form shrinks, from "3ó·NAPK" to "3ó·NA"; the fallbacks stay the same.
  // The two-letter form is upper-cased, so "ab" still yields "AB".
  const Case cases[] = {
      {"NAPK", {"3ó"}, 40, {"3ó·NAPK", "NAPK", "NA"}},
      {"NAPK", {"3ó"}, 21, {"3ó·NA", "NAPK", "NA"}},
      {"NAPK", {}, 40, {"NAPK", "NA"}},
      {"MAT", {}, 19, {"MAT", "MA"}},
      {"ab", {}, 40, {"ab", "AB"}},
      {"NÉM", {"A"}, 30, {"A·NÉM", "NÉM", "NÉ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(micro_label_candidates(c.compact, c.markers, c.width), c.forms) << c.width;
}

}  // namespace
}  // namespace zorvek
